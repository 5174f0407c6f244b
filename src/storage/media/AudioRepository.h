#pragma once

#include "model/content/attachments/ComponentIdItem.h"
#include "storage/media/IAudioRecorder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FilePathsRepository;

/** Records the audio answer of a component into a file of the answer's media folder. */
class AudioRepository : public QObject
{
    Q_OBJECT

public:
    using RecorderFactory = std::function<std::unique_ptr<IAudioRecorder>()>;

    /** Without a factory the platform's recorder is used; a factory may give none. */
    explicit AudioRepository(FilePathsRepository *paths, RecorderFactory recorderFactory = {});
    ~AudioRepository() override;

    /**
     * Starts a fresh recorder and gives the file it records to. When the recorder's container cannot
     * name a file, nothing starts: onError gets "Audio container is unknown" and the path is empty;
     * without a recorder (the audio module cannot be loaded) it gets "Audio recorder is unavailable".
     * While another recording runs or its file is not yet closed nothing starts either: that recorder is
     * never thrown away, and onError gets busyText().
     */
    QString startRecording(const ComponentIdItem &key, const std::function<void()> &onStarted,
                           const std::function<void(qint64 milliseconds)> &onDuration,
                           const std::function<void(const QString &message)> &onError);
    /**
     * When the recorder fails (no space left, say) the recording is cut short: its file is deleted and
     * never reaches onStopped; onError gets the page's text, or onStopError when onError has been called.
     * A stop after such a failure gets the same text through onStopError.
     */
    void stopRecording(const std::function<void(const QString &filePath)> &onStopped,
                       const std::function<void(const QString &message)> &onStopError);
    bool isRecording() const;
    /** From a start until the file is closed or the recording failed. */
    bool isBusy() const { return m_busy; }
    /** The component the recording under way (or closing) was started for. */
    ComponentIdItem recordingKey() const { return m_key; }
    /** The file of the latest recording started. */
    QString lastFilePath() const { return m_filePath; }
    /**
     * The file stays held against media removals from its start until its owner settles it (attached,
     * or refused with a word to the inspector).
     */
    void settleFile(const QString &path);
    /** Holds a file against media removals until it is settled, as a recording's own is from its start. */
    void holdFile(const QString &path);
    static QString busyText();

    /** Empty, with a warning, when the container is not one a recording file may have. */
    QString audioFilePath(const ComponentIdItem &key, const QString &container) const;

    void createRecorder();

private:
    void onStatusChanged(QMediaRecorder::Status status);
    void onDurationChanged(qint64 milliseconds);
    void onRecorderError(QMediaRecorder::Error code);
    static QString recorderErrorText(QMediaRecorder::Error code);

    FilePathsRepository *m_paths;
    RecorderFactory m_recorderFactory;
    std::unique_ptr<IAudioRecorder> m_recorder;
    QString m_filePath;
    ComponentIdItem m_key;
    bool m_busy = false;
    /** What ended the current recording before its stop; empty while it goes on. */
    QString m_failure;
    std::function<void()> m_onStarted;
    std::function<void(qint64)> m_onDuration;
    std::function<void(const QString &)> m_onError;
    std::function<void(const QString &)> m_onStopped;
    std::function<void(const QString &)> m_onStopError;
};
