#pragma once

#include "platform/VksApi.h"
#include "vks/channel/ChannelSettingsData.h"
#include "vks/features/FeaturesIface.h"

#include <QObject>
#include <QString>

#include <functional>

/** What the conference session takes from its surroundings: the library, the periods; tests shorten them. */
struct VksSessionOptions
{
    VksApiFactory apiFactory = [] { return std::make_shared<VksApi>(); };
    /** Between a stop for a restart and the restart. */
    int restartDelayMs = 500;
    /** Between two network checks of a connected session. */
    int networkCheckIntervalMs = 10000;
    /** Silence after the last ping before the watchdog acts. */
    int watchdogMs = 7000;
    /** Between two restart and stop steps of the watchdog. */
    int watchdogStepMs = 4000;
    ChannelSettingsData channel;
    QString featuresBusAddress = FeaturesIface::DefaultVolumeBusAddress;
    /**
     * Makes the object whose signal networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility)
     * ends an offline watch; a network access manager when empty.
     */
    std::function<QObject *(QObject *parent)> networkWatchFactory;
};
