/*
 * Reads notification labels from JSON and flattens them into rows. The fill type decides how the
 * single "fill_value" member is understood, and so which of the two optional fields is set; the
 * row conversion then replaces an unset one with a plain default.
 */
#include "ServerNotificationLabelData.h"

#include <QJsonArray>

ServerNotificationLabelData::ServerNotificationLabelData(
    const QString &type, const QString &prefix, const QString &postfix, const QString &fillType,
    const boost::optional<QString> &fillValue, const boost::optional<int> &questionComponentId)
    : type(type)
    , prefix(prefix)
    , postfix(postfix)
    , fillType(fillType)
    , fillValue(fillValue)
    , questionComponentId(questionComponentId)
{
}

ServerNotificationLabelData ServerNotificationLabelData::fromJson(const QJsonObject &json)
{
    ServerNotificationLabelData label;
    label.type = json.value(QLatin1String("type")).toString();
    label.prefix = json.value(QLatin1String("prefix")).toString();
    label.postfix = json.value(QLatin1String("postfix")).toString();
    label.fillType = json.value(QLatin1String("fill_type")).toString();

    const QJsonValue fillValue = json.value(QLatin1String("fill_value"));
    // With "answer", a fill value of {"question_component_id": 7} sets the reference to 7. With
    // "constant" the text is set even when the member is missing, as an empty string. Another fill
    // type leaves both optionals unset.
    if (label.fillType == QLatin1String("answer"))
        label.questionComponentId =
            fillValue.toObject().value(QLatin1String("question_component_id")).toInt();
    else if (label.fillType == QLatin1String("constant"))
        label.fillValue = fillValue.toString();
    return label;
}

NotificationLabelData ServerNotificationLabelData::toNotificationLabelData() const
{
    return NotificationLabelData(0, 0, 0, questionComponentId.value_or(0), type, prefix, postfix,
                                 fillType, fillValue.value_or(QString()), QString());
}

// An unset optional differs from one holding 0 or an empty text, although both give the same row.
bool ServerNotificationLabelData::operator==(const ServerNotificationLabelData &other) const
{
    return type == other.type && prefix == other.prefix && postfix == other.postfix
        && fillType == other.fillType && fillValue == other.fillValue
        && questionComponentId == other.questionComponentId;
}

// A non-object element still yields a label of defaults, which keeps positions aligned with the
// array.
QVector<ServerNotificationLabelData> notificationLabelsFromJson(const QJsonObject &json)
{
    const QJsonArray array = json.value(QLatin1String("labels")).toArray();
    QVector<ServerNotificationLabelData> labels;
    labels.reserve(array.size());
    for (const QJsonValue &element : array)
        labels.append(ServerNotificationLabelData::fromJson(element.toObject()));
    return labels;
}
