#pragma once

#include "interactors/async/GroupAsyncAction.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GetAudioDurationAction;

/** Measures audio files one after another. */
class AudioFilesDuration
{
public:
    using Durations = QMap<QString, qint64>;
    using Success = std::function<void(const Durations &)>;
    using Error = std::function<void(const QString &message)>;
    /** Makes the action that measures one file; without one, the audio module's player measures it. */
    using Probe = std::function<std::unique_ptr<GetAudioDurationAction>(const QString &filePath)>;

    explicit AudioFilesDuration(Probe probe = {});
    ~AudioFilesDuration();
    AudioFilesDuration(const AudioFilesDuration &) = delete;
    AudioFilesDuration &operator=(const AudioFilesDuration &) = delete;

    /**
     * Success gets each non-empty path with its duration in milliseconds. A list given while another
     * is still measured waits for it and is measured next, in the order given; a list of no path ends
     * at once. Lists still waiting when this object goes report nothing.
     */
    void computeAudioListDurationsMs(const QStringList &paths, const Success &success, const Error &error);

private:
    struct Request
    {
        QStringList paths;
        Success success;
        Error error;
    };

    void start(const Request &request);
    /** After a list ended, out of its callbacks: the next waiting list starts. */
    void scheduleNext();
    void startNext();

    Probe m_probe;
    GroupAsyncAction m_group;
    QList<Request> m_waiting;
    bool m_busy = false;
    // Lets a queued step notice that this object went meanwhile.
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};
