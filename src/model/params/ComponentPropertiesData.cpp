#include "ComponentPropertiesData.h"

#include <QJsonArray>

namespace {
const QString AutostartKey = QStringLiteral("autostart");
const QString DistanceFilterKey = QStringLiteral("distance_filter");
const QString SourseGalleryKey = QStringLiteral("sourse_gallery");
const QString ColorSettingsKey = QStringLiteral("color_settings");
}

ComponentPropertiesData::ComponentPropertiesData(
    const QString &hintText, const QString &placeholder, bool noConfirm,
    const QVector<ServerNotificationLabelData> &notificationLabels, bool forceSend,
    const boost::optional<bool> &autostart, const boost::optional<int> &distanceFilter,
    const boost::optional<bool> &sourseGallery,
    const boost::optional<QList<ServerConditionalSettingData>> &colorSettings)
    : hintText(hintText)
    , placeholder(placeholder)
    , noConfirm(noConfirm)
    , notificationLabels(notificationLabels)
    , forceSend(forceSend)
    , autostart(autostart)
    , distanceFilter(distanceFilter)
    , sourseGallery(sourseGallery)
    , colorSettings(colorSettings)
{
}

ComponentPropertiesData ComponentPropertiesData::fromJson(const QJsonObject &json)
{
    ComponentPropertiesData properties;
    properties.hintText = json.value(QLatin1String("hint_text")).toString();
    properties.placeholder = json.value(QLatin1String("placeholder")).toString();
    properties.noConfirm = json.value(QLatin1String("no_confirm")).toBool();
    properties.notificationLabels =
        notificationLabelsFromJson(json.value(QLatin1String("send_notification")).toObject());
    properties.forceSend = json.value(QLatin1String("force_send")).toBool();

    if (json.contains(AutostartKey))
        properties.autostart = json.value(AutostartKey).toBool(false);
    if (json.contains(DistanceFilterKey))
        properties.distanceFilter = json.value(DistanceFilterKey).toInt(0);
    if (json.contains(SourseGalleryKey))
        properties.sourseGallery = json.value(SourseGalleryKey).toBool(false);
    if (json.contains(ColorSettingsKey))
        properties.colorSettings = componentConditionsFromJson(json.value(ColorSettingsKey).toArray());
    return properties;
}

bool ComponentPropertiesData::operator==(const ComponentPropertiesData &other) const
{
    return hintText == other.hintText && placeholder == other.placeholder
        && noConfirm == other.noConfirm && notificationLabels == other.notificationLabels
        && forceSend == other.forceSend && autostart == other.autostart
        && distanceFilter == other.distanceFilter && sourseGallery == other.sourseGallery
        && colorSettings == other.colorSettings;
}
