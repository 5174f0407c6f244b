#include "AudioFilesDuration.h"

#include "interactors/async/GetAudioDurationAction.h"

#include <QCoreApplication>

void AudioFilesDuration::computeAudioListDurationsMs(const QStringList &paths,
                                                     const std::function<void(const Durations &)> &success,
                                                     const std::function<void(const QString &)> &error)
{
    if (m_group.isRunning()) {
        error(GroupAsyncAction::busyMessage());
        return;
    }
    m_group.clear();
    QList<GetAudioDurationAction *> actions;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        auto action = std::make_unique<GetAudioDurationAction>(path);
        actions.append(action.get());
        m_group.add(std::move(action));
    }
    if (m_group.isEmpty()) {
        success(Durations());
        return;
    }
    // The actions stay owned by the group until its next clear, which comes only after this end.
    m_group.execute(
        [actions, success] {
            Durations durations;
            for (const GetAudioDurationAction *action : actions)
                durations.insert(action->filePath(), action->durationMs());
            success(durations);
        },
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers); },
        error);
}
