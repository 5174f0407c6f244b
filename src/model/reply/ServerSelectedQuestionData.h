#pragma once

#include "model/reply/ServerSelectedComponentData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

/** One question of a selected chain with its answered components. */
struct ServerSelectedQuestionData
{
    int id = 0;
    QVector<ServerSelectedComponentData> components;
    int selectedChainId = 0;
    int executionId = 0;
    int selectedPosition = 0;
    QString title;
    QString uuid;

    ServerSelectedQuestionData() = default;
    ServerSelectedQuestionData(int id, const QVector<ServerSelectedComponentData> &components, int selectedChainId,
                               int executionId, int selectedPosition, const QString &title, const QString &uuid);

    /** "guid" components are dropped: they carry no answer of their own. */
    static ServerSelectedQuestionData fromJson(const QJsonObject &json);

    bool operator==(const ServerSelectedQuestionData &other) const;
    bool operator!=(const ServerSelectedQuestionData &other) const { return !(*this == other); }
};

QVector<ServerSelectedQuestionData> selectedQuestionsFromJson(const QJsonArray &array);
