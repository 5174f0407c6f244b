#pragma once

#include <QString>

/** A label of a notification, filled from a constant or an answer (table "notificationLabeldata"). */
struct NotificationLabelData
{
    int executionId = 0;
    int chainId = 0;
    int position = 0;
    int questionComponentId = 0;
    QString type;
    QString prefix;
    QString postfix;
    QString sExecutionId;
    QString fillType;
    QString fillValue;

    NotificationLabelData() = default;
    /** Arguments in the table's column order: the server execution id comes last. */
    NotificationLabelData(int executionId, int chainId, int position, int questionComponentId, const QString &type,
                          const QString &prefix, const QString &postfix, const QString &fillType,
                          const QString &fillValue, const QString &sExecutionId)
        : executionId(executionId)
        , chainId(chainId)
        , position(position)
        , questionComponentId(questionComponentId)
        , type(type)
        , prefix(prefix)
        , postfix(postfix)
        , sExecutionId(sExecutionId)
        , fillType(fillType)
        , fillValue(fillValue)
    {
    }

    /** Prefix, fill value and postfix joined without separators. */
    QString text() const;

    bool operator==(const NotificationLabelData &other) const
    {
        return executionId == other.executionId && chainId == other.chainId && position == other.position
            && questionComponentId == other.questionComponentId && type == other.type && prefix == other.prefix
            && postfix == other.postfix && sExecutionId == other.sExecutionId && fillType == other.fillType
            && fillValue == other.fillValue;
    }
    bool operator!=(const NotificationLabelData &other) const { return !(*this == other); }
};
