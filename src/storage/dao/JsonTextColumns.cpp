/*
 * Turns JSON arrays, objects and int-keyed maps into text for a column and back. Text that does
 * not parse, or holds the wrong kind of JSON, comes back empty rather than as an error.
 */
#include "JsonTextColumns.h"

#include <QJsonDocument>
#include <QVariantMap>

QString jsonArrayToText(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson());
}

QString jsonObjectToText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson());
}

QString intStringMapToText(const QMap<int, QString> &map)
{
    QVariantMap members;
    // JSON member names are strings, so keys are written in decimal and sorted as text: 2 and 10
    // come out as "10", "2".
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        members.insert(QStringLiteral("%1").arg(it.key()), it.value());
    return jsonObjectToText(QJsonObject::fromVariantMap(members));
}

QJsonArray textToJsonArray(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).array();
}

QMap<int, QString> textToIntStringMap(const QString &text)
{
    const QVariantMap members = QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap();
    QMap<int, QString> map;
    // "07" and "7" both become 7; "7" sorts later, so its value stays. A nested object or array
    // gives an empty string.
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        map.insert(it.key().toInt(), it.value().toString());
    return map;
}

QJsonArray intVectorToJsonArray(const QVector<int> &values)
{
    QJsonArray array;
    for (const int value : values)
        array.append(value);
    return array;
}

QJsonArray doubleVectorToJsonArray(const QVector<double> &values)
{
    QJsonArray array;
    // NaN and infinity have no JSON form and become null once written as text.
    for (const double value : values)
        array.append(value);
    return array;
}
