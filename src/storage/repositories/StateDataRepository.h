#pragma once

#include "model/structure/StateData.h"

#include <QList>

class DatabaseManager;
class StateDao;

/** The road of the execution content savers to the question states. */
class StateDataRepository
{
public:
    explicit StateDataRepository(DatabaseManager *database);

    [[nodiscard]] bool saveStateData(const QList<StateData> &states);
    QList<StateData> getStateData(int questionId, int stageId, const QList<int> &values) const;
    StateDao *stateDao() const;

private:
    DatabaseManager *m_database;
};
