#pragma once

#include "EventWait.h"
#include "RequireWritten.h"
#include "FakeConnman.h"
#include "RequireWritten.h"
#include "LoopbackVksApi.h"
#include "NetworkTestSupport.h"
#include "TemporaryDataFolder.h"
#include "TestPositionSource.h"

#include "device/connman/CDBNetworkManager.h"
#include "device/position/GeoManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/conference/ChannelDetector.h"
#include "interactors/conference/DataChannelMessageParser.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "model/account/AgentData.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"
#include "vks/channel/ChannelTransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTest>

#include <memory>

#ifndef Q_MOC_RUN
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#endif

/** Stands in for the network access manager of an offline watch: the test says when the network is back. */
class TestNetworkWatch : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void networkAccessibleChanged(QNetworkAccessManager::NetworkAccessibility accessible);
};

#ifndef Q_MOC_RUN
QT_WARNING_POP
#endif

namespace ConferenceFixture {

inline const QString MediaServer = QStringLiteral("wss://media.example/room");
inline const QString LogPathOf57 = QStringLiteral("/api/v1/actor/vks/57/log");

inline AgentData inspector()
{
    return AgentData(QStringLiteral("i@example.ru"), 11, QString(), QStringLiteral("Иван"), QStringLiteral("Петров"),
                     QStringLiteral("Сергеевич"), {}, false, QStringLiteral("senior_inspector"), 0);
}

inline AgentData controlPerson()
{
    return AgentData(QStringLiteral("c@example.ru"), 42, QString(), QStringLiteral("Анна"), QStringLiteral("Смирнова"),
                     QStringLiteral("Олеговна"), {}, false, QStringLiteral("control_person"), 0);
}

/** Periods short enough for a test; resends slow enough not to be counted as traffic. */
inline VksSessionOptions fastOptions()
{
    VksSessionOptions options;
    options.restartDelayMs = 100;
    options.networkCheckIntervalMs = 30;
    options.watchdogMs = 150;
    options.watchdogStepMs = 30;
    options.channel.resendPeriodMs = 60000;
    options.featuresBusAddress = QStringLiteral("unix:path=/nonexistent/bus");
    return options;
}

/** The execution's hooks as the composition root wires them when no components page is bound. */
inline VksTaskProgressHooks progressHooks(TaskProgressInteractor &progress)
{
    VksTaskProgressHooks hooks;
    hooks.followStoredAnswers = [&progress](const QList<ComponentIdItem> &written,
                                            const QList<AnsweredComponentData> &before) {
        progress.followAnswersStoredElsewhere(written, before);
    };
    hooks.markTasksExecuted = [&progress](int executionId) { return progress.markTasksExecuted(executionId); };
    return hooks;
}

/** What every side shares: the log server, the connection manager, the database. */
struct Environment
{
    FakeConnman connman{QStringLiteral("online")};
    RestClient rest;
    CDBNetworkManager networkManager;
    NetworkStateInteractor networkState{rest.repository.get(), &networkManager};
    TemporaryDataFolder dataFolder;
    DatabaseManager database;
    StateDataRepository stateData{&database};
    LocalStorage storage{&database, &stateData};

    Environment()
    {
        rest.transport.server.setReply(QStringLiteral("POST"), LogPathOf57, 200, "{\"success\": true}");
    }

    /** The bodies posted to a room's log, in arrival order. */
    QList<QJsonObject> logBodies(const QString &path = LogPathOf57) const
    {
        QList<QJsonObject> bodies;
        for (const auto &request : rest.transport.server.requests()) {
            if (request.method == QLatin1String("POST") && request.path == path)
                bodies.append(QJsonDocument::fromJson(request.body).object());
        }
        return bodies;
    }

    /** The posted bodies of one type word, the conference's events and message copies alike. */
    QList<QJsonObject> logBodiesOfType(const QString &type, const QString &path = LogPathOf57) const
    {
        QList<QJsonObject> bodies;
        for (const QJsonObject &body : logBodies(path)) {
            if (body.value(QLatin1String("type")).toString() == type)
                bodies.append(body);
        }
        return bodies;
    }
};

/** One user's session on its own settings, position source and loopback library. */
struct Side
{
    TemporarySettings settings;
    QTemporaryDir cellDir;
    QPointer<TestPositionSource> source;
    std::unique_ptr<GeoManager> geo;
    LoopbackVksApi *api = nullptr;
    std::unique_ptr<VKSInteractor> session;
    QStringList messages;
    int connected = 0;
    int restarted = 0;
    QStringList errors;

