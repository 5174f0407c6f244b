/*
 * Turns a participant's reported device state and position into signals on the interactor: red for
 * a device problem or a mocked position, yellow for a missing or distant position, green for a
 * near one. A participant's data passes the role, device and location checks in that order, and
 * the first that fails ends the run. What is left goes to the distance step, which measures
 * against the execution's coordinate or, failing that, the selected object's. No verdict is kept
 * between calls.
 */
#include "interactors/conference/ParticipantGeoStatus.h"

#include "interactors/conference/VKSInteractor.h"

#include <QDebug>
#include <QGeoCoordinate>
#include <QString>

#include <string>
#include <vector>

using namespace DataChannelMessage;

namespace {

// Farther than this from the inspected object a position is shown yellow.
constexpr double NearObjectMetres = 500.0;

const QString ControlPersonRole = QStringLiteral("control_person");

} // namespace

ParticipantGeoStatus::ParticipantGeoStatus(VKSInteractor *interactor)
    : m_interactor(interactor)
{
}

// Device problems are tested before the location, so a charging phone gives red even when its
// position is missing or near. A participant with no type or another role changes nothing on
// display.
void ParticipantGeoStatus::check(const Participant &participant)
{
    if (!participant.type || QString::fromStdString(*participant.type) != ControlPersonRole)
        return;
    const qint64 id = participant.id.value_or(0);
    if (participant.deviceInfo) {
        const DeviceInfo &device = *participant.deviceInfo;
        // Absent fields count as harmless: not jailbroken, not charging, location enabled. A
        // report with an empty device info therefore goes on to the location checks.
        const bool jailBroken = device.isJailBroken.value_or(false);
        const bool charging = device.batteryState.value_or(std::string("unknown")) == "charging";
        const bool locationEnabled = device.isLocationEnabled.value_or(true);
        if (jailBroken || charging || !locationEnabled) {
            emit m_interactor->displayRedGeoStatus(true, jailBroken, charging, locationEnabled);
            return;
        }
    }
    if (!participant.location) {
        emit m_interactor->displayYellowGeoStatus(false);
        qInfo().noquote() << QStringLiteral("ВКС | Получена пустая локация (id: %1)").arg(id);
        return;
    }
    const Location &location = *participant.location;
    if (!location.type || *location.type != "Feature") {
        emit m_interactor->displayYellowGeoStatus(false);
        const QString type = location.type && !location.type->empty() ? QString::fromStdString(*location.type)
                                                                      : QStringLiteral("отсутствует");
        qInfo().noquote()
            << QStringLiteral("ВКС | Тип локации отсутствует или не 'Feature'. Тип: %1 (id: %2)").arg(type).arg(id);
        return;
    }
    // A Feature lacking either part leaves the status shown before as it is.
    if (!location.properties || !location.geometry)
        return;
    const PropertiesFloat &properties = *location.properties;
    // Unlike the device fields, an absent flag counts against the participant: the position is
    // taken as mocked and ends in red, even with no coordinates.
    const bool mocked = properties.mocked.value_or(true);
    const std::vector<double> coordinates = location.geometry->coordinates.value_or(std::vector<double>());
    if (coordinates.size() < 2) {
        checkDistance(mocked, false, 0, 0, 0);
        qInfo().noquote() << QStringLiteral("ВКС | Размер массива координат: %1. Требуется не менее 2. (id: %2)")
                                 .arg(coordinates.size())
                                 .arg(id);
        return;
    }
    // GeoJSON order: longitude comes first, while QGeoCoordinate and the calls below take latitude
    // first.
    const double longitude = coordinates.at(0);
    const double latitude = coordinates.at(1);
    if (latitude == 0 || longitude == 0) {
        checkDistance(mocked, false, 0, 0, 0);
        // One coordinate may be 0 and the other the participant's true one: neither is logged.
        qInfo().noquote() << QStringLiteral("ВКС | Получена нулевая локация (id: %1)").arg(id);
        return;
    }
    const double accuracy = properties.accuracy.value_or(0);
    // Sent before the mocked test, so a mocked position is passed on too.
    emit m_interactor->updateGeoLocation(LocationData(-1, static_cast<int>(id), latitude, longitude,
                                                      properties.timestamp.value_or(0),
                                                      static_cast<float>(properties.speed.value_or(0)),
                                                      static_cast<float>(accuracy)));
    checkDistance(mocked, true, latitude, longitude, accuracy);
}

void ParticipantGeoStatus::checkDistance(bool mocked, bool hasPosition, double latitude, double longitude,
                                         double accuracy)
{
    if (mocked) {
        emit m_interactor->displayRedGeoStatus(false, false, false, true);
        return;
    }
    if (!hasPosition) {
        emit m_interactor->displayYellowGeoStatus(false);
        return;
    }
    // A default QGeoCoordinate is invalid, so both a failed lookup and out-of-range values lead to
    // the selected object. With no valid target, neither distance nor colour is emitted.
    QGeoCoordinate target;
    double targetLatitude = 0;
    double targetLongitude = 0;
    if (m_interactor->executionCoordinate(targetLatitude, targetLongitude))
        target = QGeoCoordinate(targetLatitude, targetLongitude);
    if (!target.isValid()) {
        QGeoCoordinate selected;
        if (m_interactor->selectedObjectCoordinate(selected))
            target = selected;
    }
    if (!target.isValid())
        return;
    const float distance = static_cast<float>(QGeoCoordinate(latitude, longitude).distanceTo(target));
    // The number shown is truncated but the colour uses the full distance: 500.4 m shows as 500
    // and is yellow, exactly 500 m is green.
    emit m_interactor->displayDistanceToObject(static_cast<int>(distance));
    emit m_interactor->displayAccuracyRadius(static_cast<float>(accuracy));
    if (distance > NearObjectMetres)
        emit m_interactor->displayYellowGeoStatus(true);
    else
        emit m_interactor->displayGreenGeoStatus();
}

void ParticipantGeoStatus::reset()
{
    // -1 cannot be a measured distance, whereas 0 could be.
    emit m_interactor->displayDistanceToObject(-1);
    emit m_interactor->hideGeoStatus();
    emit m_interactor->displayAccuracyRadius(0);
}
