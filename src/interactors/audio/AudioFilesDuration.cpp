#include "AudioFilesDuration.h"

#include "interactors/async/GetAudioDurationAction.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

AudioFilesDuration::AudioFilesDuration(Probe probe)
    : m_probe(std::move(probe))
{
}

AudioFilesDuration::~AudioFilesDuration() = default;

void AudioFilesDuration::computeAudioListDurationsMs(const QStringList &paths, const Success &success,
                                                     const Error &error)
{
    const Request request{paths, success, error};
    if (std::all_of(paths.cbegin(), paths.cend(), [](const QString &path) { return path.isEmpty(); })) {
        if (success)
            success(Durations());
        return;
    }
    if (m_busy) {
        m_waiting.append(request);
        return;
    }
    start(request);
}

void AudioFilesDuration::start(const Request &request)
{
    m_group.clear();
    QList<GetAudioDurationAction *> actions;
    for (const QString &path : request.paths) {
        if (path.isEmpty())
            continue;
        std::unique_ptr<GetAudioDurationAction> action = m_probe ? m_probe(path)
                                                                 : std::make_unique<GetAudioDurationAction>(path);
        actions.append(action.get());
        m_group.add(std::move(action));
    }
    m_busy = true;
    // The actions stay owned by the group until its next clear, which comes only after this end. The
    // next list is scheduled before the caller hears of this one: the caller may delete this object.
    const Success success = request.success;
    const Error error = request.error;
    m_group.execute(
        [this, actions, success] {
            Durations durations;
            for (const GetAudioDurationAction *action : actions)
                durations.insert(action->filePath(), action->durationMs());
            scheduleNext();
            if (success)
                success(durations);
        },
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers); },
        [this, error](const QString &message) {
            scheduleNext();
            if (error)
                error(message);
        });
}

void AudioFilesDuration::scheduleNext()
{
    // Started from the event loop, never from inside the group's own callback.
    const std::weak_ptr<char> alive = m_alive;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive] {
        if (!alive.expired())
            startNext();
    });
}

void AudioFilesDuration::startNext()
{
    m_busy = false;
    if (m_waiting.isEmpty())
        return;
    start(m_waiting.takeFirst());
}
