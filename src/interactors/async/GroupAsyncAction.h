#pragma once

#include "interactors/async/AsyncAction.h"

#include <QString>

#include <memory>
#include <vector>

/**
 * Runs its owned actions strictly one after another. Each finished action fires the step callback,
 * the end callback fires after the last one, and the first failure goes to the error callback and
 * halts the run until the group is cleared.
 */
class GroupAsyncAction : public AsyncAction
{
public:
    explicit GroupAsyncAction(const QString &name = QString());
    ~GroupAsyncAction() override;

    /** The text a user of a running group gives the caller of a second batch. */
    static QString busyMessage();

    void add(std::unique_ptr<AsyncAction> action);
    bool isEmpty() const;
    /** An action of the group is under way; a group halted by a failure is not running. */
    bool isRunning() const;

    /**
     * Drops every action and makes the group idle. Replies of the dropped actions are ignored from now
     * on; the actions themselves are deleted once control is back in the event loop, since one of them
     * may be the caller up the stack.
     */
    void clear();

    void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) override;

private:
    void runNext();
    void onChildFinished(quint64 generation);
    void onChildError(quint64 generation, const NetworkFailure &message);

    QString m_name;
    std::vector<std::unique_ptr<AsyncAction>> m_actions;
    quint32 m_index = 0;
    bool m_running = false;
    bool m_halted = false;
    // Raised by every clear: a callback of an action of an earlier batch is recognised and ignored.
    quint64 m_generation = 0;
    // Expires with the group: the step callback runs the event loop, in which the group's owner may delete it.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
