#pragma once

#include "model/reply/progress/ServerSelectedChainData.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <QVector>

/** Which chains of the inspected execution are selected, as the conference peer is told. */
struct ExecutionState
{
    bool executionInitialized = false;
    int id = 0;
    QString uuid;
    QVector<ServerSelectedChainData> selectedChains;

    ExecutionState() = default;
    ExecutionState(bool executionInitialized, int id, const QVector<ServerSelectedChainData> &selectedChains,
                   const QString &uuid);

    /** "isValid" is always true: the peer expects it. */
    QVariantMap toVariantMap() const;
    /** Never fails: a missing or wrongly typed key gives false, 0, an empty text or no chains. */
    static ExecutionState fromJson(const QJsonObject &json);
};

/** The chains alone, under "question_chains". */
QVariantMap questionChainsToVariantMap(const QVector<ServerSelectedChainData> &chains);
QVector<ServerSelectedChainData> questionChainsFromJson(const QJsonObject &json);
