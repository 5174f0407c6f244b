#pragma once

#include "model/content/ReadOnlyAnswerData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

/** An answer the server delivers for display only. */
struct ServerReadOnlyAnswerData
{
    int uid = 0;
    QJsonValue value;
    QString valueString;
    QList<int> galleryAnswer;
    int questionComponentId = 0;
    QString executionId; // a text here, unlike the numeric ids elsewhere in the reply
    QString answerStatus;

    ServerReadOnlyAnswerData() = default;
    ServerReadOnlyAnswerData(int uid, const QJsonValue &value, const QString &valueString,
                             const QList<int> &galleryAnswer, int questionComponentId, const QString &executionId,
                             const QString &answerStatus);

    static ServerReadOnlyAnswerData fromJson(const QJsonObject &json);

    bool operator==(const ServerReadOnlyAnswerData &other) const;
    bool operator!=(const ServerReadOnlyAnswerData &other) const { return !(*this == other); }
};

/** Every element in order, a non-object one as `{}`. */
QList<ServerReadOnlyAnswerData> readOnlyAnswersFromJson(const QJsonArray &array);

/** The stored row: the reply's execution id text becomes the server execution id; the uid is dropped. */
ReadOnlyAnswerData makeReadOnlyAnswerData(const ServerReadOnlyAnswerData &answer);
