/*
 * Reads a component's "properties" object into a plain struct and compares two such structs.
 * Parsing first collects the known members into an array in one walk, then converts each by its
 * index. Plain fields fall back to a default when their key is missing, while the optional ones
 * keep "not sent" apart from "sent with an empty or false value", and the comparison respects that
 * difference.
 */
#include "ComponentPropertiesData.h"

#include "common/utils/JsonUtils.h"

#include <QJsonArray>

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
    // The enumerators index both arrays below, so their order must match the order of keys.
    // KeyCount stays last because it gives the arrays their size.
    enum Key {
        HintText, Placeholder, NoConfirm, SendNotification, ForceSend, Autostart, DistanceFilter, SourseGallery,
        ColorSettings, KeyCount
    };
    static const std::array<QLatin1String, KeyCount> keys{
        QLatin1String("hint_text"), QLatin1String("placeholder"), QLatin1String("no_confirm"),
        QLatin1String("send_notification"), QLatin1String("force_send"), QLatin1String("autostart"),
        QLatin1String("distance_filter"), QLatin1String("sourse_gallery"), QLatin1String("color_settings")};
    // Properties send few of their keys: one walk over them beats a search per key.
    const std::array<QJsonValue, KeyCount> members = jsonMembers(json, keys);

    ComponentPropertiesData properties;
    properties.hintText = members[HintText].toString();
    properties.placeholder = members[Placeholder].toString();
    // Only a JSON true gives true; a number such as 1 or the text "true" gives false.
    properties.noConfirm = members[NoConfirm].toBool();
    properties.notificationLabels = notificationLabelsFromJson(members[SendNotification].toObject());
    properties.forceSend = members[ForceSend].toBool();

    // The optional members are set only when sent, whatever their value.
    if (!members[Autostart].isUndefined())
        properties.autostart = members[Autostart].toBool(false);
    // toInt falls back to 0 for anything but a whole number: 10 gives 10, while null or the text
    // "10" gives 0. Without the key the optional stays unset.
    if (!members[DistanceFilter].isUndefined())
        properties.distanceFilter = members[DistanceFilter].toInt(0);
    if (!members[SourseGallery].isUndefined())
        properties.sourseGallery = members[SourseGallery].toBool(false);
    // A null or a value that is not an array is read as an empty array, so the member is still
    // set.
    if (!members[ColorSettings].isUndefined())
        properties.colorSettings = componentConditionsFromJson(members[ColorSettings].toArray());
    return properties;
}

// An unset optional differs from one that holds false, 0 or an empty list. A new field has to be
// added here too, or a change in it goes unnoticed.
bool ComponentPropertiesData::operator==(const ComponentPropertiesData &other) const
{
    return hintText == other.hintText && placeholder == other.placeholder
        && noConfirm == other.noConfirm && notificationLabels == other.notificationLabels
        && forceSend == other.forceSend && autostart == other.autostart
        && distanceFilter == other.distanceFilter && sourseGallery == other.sourseGallery
        && colorSettings == other.colorSettings;
}
