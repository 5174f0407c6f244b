/*
 * Converts photo location checks between records, JSON and variant maps, and judges them by their
 * distances. The text readers parse first and hand each object to fromJson; the text writers start
 * from toJson. Unreadable values become 0 or empty text instead of an error, and isInvalid later
 * rejects a record whose photo id, time or allowed distance stayed 0.
 */
#include "model/content/answers/PhotoCheckData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <cmath>

namespace {
const QLatin1String imageIdKey("image_id");
const QLatin1String updatedAtKey("updated_at");
const QLatin1String typeKey("type");
const QLatin1String factDistanceKey("fact_distance");
const QLatin1String targetDistanceKey("target_distance");

// Numbers round to the nearest whole value, decimal texts are parsed, booleans give 1 and 0; anything
// else, and a number beyond the 64-bit range, gives 0.
qint64 readTime(const QJsonValue &value)
{
    const QVariant variant = value.toVariant();
    if (variant.type() == QVariant::Double) {
        // Halves round away from zero, so 1700000000.5 becomes 1700000001.
        const double number = std::round(variant.toDouble());
        // The limits are -2^63, which a qint64 can hold, and 2^63, which it cannot, hence >= on
        // one side and < on the other. The test must precede the cast, since casting a double
        // outside the range is undefined.
        const bool fits = std::isfinite(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0;
        return fits ? static_cast<qint64>(number) : 0;
    }
    bool ok = false;
    const qint64 number = variant.toLongLong(&ok);
    return ok ? number : 0;
}
} // namespace

PhotoCheckData PhotoCheckData::fromJson(const QJsonObject &json)
{
    // toInt accepts only whole JSON numbers, so a distance of 12.5 or "12" becomes 0, while the
    // time also takes fractions and texts.
    return PhotoCheckData(json.value(imageIdKey).toInt(0), readTime(json.value(updatedAtKey)),
                          json.value(typeKey).toString(), json.value(factDistanceKey).toInt(0),
                          json.value(targetDistanceKey).toInt(0));
}

PhotoCheckData PhotoCheckData::fromJsonString(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return PhotoCheckData();
    return fromJson(document.object());
}

QList<PhotoCheckData> PhotoCheckData::listFromJsonString(const QString &text)
{
    QList<PhotoCheckData> checks;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return checks;
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        // Skipped elements leave no gap: an array of object, number, object gives two records, so
        // list positions may differ from array positions.
        if (element.isObject())
            checks.append(fromJson(element.toObject()));
    }
    return checks;
}

QString PhotoCheckData::listToJsonString(const QList<PhotoCheckData> &checks)
{
    // An empty list still becomes an empty JSON array, which listFromJsonString reads back as no
    // checks.
    QJsonArray array;
    for (const PhotoCheckData &check : checks)
        array.append(check.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QJsonObject PhotoCheckData::toJson() const
{
    return QJsonObject{
        {imageIdKey, imageId},
        {updatedAtKey, updatedAt},
        {typeKey, type},
        {factDistanceKey, factDistance},
        {targetDistanceKey, targetDistance},
    };
}

QString PhotoCheckData::toJsonString() const
{
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
}

QVariantMap PhotoCheckData::toVariantMap() const
{
    return QVariantMap{
        {imageIdKey, imageId},
        {updatedAtKey, updatedAt},
        {typeKey, type},
        {factDistanceKey, factDistance},
        {targetDistanceKey, targetDistance},
    };
}

bool PhotoCheckData::isInvalid() const
{
    // A measured distance of 0 is valid, but an allowed distance of 0 is not.
    return imageId <= 0 || updatedAt < 1 || factDistance < 0 || targetDistance <= 0;
}

bool PhotoCheckData::isSuspect() const
{
    // The validity test keeps out records such as 50 measured against 0 allowed. With 100 allowed,
    // 120 is suspect and exactly 100 is not.
    return !isInvalid() && factDistance > targetDistance;
}
