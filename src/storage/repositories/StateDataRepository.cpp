/*
 * Passes question states to and from the state DAO, which stateDao() asks of the DatabaseManager
 * on each call and also hands to callers directly.
 */
#include "StateDataRepository.h"

#include "storage/database/DatabaseManager.h"

StateDataRepository::StateDataRepository(DatabaseManager *database)
    : m_database(database)
{
}

bool StateDataRepository::saveStateData(const QList<StateData> &states)
{
    return stateDao()->saveStateData(states, true);
}

QList<StateData> StateDataRepository::getStateData(int questionId, int stageId, const QList<int> &values) const
{
    return stateDao()->getStateData(questionId, stageId, values);
}

StateDao *StateDataRepository::stateDao() const
{
    return m_database->stateDao();
}