    /** A stored position is where the phone was in an earlier run: known, but not actual. */
    Side(Environment &environment, const AgentData &agent, VksTaskProgressHooks hooks = {},
         VksSessionOptions options = fastOptions(), const GeoStamp &storedPosition = GeoStamp())
    {
        REQUIRE_WRITTEN(settings.store->setAgent(agent));
        if (storedPosition.gpsTimestamp.isValid())
            REQUIRE_WRITTEN(settings.store->setLastGeoStamp(storedPosition));
        GeoManagerOptions geoOptions;
        geoOptions.sourceFactory = [this](QObject *parent) {
            source = new TestPositionSource(parent);
            return source.data();
        };
        geoOptions.cellDataDir = cellDir.path();
        geoOptions.gpsCheckIntervalMs = 600000;
        geoOptions.cellIntervalMs = 600000;
        geo = std::make_unique<GeoManager>(settings.store.get(), nullptr, geoOptions);
        if (!hooks.sendVksLogRequest) {
            ApiRepository *repository = environment.rest.repository.get();
            hooks.sendVksLogRequest = [repository](const QString &room, const QJsonObject &body,
                                                   const VksTaskProgressHooks::TextCallback &ok,
                                                   const VksTaskProgressHooks::TextCallback &error) {
                repository->sendVksLogRequest(room, body, ok, error);
            };
        }
        options.apiFactory = [this] {
            auto made = std::make_shared<LoopbackVksApi>();
            api = made.get();
            return made;
        };
        session = std::make_unique<VKSInteractor>(nullptr, settings.store.get(), geo.get(), &environment.storage,
                                                  &environment.networkState, hooks,
                                                  environment.rest.repository.get(), options);
        QObject::connect(session.get(), &VKSInteractor::messageProviderSignal,
                         [this](const QString &message) { messages << message; });
    }

    /** A fix of the satellites at the given place, so that the position is actual. */
    void fix(double latitude, double longitude) { source->deliver(TestPositionSource::fix(latitude, longitude)); }

    void startNumeric(int room = 57, int pin = 123)
    {
        session->startVKS(MediaServer, room, QStringLiteral("Проверка"), pin, callback(),
                          [this](const QString &error) { errors << error; }, 640, 480);
    }
    void startText(const QString &room = QStringLiteral("57"), const QString &pin = QStringLiteral("0123"))
    {
        session->startVKS(MediaServer, room, QStringLiteral("Проверка"), pin, callback(),
                          [this](const QString &error) { errors << error; }, 640, 480);
    }
    std::function<void(bool)> callback()
    {
        return [this](bool again) { again ? ++restarted : ++connected; };
    }
};

/** A bare peer in the room: sends any text and keeps every text it receives. */
struct RawPeer
{
    LoopbackVksApi api;
    QStringList texts;
    ChannelTransport transport{[this](const QByteArray &frame) { api.setToDataChannel(frame); },
                               [this](const std::string &text) { texts << QString::fromStdString(text); }};

    bool join(const QString &room = QStringLiteral("57"))
    {
        api.getFromDataChannel([this](const QByteArray &block) { transport.onFrame(block); });
        api.start(MediaServer, room, QString(), QString(), QStringLiteral("7"), true, nullptr, nullptr, 0, 0);
        return QTest::qWaitFor([this] { return api.isInRoom(); }, EventWait::limitMs);
    }
    void send(const QString &text) { transport.sendMessage(text.toStdString()); }
    /** The received texts whose declared type is the word. */
    QStringList received(const QString &type) const
    {
        QStringList found;
        for (const QString &text : texts) {
            if (QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("type")).toString() == type)
                found << text;
        }
        return found;
    }
};

/** The peer joins the room first, then the side starts its conference there and connects. */
inline bool startBeside(Side &side, RawPeer &peer)
{
    if (!peer.join())
        return false;
    side.startText();
    return QTest::qWaitFor([&side] { return side.connected == 1; }, EventWait::limitMs);
}

} // namespace ConferenceFixture
