#pragma once

#include "StubProgram.h"
#include "TemporaryHome.h"

#include "app/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/VersionInteractor.h"
#include "storage/media/DownloadFilesRepository.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QStandardPaths>

#include <memory>

/** The text of a message as the tests compare it: its type, then the text. */
inline QString messageText(int type, const QString &text)
{
    static const QStringList kinds{"info", "warning", "error", "red"};
    return kinds.value(type) + ": " + text;
}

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
        QObject::connect(&info, &InfoConnectionsModel::showBusyIndicator, [this] { events << "busy"; });
        QObject::connect(&info, &InfoConnectionsModel::hideBusyIndicator, [this] { events << "idle"; });
        QObject::connect(&info, &InfoConnectionsModel::showMessage,
                         [this](const QString &text, InfoConnectionsModel::MessageType type) {
                             events << messageText(type, text);
                         });
    }

    QStringList errors() const { return events.filter(QStringLiteral("error: ")); }

    /** The folder "Telvarion" of a standard location, as the system model names it. */
    static QString appFolder(QStandardPaths::StandardLocation location)
    {
        return QStandardPaths::standardLocations(location).last() + QStringLiteral("/Telvarion");
    }
};
