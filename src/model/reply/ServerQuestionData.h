#pragma once

#include "model/reply/ServerComponentData.h"
#include "model/structure/QuestionData.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

#include <boost/optional.hpp>

/** One question of a question chain as the server sends it, with its components. */
struct ServerQuestionData
{
    int id = 0;
    QString title;
    QString description;
    int position = 0;
    QVector<ServerComponentData> components;
    int executionId = 0;
    int chainId = 0;
    int stageId = 0;
    int questionChainId = 0;
    boost::optional<QString> name;

    ServerQuestionData() = default;
    ServerQuestionData(int id, const QString &title, const QString &description, int position,
                       const QVector<ServerComponentData> &components, int executionId, int chainId, int stageId,
                       int questionChainId, const boost::optional<QString> &name);

    /** "guid" components are dropped: the inspector never answers them. */
    static ServerQuestionData fromJson(const QJsonObject &json);

    /** The title, or the text shown for a question without one. */
    QString displayTitle() const;

    bool operator==(const ServerQuestionData &other) const;
    bool operator!=(const ServerQuestionData &other) const { return !(*this == other); }
};

/** The stored row; components are converted apart by the reply converters. */
QuestionData makeQuestionData(const ServerQuestionData &question);
