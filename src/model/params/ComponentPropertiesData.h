#pragma once

#include "model/params/ServerConditionalSettingData.h"
#include "model/params/ServerNotificationLabelData.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include <boost/optional.hpp>

/** The "properties" object of a component's parameters. */
struct ComponentPropertiesData
{
    QString hintText;
    QString placeholder;
    bool noConfirm = false;
    QVector<ServerNotificationLabelData> notificationLabels;
    bool forceSend = false;
    boost::optional<bool> autostart;
    boost::optional<int> distanceFilter;
    /** The server spells this key "sourse_gallery"; it is not the parameters' "source_gallery". */
    boost::optional<bool> sourseGallery;
    boost::optional<QList<ServerConditionalSettingData>> colorSettings;

    ComponentPropertiesData() = default;
    ComponentPropertiesData(const QString &hintText, const QString &placeholder, bool noConfirm,
                            const QVector<ServerNotificationLabelData> &notificationLabels,
                            bool forceSend, const boost::optional<bool> &autostart,
                            const boost::optional<int> &distanceFilter,
                            const boost::optional<bool> &sourseGallery,
                            const boost::optional<QList<ServerConditionalSettingData>> &colorSettings);

    /** The four optionals are set whenever their key is present, null included. */
    static ComponentPropertiesData fromJson(const QJsonObject &json);

    bool operator==(const ComponentPropertiesData &other) const;
    bool operator!=(const ComponentPropertiesData &other) const { return !(*this == other); }
};
