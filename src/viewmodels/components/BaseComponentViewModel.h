#pragma once

#include "business/task_progress/context/IComponentViewModel.h"
#include "business/task_progress/graph/QuestionPath.h"
#include "engine/answers/ComponentItem.h"
#include "model/tasks/states/AnsweredState.h"
#include "model/tasks/states/VertexState.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariant>

class ComponentsViewModel;
class TaskProgressInteractor;
class TaskStateManager;

/**
 * The root of every component view model: one component of the question on screen, with its own copy
 * of the component record, its place in the task state graph, its error text and its state. The
 * components list creates, refreshes and deletes it; it has no QObject parent.
 */
class BaseComponentViewModel : public QObject, public IComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(QString showErrorLiveData READ showErrorLiveData WRITE setShowErrorLiveData RESET
                   resetShowErrorLiveData NOTIFY showErrorLiveDataChanged)
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isReadOnlyLiveData READ isReadOnlyLiveData CONSTANT)
    Q_PROPERTY(QString componentHeader READ componentHeader CONSTANT)
    Q_PROPERTY(bool isRequired READ isRequired NOTIFY isRequiredChanged)

public:
    BaseComponentViewModel(const ComponentItem &item, const QuestionPath &path, TaskProgressInteractor *interactor,
                           TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel);

    bool isValid() const override;
    void updateErrorMessage() override;
    /** True for an empty answer; otherwise whether it is valid. */
    virtual bool isSavedValid() const;
    /**
     * Takes a new record of the same component and has the graph recompute its state. A value the field shows and
     * no save stored stays shown and waiting: only the inspector's save or discard ends it. A field that holds none
     * shows the new record's answer.
     */
    void setComponentItem(const ComponentItem &item);
    /**
     * Empties the answer and stores it; false, with the page told and nothing announced, when the empty
     * answer was not stored.
     */
    [[nodiscard]] virtual bool clearComponentItem();
    /**
     * Whether the view model stored an answer of its own making when it was made, which the list has still to
     * follow as it follows a save; asking answers it once.
     */
    virtual bool takeAnswerMadeOnCreation() { return false; }
    /**
     * Whether the field shows a value that no save has stored yet: typed text, a pick, a tick, a choice. What
     * the Send, the end of a sign-in and the program's end store first; the kinds that store at once never hold one.
     * A value changed and then brought back to the one stored is none.
     */
    virtual bool hasUnstoredValue() const { return holdsWaitingValue(); }
    /**
     * Whether the field shows a value that a road out of its page stores or keeps: hasUnstoredValue, but for work
     * under way that its own road attaches (a recording belongs to its component until attached there).
     */
    virtual bool hasValueToKeep() const { return hasUnstoredValue(); }
    /** Whether what the field shows is what is kept for it already: nothing more to keep when the field ends. */
    bool isKeptAsShown() const;
    /**
     * Stores the value the field shows as the kind's own save does, when it passes the same check; true when
     * nothing waits any more. The list's patch after the save may delete this object.
     */
    bool storeShownValue();
    /**
     * Keeps the value the field shows and could not store with the field, in the data in place, so that it waits
     * there for the inspector's next opening of the task; false when the kind keeps no such value or it was not
     * written.
     */
    bool keepShownValue();
    /**
     * Shows the value kept for the field, if any, as a value that waits for a save; whether there was one. One that is
     * the value stored waits for nothing: it is forgotten, and false.
     */
    bool showKeptValue();
    /** Stores the answer, has the graph recompute the component's state and tells the components list. */
    Q_INVOKABLE virtual void save();
    /** Stores the answer and the graph's states without telling the components list; false when not stored. */
    Q_INVOKABLE [[nodiscard]] virtual bool onlySaveToDb();
    bool isRequired() const override;

    QString showErrorLiveData() const { return m_showErrorLiveData; }
    /** Emits also when the text is unchanged, so that the page shows it again. */
    void setShowErrorLiveData(const QString &text);
    void resetShowErrorLiveData();
    /** Text of the component's answered state; empty when the graph has no vertex for it. */
    QString state() const;
    bool isReadOnlyLiveData() const override { return m_isReadOnly; }
    QString componentHeader() const { return m_componentItem.header; }

    /** The type id of the held answer (the factory's kind); -1 without an answer. */
    int componentType() const;
    ComponentItem &componentItem() { return m_componentItem; }
    const ComponentItem &componentItem() const { return m_componentItem; }
    const QuestionPath &questionPath() const { return m_questionPath; }
    bool hasComponentId(const ComponentIdItem &key) const { return m_componentItem.key == key; }
    /** The component vertex's state and counters; the default state without a vertex. */
    VertexState componentState() const;
    /** Writes the state into the graph (None: recompute from the stored answer), then emits stateChanged. */
    void setState(AnsweredState state);

signals:
    void showErrorLiveDataChanged();
    void stateChanged();
    void isRequiredChanged();
    void saved();

