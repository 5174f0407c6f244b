#pragma once

#include "NetworkTestSupport.h"
#include "StubProgram.h"
#include "TemporaryDataFolder.h"
#include "TemporaryHome.h"

#include "app/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/position/GeoManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/VersionInteractor.h"
#include "storage/media/DownloadFilesRepository.h"
#include "storage/media/FilePathsRepository.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

/** The text of a message as the tests compare it: its type, then the text. */
inline QString messageText(int type, const QString &text)
{
    static const QStringList kinds{"info", "warning", "error", "red"};
    return kinds.value(type) + ": " + text;
}

/**
 * What the system model is built from, on a private HOME and data folder, a stub "xdg-open" first on
 * PATH, the connection manager of the private bus and the REST client's settings; the message
 * service is watched for busy levels and messages.
 */
struct SystemModelParts
{
    TemporaryHome home;
    TemporaryDataFolder dataFolder;
    StubProgram viewer;
    RestClient client;
    CDBNetworkManager networkManager;
    NetworkStateInteractor networkState{client.repository.get(), &networkManager};
    boost::optional<LatestVersionInfo> latestVersion;
    VersionInteractor version{client.repository.get(), &latestVersion};
    InfoConnectionsModel info;
    DownloadFilesRepository downloads;
    FilePathsRepository paths;
    QTemporaryDir cellFolder;
    std::unique_ptr<GeoManager> geoManager;
    std::unique_ptr<SystemModel> systemModel;
    QStringList events;

    explicit SystemModelParts(double viewerSeconds = 0)
        : viewer(QStringLiteral("xdg-open"), viewerSeconds)
    {
        GeoManagerOptions options;
        options.sourceFactory = [](QObject *) -> QGeoPositionInfoSource * { return nullptr; };
        options.cellDataDir = cellFolder.path();
        geoManager = std::make_unique<GeoManager>(settings(), nullptr, options);
        systemModel = std::make_unique<SystemModel>(&networkState, &version, &info, &downloads, settings(), &paths,
                                                    geoManager.get());
        QObject::connect(&info, &InfoConnectionsModel::showBusyIndicator, [this] { events << "busy"; });
        QObject::connect(&info, &InfoConnectionsModel::hideBusyIndicator, [this] { events << "idle"; });
        QObject::connect(&info, &InfoConnectionsModel::showMessage,
                         [this](const QString &text, InfoConnectionsModel::MessageType type) {
                             events << messageText(type, text);
                         });
    }

    SettingsStore *settings() { return client.transport.settings.store.get(); }
    TestHttpServer &server() { return client.transport.server; }
    QStringList errors() const { return events.filter(QStringLiteral("error: ")); }

    /** The folder "Telvarion" of a standard location, as the system model names it. */
    static QString appFolder(QStandardPaths::StandardLocation location)
    {
        return QStandardPaths::standardLocations(location).last() + QStringLiteral("/Telvarion");
    }
};
