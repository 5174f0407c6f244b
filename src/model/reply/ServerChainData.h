/*
 * Describes a chain with everything nested in it, held by value, so that a copy carries its
 * questions, links and settings along. fromJson fills it from a reply, and toChainData extracts
 * the flat part for storage.
 */
#pragma once

#include "model/kinds/ShuffleType.h"
#include "model/params/ServerComponentParamsData.h"
#include "model/params/ServerConditionalSettingData.h"
#include "model/reply/ServerChainToChainData.h"
#include "model/reply/ServerQuestionData.h"
#include "model/structure/ChainData.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

/** One question chain as the server sends it: a tree of questions, links, settings and parameters. */
struct ServerChainData
{
    int id = 0;
    QString name;
    int stageId = 0;
    int position = 0;
    QVector<ServerQuestionData> questions;
    QVector<ServerChainToChainData> chainToChains;
    QVector<ServerConditionalSettingData> conditionalSettings;
    QString color;
    // Built from an empty object, which is also what ServerChainData::fromJson passes on when
    // "params" is missing, so a default chain and such a parsed chain start from the same
    // parameters.
    ServerComponentParamsData params = ServerComponentParamsData::fromJson(QJsonObject());
    ShuffleType sortType;
    QString viewType;
    int executionId = 0;
    // It still counts in operator==, so a parsed chain differs from an otherwise equal one where
    // this text has been filled in.
    QString sExecutionId; // never in the JSON

    ServerChainData() = default;
    ServerChainData(int id, const QString &name, int stageId, int position, const QVector<ServerQuestionData> &questions,
                    const QVector<ServerChainToChainData> &chainToChains,
                    const QVector<ServerConditionalSettingData> &conditionalSettings, const QString &color,
                    const ServerComponentParamsData &params, const ShuffleType &sortType, const QString &viewType,
                    int executionId, const QString &sExecutionId);

    static ServerChainData fromJson(const QJsonObject &json);

    /** The stored row; questions, links, settings and parameters are flattened apart. */
    ChainData toChainData() const;

    bool operator==(const ServerChainData &other) const;
    bool operator!=(const ServerChainData &other) const { return !(*this == other); }
};