protected:
    /**
     * The steps every save shares: the answer (stamped with the position when the component needs one)
     * is stored and the answered chains are rebuilt. False when nothing was stored.
     */
    [[nodiscard]] bool saveAnswer();
    /** The write of saveAnswer: the record's answer stored, the answered chains rebuilt. */
    [[nodiscard]] virtual bool storeAnswer();
    /** Tells the page, through the list's message service, that the answer was not stored. */
    void reportNotSaved();
    /**
     * The base save; false when nothing was stored, or what the conditions then decided was not, so that
     * no one announces a save.
     */
    [[nodiscard]] bool saveAndNotifyList();
    /** The base storage-only save; the graph is rebuilt here unless the caller does it after the list's patch. */
    [[nodiscard]] bool saveWithStates();
    /**
     * Rebuilds the execution's task graph from the stored answers, then loads again the question the
     * progress state had loaded, the way it was loaded (the rebuild loads every question in turn): a
     * saved component that is not on screen leaves the loaded question as it is.
     * It also settles the components' visibility in storage, so it runs after the list's patch, which
     * finds the components that appeared or vanished by that change. Static: the patch may delete the
     * view model.
     */
    static void rebuildTaskGraph(TaskProgressInteractor *interactor, const ComponentIdItem &key);

    /**
     * The check before a save: the record's answer validates (error text reset), or its message is
     * shown when the answer is of the kind's own type id; another type id is only logged.
     */
    bool checkAnswer(int ownTypeId);
    /** The same check of an answer the record does not hold; the type test still looks at the record's. */
    bool checkAnswer(int ownTypeId, const Answer &candidate);
    /**
     * When not valid, shows "fill" for one notification only: the page reacts to the change signal,
     * and two of them make it mark the component. The text is empty afterwards.
     */
    void flashFillMessage();
    /**
     * The field now shows a value that waits for a save: the value keptValue gives, which every road out that cannot
     * store it keeps and showKept shows again (the one pair the exit reads). A kind whose pair gives none would lose
     * the value on every road that only keeps, told as a write that failed: that fault of the kind is told here, as
     * critical, where it is made, and the field waits still, so that the roads that store first store it.
     */
    void markUnstored();
    /** Whether keptValue gave a value a road out can keep. */
    static bool isKeepable(const QJsonValue &value);
    /** What the field shows is stored, or it shows again what is stored. */
    void markStored();
    /**
     * The value the field shows, in the form it is kept in when no road can store it; null for a kind that keeps
     * none. By default what shownValue gives.
     */
    virtual QJsonValue keptValue() const;
    /** Shows a value keptValue gave, over what the record holds; by default through showAgain. */
    virtual void showKept(const QJsonValue &kept);
    /** What the field says as it shows a kept value again: that it is not stored, and what the kind knows of why. */
    virtual QString keptValueText() const;
    /** The kind's own save of the value the field shows; the save by default. */
    virtual void saveShownValue() { save(); }
    /** The kind's part of setComponentItem: the record taken, what the field shows rebuilt from its answer. */
    virtual void takeComponentItem(const ComponentItem &item);
    /**
     * The value the field shows, for a kind whose refresh rebuilds it from the record's answer; invalid for a kind
     * whose shown value outlives a new record by itself (typed text, an address, a tick).
     */
    virtual QVariant shownValue() const { return QVariant(); }
    /** Shows again, over the record just taken, the value shownValue gave before it. */
    virtual void showAgain(const QVariant &shown) { Q_UNUSED(shown) }
    /**
     * Shows the answer of the record just taken, for a kind whose shown value outlives a new record by itself; the
     * field holds no waiting value. A kind that rebuilds its value as it takes the record has nothing to do here.
     */
    virtual void showRecordAnswer() {}
    /** Puts the value into the field's own copy and tells the page through the signal, when that changes it. */
    template <typename Value, typename Kind>
    void showInField(Value &field, const Value &value, void (Kind::*changed)())
    {
        if (field == value)
            return;
        field = value;
        emit(static_cast<Kind *>(this)->*changed)();
    }

    TaskProgressInteractor *m_interactor;
    TaskStateManager *m_taskStateManager;
    ComponentsViewModel *m_componentsViewModel;
    ComponentItem m_componentItem;
    QuestionPath m_questionPath;
    bool m_isReadOnly;
    QString m_showErrorLiveData;
    /** Set while a clear stores its empty answer: the clear rebuilds the graph after the list's patch. */
    bool m_deferGraphRebuild = false;
    /** The state the view model last gave its component; InProgress while work on it is under way. */
    AnsweredState m_givenState = AnsweredState::None;

private:
    /**
     * The field shows a value no save stored, other than the stored one: a value the inspector changed and brought
     * back is no value of the inspector's to store or keep. Asked of the field's own value, whatever its kind adds.
     */
    bool holdsWaitingValue() const;
    /** The field shows what its record stores: that form (keptValue's) is what a value brought back compares with. */
    void takeShownAsStored();

    bool m_unstored = false;
    /** What keptValue gave while the field showed its stored record; null where that is not known. */
    QJsonValue m_storedForm;
    /** The field shows a value kept for it when no road could store it: its storing ends the keeping. */
    bool m_showsKept = false;
    /** What is kept for the field, as keptValue gave it, while m_showsKept. */
    QJsonValue m_keptValue;
};
