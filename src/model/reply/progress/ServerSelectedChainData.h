#pragma once

#include "model/content/SelectedChainData.h"
#include "model/reply/progress/ServerSelectedQuestionData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <boost/optional.hpp>

/** A chain of an execution chosen at an answered position, with its questions and answers. */
struct ServerSelectedChainData
{
    int id = 0;
    int selectedChainId = 0;
    int position = 0;
    boost::optional<int> executionId = 0;
    QVector<ServerSelectedQuestionData> questions;
    QString name;
    QString uuid;

    ServerSelectedChainData() = default;
    /** The outgoing form; the execution id is always present. */
    ServerSelectedChainData(int id, int selectedChainId, int position, int executionId,
                            const QVector<ServerSelectedQuestionData> &questions, const QString &name,
                            const QString &uuid);

    /** The execution id is present in every record read, 0 when the key is missing. */
    static ServerSelectedChainData fromJson(const QJsonObject &json);

    /** Present execution id and a name. */
    bool isValid() const;

    bool operator==(const ServerSelectedChainData &other) const;
    bool operator!=(const ServerSelectedChainData &other) const { return !(*this == other); }
};

/** Reads every element in order, a non-object one as `{}`. */
QVector<ServerSelectedChainData> selectedChainsFromJson(const QJsonArray &array);

/** The progress form of the data channel; an absent execution id is written as 0. */
QVariantMap selectedChainToVariantMap(const ServerSelectedChainData &chain);

/** The stored row, without its questions; an absent execution id gives 0. */
SelectedChainData toSelectedChainData(const ServerSelectedChainData &chain);
