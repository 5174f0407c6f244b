/*
 * Walks a list of owned actions by index, starting the next one from the finish callback of the
 * one before. Each child callback carries the generation it was started in and is dropped when
 * clear has raised it since. Finished actions stay in the list until clear, so their results can
 * still be read in the end callback.
 */
#include "GroupAsyncAction.h"

#include <QCoreApplication>
#include <QTimer>

GroupAsyncAction::GroupAsyncAction(const QString &name)
    : m_name(name)
{
}

GroupAsyncAction::~GroupAsyncAction() = default;

QString GroupAsyncAction::busyMessage()
{
    return QCoreApplication::translate("GroupAsyncAction", "Предыдущая операция ещё не завершена");
}

void GroupAsyncAction::add(std::unique_ptr<AsyncAction> action)
{
    if (action)
        m_actions.push_back(std::move(action));
}

bool GroupAsyncAction::isEmpty() const
{
    return m_actions.empty();
}

bool GroupAsyncAction::isRunning() const
{
    return m_running && !m_halted;
}

void GroupAsyncAction::clear()
{
    ++m_generation;
    m_index = 0;
    m_running = false;
    m_halted = false;
    if (m_actions.empty())
        return;
    // Held by a shared pointer because the timer's closure must be copyable, which a vector of
    // unique pointers is not. With no application object there is no timer, and the actions go
    // when this method returns.
    auto retired = std::make_shared<std::vector<std::unique_ptr<AsyncAction>>>(std::move(m_actions));
    m_actions.clear();
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [retired] { retired->clear(); });
}

void GroupAsyncAction::execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError)
{
    m_onFinished = onFinished;
    m_onStep = onStep;
    m_onError = onError;
    if (m_running)
        return;
    m_running = true;
    runNext();
}

void GroupAsyncAction::runNext()
{
    if (m_index < m_actions.size()) {
        const quint64 generation = m_generation;
        // The child's own progress is swallowed: the group's step counts finished actions. With
        // three actions the index goes 0, 1, 2, and at 3 the run ends; an empty group ends at
        // once.
        m_actions[m_index]->execute([this, generation] { onChildFinished(generation); }, [] {},
                                    [this, generation](const NetworkFailure &message) { onChildError(generation, message); });
        return;
    }
    m_running = false;
    reportFinished();
}

void GroupAsyncAction::onChildFinished(quint64 generation)
{
    if (generation != m_generation || !m_running || m_halted)
        return;
    const std::weak_ptr<char> alive = m_alive;
    reportStep();
    // The step callback runs the event loop, or starts a new batch: the group may have been cleared meanwhile, or
    // deleted with its owner.
    if (alive.expired() || generation != m_generation)
        return;
    // Advanced only after the checks: a clear during the step has reset the index to 0, and
    // raising it then would skip the new batch's first action.
    ++m_index;
    runNext();
}

void GroupAsyncAction::onChildError(quint64 generation, const NetworkFailure &message)
{
    if (generation != m_generation || !m_running || m_halted)
        return;
    // The running flag stays set, so execute starts nothing more until clear resets both flags.
    m_halted = true;
    ++m_index;
    // The callback may clear this group and start the next batch on it.
    reportError(message);
}
