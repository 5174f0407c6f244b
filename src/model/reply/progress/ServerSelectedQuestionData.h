#pragma once

#include "model/content/SelectedQuestionData.h"
#include "model/reply/progress/ServerSelectedComponentData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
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

/** The progress form of the data channel; a question is always written as valid. */
QVariantMap selectedQuestionToVariantMap(const ServerSelectedQuestionData &question);

/** The stored row, without its components and without a server execution id. */
SelectedQuestionData toSelectedQuestionData(const ServerSelectedQuestionData &question);
