#pragma once

#include "InfoEvents.h"
#include "StubProgram.h"
#include "TemporaryHome.h"

#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/VersionInteractor.h"
#include "network/DownloadFilesRepository.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QStandardPaths>

#include <memory>

/**
 * The system model with what it is built from around the given services: a private HOME, a stub
 * "xdg-open" first on PATH that sleeps the given time, and the connection manager of the private bus.
 * The message service is watched for busy levels and messages.
 */
struct SystemModelParts
{
    TemporaryHome home;
    StubProgram viewer;
    CDBNetworkManager networkManager;
    NetworkStateInteractor networkState;
    boost::optional<LatestVersionInfo> latestVersion;
    VersionInteractor version;
    InfoConnectionsModel info;
    DownloadFilesRepository downloads;
    std::unique_ptr<SystemModel> systemModel;
    QStringList events;

    SystemModelParts(ApiRepository *api, SettingsStore *settings, FilePathsRepository *paths, GeoManager *geoManager,
                     double viewerSeconds = 0)
        : viewer(QStringLiteral("xdg-open"), viewerSeconds)
        , networkState(api, &networkManager)
        , version(api, &latestVersion)
        , systemModel(std::make_unique<SystemModel>(&networkState, &version, &info, &downloads, settings, paths,
                                                    geoManager))
    {
        recordInfoEvents(&info, &events);
    }

    QStringList errors() const { return events.filter(QStringLiteral("error: ")); }

    /** Errors and warnings the page was told, in order. */
    QStringList told() const
    {
        QStringList told;
        for (const QString &event : events) {
            if (event.startsWith(QStringLiteral("error: ")) || event.startsWith(QStringLiteral("warning: ")))
                told << event;
        }
        return told;
    }

    /** The folder "Telvarion" of a standard location, as the system model names it. */
    static QString appFolder(QStandardPaths::StandardLocation location)
    {
        return QStandardPaths::standardLocations(location).last() + QStringLiteral("/Telvarion");
    }
};
