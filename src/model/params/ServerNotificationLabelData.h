#pragma once

#include "model/structure/NotificationLabelData.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

#include <boost/optional.hpp>

/** One label of a component's "send_notification" property: a constant text or another answer. */
struct ServerNotificationLabelData
{
    QString type;
    QString prefix;
    QString postfix;
    /** "constant" fills with fillValue, "answer" with the answer of questionComponentId. */
    QString fillType;
    boost::optional<QString> fillValue;
    boost::optional<int> questionComponentId;

    ServerNotificationLabelData() = default;
    ServerNotificationLabelData(const QString &type, const QString &prefix, const QString &postfix,
                                const QString &fillType, const boost::optional<QString> &fillValue,
                                const boost::optional<int> &questionComponentId);

    static ServerNotificationLabelData fromJson(const QJsonObject &json);
    /** The row without owner ids and position; an absent reference or constant gives 0 or "". */
    NotificationLabelData toNotificationLabelData() const;

    bool operator==(const ServerNotificationLabelData &other) const;
    bool operator!=(const ServerNotificationLabelData &other) const { return !(*this == other); }
};

/** Reads the "labels" of a "send_notification" object, in array order. */
QVector<ServerNotificationLabelData> notificationLabelsFromJson(const QJsonObject &json);
