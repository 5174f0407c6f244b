#include "ConferenceExecutionPublisher.h"

#include "business/task_progress/progress/TaskProgress.h"
// Answers saved during a conference go to the peer: the use case asks the conference, which outlives it.
#include "interactors/conference/VKSInteractor.h"
#include "storage/facade/LocalStorage.h"

#include <QDateTime>
#include <QDebug>

ConferenceExecutionPublisher::ConferenceExecutionPublisher(LocalStorage *storage, TaskProgress *taskProgress,
                                                           VKSInteractor *vksInteractor)
    : m_storage(storage)
    , m_taskProgress(taskProgress)
    , m_vksInteractor(vksInteractor)
    , m_stateWriter(storage)
{
}

QString ConferenceExecutionPublisher::currentCheckListKey() const
{
    VaskReserveData content;
    if (!m_taskProgress->hasVaskReserveData() || !m_taskProgress->vaskReserveData(content))
        return QString();
    return content.guid.split(QStringLiteral("@@")).first();
}

void ConferenceExecutionPublisher::publishExecutionState(const QString &text)
{
    if (!m_vksInteractor || !m_vksInteractor->isInspectorAccount())
        return;
    const ExecutionStateMessage *current = m_vksInteractor->executionState();
    ExecutionStateMessage state = current ? *current : ExecutionStateMessage();
    if (!isConferenceExecutionLoaded(text)) {
        // The peer sees the conference's own check list or none, never another task's: what the conference
        // holds stays only when it is its own execution's.
        qInfo() << "The loaded execution is not the conference's: its state is not published";
        if (!isConferenceState(state, text)) {
            ExecutionStateMessage none;
            none.participant = state.participant;
            m_vksInteractor->setExecutionState(none);
        }
        return;
    }
    ExecutionStateMessage filled = state;
    int chainCount = 0;
    int completedCount = 0;
    // Without an open execution nothing is written: the state held stays, with no chains counted.
    int executionId = 0;
    if (m_taskProgress->currentExecutionId(executionId))
        filled = m_stateWriter.changeExecutionStateMessage(executionId, m_taskProgress->state()->builtAnswers.chains,
                                                           chainCount, completedCount);
    // The progress state writes a new message: the conference's own participant stays.
    filled.participant = state.participant;
    if (!text.isEmpty())
        filled.state.uuid = text;
    m_vksInteractor->setExecutionState(filled);
    emit m_vksInteractor->setChainSize(chainCount);
    emit m_vksInteractor->setCheckedChainSize(chainCount == 0 ? 0 : completedCount);
}

bool ConferenceExecutionPublisher::isConferenceExecutionLoaded(const QString &pickedCheckList) const
{
    const boost::optional<int> own = m_vksInteractor->conferenceExecutionId();
    const bool activity = m_vksInteractor->isActivityConference();
    // No conference was asked for: there is no execution to tell the loaded one from.
    if (!own && !activity)
        return true;
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded))
        return false;
    if (activity)
        return !pickedCheckList.isEmpty() && currentCheckListKey() == pickedCheckList;
    return loaded == *own;
}

bool ConferenceExecutionPublisher::isConferenceState(const ExecutionStateMessage &state,
                                               const QString &pickedCheckList) const
{
    if (state.state.id == 0)
        return false;
    if (m_vksInteractor->isActivityConference())
        return !pickedCheckList.isEmpty() && state.state.uuid == pickedCheckList;
    const boost::optional<int> own = m_vksInteractor->conferenceExecutionId();
    return !own || state.state.id == *own;
}

void ConferenceExecutionPublisher::notifyVksAnswerChanged(const ComponentIdItem &key, const QVariantList &values)
{
    if (!m_vksInteractor)
        return;
    if (!m_vksInteractor->inspectorAllowedToEnter()) {
        keepStateCurrent();
        return;
    }
    QString comment;
    for (AnsweredComponentData component : m_taskProgress->questionComponents()) {
        if (!component.isRequired)
            continue;
        if (component.componentType.value() == ComponentType::InputString) {
            comment = component.stringAnswer;
            continue;
        }
        // Only the saved answer goes: each other choice keeps the value the peer has for it.
        if (component.componentType.value() != ComponentType::ListSingleChoice || component.id != key.componentId
            || component.chainId != key.chainId || component.answeredPosition != key.answeredPosition)
            continue;
        const QList<AnsweredComponentData> stored =
            m_storage->getAnsweredComponent(key.executionId, key.chainId, key.answeredPosition, key.componentId);
        const qint64 savedAt = stored.isEmpty() ? 0 : stored.last().endTime;
        component.stringAnswer = comment;
        component.listAnswer = values.toVector();
        component.endTime = savedAt > 0 ? savedAt : QDateTime::currentSecsSinceEpoch();
        m_vksInteractor->sendExecutionSetAnswer(component);
        return;
    }
}

void ConferenceExecutionPublisher::keepStateCurrent()
{
    // Nobody admitted hears the edit now: every admission (the first, one after a restart, one after a false
    // "gone") sends the state held for the conference, which must hold it then. Without a state of a
    // conference there is no call, and the next one publishes its state from what is stored.
    const ExecutionStateMessage *held = m_vksInteractor->executionState();
    if (!held || held->state.id == 0 || !m_vksInteractor->isInspectorAccount())
        return;
    publishExecutionState(m_vksInteractor->isActivityConference() ? held->state.uuid : QString());
}
