#pragma once

#include "interactors/progress/ExecutionStateWriter.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QString>
#include <QVariantList>

class LocalStorage;
class TaskProgress;
class VKSInteractor;

/** The conference's side of the loaded execution: its state, chain counters and saved choices go to the peer. */
class ConferenceExecutionPublisher
{
public:
    ConferenceExecutionPublisher(LocalStorage *storage, TaskProgress *taskProgress, VKSInteractor *vksInteractor);

    /** The part of the activity check list's guid before "@@"; empty without activity content. */
    QString currentCheckListKey() const;
    /** Publishes the loaded execution's state and chain counters to the conference of an inspector. */
    void publishExecutionState(const QString &text);
    /**
     * What TaskProgressInteractor::notifyVksAnswerChanged promises. While the peer is not admitted the
     * conference's state takes the edit instead, and goes with it at the admission.
     */
    void notifyVksAnswerChanged(const ComponentIdItem &key, const QVariantList &values);

private:
    /** Publishes the state held for the conference again from what is stored; nothing without one. */
    void keepStateCurrent();
    /**
     * Whether the loaded execution is the conference's own: a task's conference's execution, or the
     * execution of the check list picked on the activity's card; true when no conference was asked for.
     */
    bool isConferenceExecutionLoaded(const QString &pickedCheckList) const;
    /** Whether the state held for the conference is of its own execution, as above. */
    bool isConferenceState(const ExecutionStateMessage &state, const QString &pickedCheckList) const;

    LocalStorage *m_storage;
    TaskProgress *m_taskProgress;
    VKSInteractor *m_vksInteractor;
    ExecutionStateWriter m_stateWriter;
};
