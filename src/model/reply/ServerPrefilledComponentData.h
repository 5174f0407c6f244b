#pragma once

#include "model/content/PrefilledComponentData.h"

#include <QJsonObject>
#include <QString>

/** A value the server fills into a component in advance. */
struct ServerPrefilledComponentData
{
    int questionComponentId = 0;
    QString value;

    ServerPrefilledComponentData() = default;
    ServerPrefilledComponentData(int questionComponentId, const QString &value)
        : questionComponentId(questionComponentId)
        , value(value)
    {
    }

    /** Any JSON value becomes text; numbers are written exactly. */
    static ServerPrefilledComponentData fromJson(const QJsonObject &json);

    bool operator==(const ServerPrefilledComponentData &other) const
    {
        return questionComponentId == other.questionComponentId && value == other.value;
    }
    bool operator!=(const ServerPrefilledComponentData &other) const { return !(*this == other); }
};

/** The stored row; the converters stamp the execution ids. */
PrefilledComponentData makePrefilledComponentData(const ServerPrefilledComponentData &prefilled);
