#pragma once

#include "model/content/ExecutionData.h"
#include "model/reply/progress/ServerAnsweredChainData.h"
#include "model/reply/ServerReadOnlyAnswerData.h"
#include "model/reply/progress/ServerSelectedChainData.h"

#include <QJsonObject>
#include <QList>
#include <QVector>

/** The header of one execution, the execution reply's "execution" object. */
struct ServerExecutionData
{
    int id = 0;
    int issueTaskId = 0;
    int stageId = 0;
    int projectId = 0;
    int actorId = 0;
    int firstChainId = 0;
    int firstAnsweredChainId = 0;
    bool isStale = false;
    QVector<ServerAnsweredChainData> answeredChains;
    QList<ServerReadOnlyAnswerData> readOnlyAnswers;
    QVector<ServerSelectedChainData> selectedChains;

    ServerExecutionData() = default;
    ServerExecutionData(int id, int issueTaskId, int stageId, int projectId, int actorId, int firstChainId,
                        int firstAnsweredChainId, bool isStale, const QVector<ServerAnsweredChainData> &answeredChains,
                        const QList<ServerReadOnlyAnswerData> &readOnlyAnswers,
                        const QVector<ServerSelectedChainData> &selectedChains);

    /** The ids are snake case, the rest camel case, as the server writes them. */
    static ServerExecutionData fromJson(const QJsonObject &json);

    bool operator==(const ServerExecutionData &other) const;
    bool operator!=(const ServerExecutionData &other) const { return !(*this == other); }
};

/** The stored header: the scalar ids and the stale flag; the three lists are not stored with it. */
ExecutionData toExecutionData(const ServerExecutionData &execution);
