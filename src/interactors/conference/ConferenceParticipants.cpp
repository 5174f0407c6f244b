/*
 * Converts between the participant a data channel message carries and the Participant struct the
 * messages are built from. Reading takes each JSON field with a default, so a broken or partial
 * message gives a participant of zeros and empty strings rather than a failure. Building takes
 * identity from the interactor and adds a location only when the given position passes both the
 * coordinate test and the geo manager's isActual. Neither direction keeps state between calls.
 */
#include "interactors/conference/ConferenceParticipants.h"

#include "device/position/GeoManager.h"
#include "interactors/conference/VKSInteractor.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace DataChannelMessage;

namespace {

// A position that is really the map's placeholder, or has a zero coordinate, is no position.
constexpr double PlaceholderLongitude = 37.6155;
constexpr double PlaceholderLatitude = 55.7542;

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

Participant ConferenceParticipants::remoteOf(const QJsonObject &json)
{
    const QJsonObject participant = json.value(QLatin1String("participant")).toObject();
    const QJsonObject location = participant.value(QLatin1String("location")).toObject();
    const QJsonObject geometry = location.value(QLatin1String("geometry")).toObject();
    const QJsonArray coordinates = geometry.value(QLatin1String("coordinates")).toArray();
    const QJsonObject properties = location.value(QLatin1String("properties")).toObject();
    const QJsonObject deviceInfo = participant.value(QLatin1String("deviceInfo")).toObject();

    Participant remote;
    // JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53; a missing id
    // becomes 0.
    remote.id = static_cast<std::int64_t>(participant.value(QLatin1String("id")).toDouble());
    remote.fio = utf8(participant.value(QLatin1String("fio")).toString());
    remote.type = utf8(participant.value(QLatin1String("type")).toString());
    remote.organization = utf8(participant.value(QLatin1String("organization")).toString());

    Location place;
    place.type = utf8(location.value(QLatin1String("type")).toString());
    Geometry shape;
    shape.type = utf8(geometry.value(QLatin1String("type")).toString());
    // Longitude comes first, as localOf writes it. QJsonArray::at past the end gives an undefined
    // value that reads as 0, so a message without coordinates yields {0, 0} and the vector still
    // has two elements.
    shape.coordinates = std::vector<double>{coordinates.at(0).toDouble(), coordinates.at(1).toDouble()};
    place.geometry = shape;
    PropertiesFloat fix;
    fix.accuracy = properties.value(QLatin1String("accuracy")).toDouble();
    fix.altitude = properties.value(QLatin1String("altitude")).toDouble();
    fix.heading = properties.value(QLatin1String("heading")).toDouble();
    fix.speed = properties.value(QLatin1String("speed")).toDouble();
    fix.mocked = properties.value(QLatin1String("mocked")).toBool();
    fix.timestamp = static_cast<std::int64_t>(properties.value(QLatin1String("timestamp")).toDouble());
    place.properties = fix;
    remote.location = place;

    DeviceInfo device;
    device.isJailBroken = deviceInfo.value(QLatin1String("isJailBroken")).toBool();
    device.batteryState = utf8(deviceInfo.value(QLatin1String("batteryState")).toString());
    device.isLocationEnabled = deviceInfo.value(QLatin1String("isLocationEnabled")).toBool();
    remote.deviceInfo = device;

    return remote;
}

Participant ConferenceParticipants::localOf(const GeoStamp &geoStamp, const GeoManager *geoManager,
                                            VKSInteractor *interactor)
{
    Participant local;
    // Relative comparison to one part in 10^12: near 37.6155 two values count as equal when they
    // differ by less than about 4e-11 degrees.
    const auto fuzzyEqual = [](double a, double b) {
        return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
    };
    // One coordinate that is zero or equals its placeholder is enough to refuse the position. NaN
    // is refused too, since a comparison with NaN is false.
    const bool usable = std::abs(geoStamp.longitude) > 1e-12 && std::abs(geoStamp.latitude) > 1e-12
        && !fuzzyEqual(geoStamp.longitude, PlaceholderLongitude) && !fuzzyEqual(geoStamp.latitude, PlaceholderLatitude);
    // A position that is not actual (an earlier day's) would place the user where they are not.
    const bool actual = geoManager && geoManager->isActual();
    if (usable && actual) {
        Location place;
        Geometry point;
        point.coordinates = std::vector<double>{geoStamp.longitude, geoStamp.latitude};
        place.geometry = point;
        PropertiesFloat fix;
        // JSON has no NaN, so an unknown accuracy or speed is written as 0. Speed also loses its
        // fraction: 1.9 becomes 1.
        fix.accuracy = std::isnan(geoStamp.horizontalAccuracy) ? 0.0 : geoStamp.horizontalAccuracy;
        fix.mocked = false;
        fix.speed = std::isnan(geoStamp.groundSpeed) ? 0.0 : std::trunc(geoStamp.groundSpeed);
        fix.timestamp = geoStamp.gpsTimestamp.toMSecsSinceEpoch();
        fix.heading = 0.0;
        fix.altitude = 0.0;
        place.properties = fix;
        local.location = place;
    }
    // Identity is filled in whether or not the position was usable; without one, local.location
    // stays as default-constructed.
    local.id = static_cast<std::int64_t>(interactor->actorId());
    local.fio = utf8(interactor->fullName());
    local.type = utf8(interactor->accountType());
    local.deviceInfo = DeviceInfo();
    QString organization;
    // When the interactor has no organization name to give, the field is left untouched instead of
    // being set to an empty string.
    if (interactor->organizationName(organization))
        local.organization = utf8(organization);
    return local;
}
