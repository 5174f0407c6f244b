#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

/** The value of a check-in: a position, whether it was set by hand, and the allowed radius. */
struct CheckInAnswer
{
    Q_GADGET
    Q_PROPERTY(bool isManual MEMBER isManual)
    Q_PROPERTY(double latitude MEMBER latitude)
    Q_PROPERTY(double longitude MEMBER longitude)
    Q_PROPERTY(float radius MEMBER radius)

public:
    bool isManual = false;
    double latitude = 0;
    double longitude = 0;
    float radius = 0;

    CheckInAnswer() = default;
    CheckInAnswer(bool isManual, double latitude, double longitude, float radius)
        : isManual(isManual)
        , latitude(latitude)
        , longitude(longitude)
        , radius(radius)
    {
    }

    /** The "checkInAnswer" object of an answered component; the radius is narrowed to float. */
    static CheckInAnswer fromJson(const QJsonObject &json);

    /** Developer text: "CheckInAnswer(isManual=1, latitude=..., longitude=..., radius=...)". */
    QString toString() const;

    bool operator==(const CheckInAnswer &other) const
    {
        return isManual == other.isManual && latitude == other.latitude && longitude == other.longitude
            && radius == other.radius;
    }
    bool operator!=(const CheckInAnswer &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(CheckInAnswer)
