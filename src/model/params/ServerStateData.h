#pragma once

#include "model/structure/StateData.h"

#include <QJsonObject>
#include <QString>

/** One state of a stage's "statistic" object (its keys are camel case, unlike the rest). */
struct ServerStateData
{
    QString text;
    QString color;
    int value = 0;
    int questionId = 0;
    int stageId = 0;

    ServerStateData() = default;
    ServerStateData(const QString &text, const QString &color, int value, int questionId, int stageId);

    static ServerStateData fromJson(const QJsonObject &json);
    StateData toStateData() const;

    bool operator==(const ServerStateData &other) const;
    bool operator!=(const ServerStateData &other) const { return !(*this == other); }
};
