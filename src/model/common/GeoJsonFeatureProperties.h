#pragma once

#include <QVariantMap>

/** The properties of a daily-track point as the server receives them. */
struct GeoJsonFeatureProperties
{
    float accuracy = 0.0f;
    bool mocked = false;
    float speed = 0.0f;
    qint64 timestamp = 0; // seconds since the epoch

    QVariantMap toVariantMap() const
    {
        return {{QStringLiteral("accuracy"), accuracy},
                {QStringLiteral("mocked"), mocked},
                {QStringLiteral("speed"), speed},
                {QStringLiteral("timestamp"), timestamp}};
    }

    bool operator==(const GeoJsonFeatureProperties &other) const
    {
        return accuracy == other.accuracy && mocked == other.mocked && speed == other.speed
            && timestamp == other.timestamp;
    }
};
