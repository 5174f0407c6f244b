#pragma once

#include "model/structure/GroupByData.h"

#include <QJsonObject>
#include <QString>

/** One "group_by" entry of a produced chain. */
struct ServerGroupByData
{
    QString prefix;
    QString postfix;
    int questionComponentId = 0;

    ServerGroupByData() = default;
    ServerGroupByData(const QString &prefix, const QString &postfix, int questionComponentId)
        : prefix(prefix)
        , postfix(postfix)
        , questionComponentId(questionComponentId)
    {
    }

    static ServerGroupByData fromJson(const QJsonObject &json);
    /** The row without owner ids: the converter stamps execution and chain. */
    GroupByData toGroupByData() const;

    bool operator==(const ServerGroupByData &other) const
    {
        return prefix == other.prefix && postfix == other.postfix
            && questionComponentId == other.questionComponentId;
    }
    bool operator!=(const ServerGroupByData &other) const { return !(*this == other); }
};
