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

    // One search per optional key: found members are read from where they were found.
    const auto end = json.constEnd();
    const auto autostart = json.constFind(AutostartKey);
    if (autostart != end)
        properties.autostart = autostart.value().toBool(false);
    const auto distanceFilter = json.constFind(DistanceFilterKey);
    if (distanceFilter != end)
        properties.distanceFilter = distanceFilter.value().toInt(0);
    const auto sourseGallery = json.constFind(SourseGalleryKey);
    if (sourseGallery != end)
        properties.sourseGallery = sourseGallery.value().toBool(false);
    const auto colorSettings = json.constFind(ColorSettingsKey);
    if (colorSettings != end)
        properties.colorSettings = componentConditionsFromJson(colorSettings.value().toArray());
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
