#pragma once

#include "model/content/answers/CheckInAnswer.h"
#include "model/reply/ServerComponentData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

/** One answered component of the progress an execution reply carries. */
struct ServerAnsweredComponentData
{
    int uid = 0;
    qint64 startTime = 0;
    qint64 endTime = 0;
    ServerComponentData component;
    double numericAnswer = 0;
    QString stringAnswer;
    QVector<int> listAnswer;
    CheckInAnswer checkInAnswer;

    ServerAnsweredComponentData() = default;
    ServerAnsweredComponentData(int uid, qint64 startTime, qint64 endTime, const ServerComponentData &component,
                                double numericAnswer, const QString &stringAnswer, const QVector<int> &listAnswer,
                                const CheckInAnswer &checkInAnswer);

    static ServerAnsweredComponentData fromJson(const QJsonObject &json);
    /** Every element, a non-object one as `{}`; nothing is filtered here. */
    static QVector<ServerAnsweredComponentData> listFromJson(const QJsonArray &array);

    bool operator==(const ServerAnsweredComponentData &other) const;
    bool operator!=(const ServerAnsweredComponentData &other) const { return !(*this == other); }
};
