#pragma once

#include "model/structure/LabelData.h"

#include <QJsonObject>
#include <QString>

/** One "labels" entry of a produced chain: a chain title built from another component's answer. */
struct ServerLabelData
{
    QString type;
    QString prefix;
    QString postfix;
    int questionComponentId = 0;

    ServerLabelData() = default;
    ServerLabelData(const QString &type, const QString &prefix, const QString &postfix,
                    int questionComponentId)
        : type(type)
        , prefix(prefix)
        , postfix(postfix)
        , questionComponentId(questionComponentId)
    {
    }

    static ServerLabelData fromJson(const QJsonObject &json);

    bool operator==(const ServerLabelData &other) const
    {
        return type == other.type && prefix == other.prefix && postfix == other.postfix
            && questionComponentId == other.questionComponentId;
    }
    bool operator!=(const ServerLabelData &other) const { return !(*this == other); }
};

/** The row without owner ids and position: the converter fills them. */
LabelData toLabelData(const ServerLabelData &label);
