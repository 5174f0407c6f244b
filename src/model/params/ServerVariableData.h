/*
 * Couples a variable's name and type with a full component parameter record, so variables reuse
 * the parameter reader and comparison that components have. The type is kept as the text received,
 * and two variables are equal only when their parameters match too.
 */
#pragma once

#include "model/params/ServerComponentParamsData.h"

#include <QJsonObject>
#include <QString>

/** One process or transfer variable of a submission, with its parameters. */
struct ServerVariableData
{
    QString name;
    QString type;
    ServerComponentParamsData params;

    ServerVariableData() = default;
    ServerVariableData(const QString &name, const QString &type,
                       const ServerComponentParamsData &params)
        : name(name)
        , type(type)
        , params(params)
    {
    }

    static ServerVariableData fromJson(const QJsonObject &json);

    bool operator==(const ServerVariableData &other) const
    {
        return name == other.name && type == other.type && params == other.params;
    }
    bool operator!=(const ServerVariableData &other) const { return !(*this == other); }
};
