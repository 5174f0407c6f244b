#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

/** One location check of a photo: the distance measured for it against the distance its component allows. */
struct PhotoCheckData
{
    int imageId = 0;
    /** Seconds since the epoch. */
    qint64 updatedAt = 0;
    /** The system writes only "LocationCheck". */
    QString type;
    int factDistance = 0;
    int targetDistance = 0;

    PhotoCheckData() = default;
    PhotoCheckData(int imageId, qint64 updatedAt, const QString &type, int factDistance, int targetDistance)
        : imageId(imageId)
        , updatedAt(updatedAt)
        , type(type)
        , factDistance(factDistance)
        , targetDistance(targetDistance)
    {
    }

    static PhotoCheckData fromJson(const QJsonObject &json);
    /** Text that is not one JSON object gives the default record. */
    static PhotoCheckData fromJsonString(const QString &text);
    /** Reads the objects of a JSON array text in order; other elements are skipped, other texts give none. */
    static QList<PhotoCheckData> listFromJsonString(const QString &text);
    /** The stored form of a list: an indented JSON array of the objects. */
    static QString listToJsonString(const QList<PhotoCheckData> &checks);

    QJsonObject toJson() const;
    /** Indented JSON text of one object. */
    QString toJsonString() const;
    /** The form sent with the answers. */
    QVariantMap toVariantMap() const;

    /** Not a well-formed check: no photo, no time, a negative distance or no allowed distance. */
    bool isInvalid() const;
    /** A well-formed check whose measured distance is greater than the allowed one. */
    bool isSuspect() const;

    bool operator==(const PhotoCheckData &other) const
    {
        return imageId == other.imageId && updatedAt == other.updatedAt && type == other.type
            && factDistance == other.factDistance && targetDistance == other.targetDistance;
    }
    bool operator!=(const PhotoCheckData &other) const { return !(*this == other); }
};
