#pragma once

#include "model/reply/progress/ServerAnsweredComponentData.h"
#include "model/reply/ServerQuestionData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVector>

/** One answered question of an answered chain; the reply gives only its answered components. */
struct ServerAnsweredQuestionData
{
    int uid = 0;
    ServerQuestionData question;
    QVector<ServerAnsweredComponentData> answeredComponents;
    bool isValid = false;

    ServerAnsweredQuestionData() = default;
    ServerAnsweredQuestionData(int uid, const ServerQuestionData &question,
                               const QVector<ServerAnsweredComponentData> &answeredComponents, bool isValid);

    /** Reads only "answeredComponents", dropping "guid" components. */
    static ServerAnsweredQuestionData fromJson(const QJsonObject &json);
    static QVector<ServerAnsweredQuestionData> listFromJson(const QJsonArray &array);

    bool operator==(const ServerAnsweredQuestionData &other) const;
    bool operator!=(const ServerAnsweredQuestionData &other) const { return !(*this == other); }
};
