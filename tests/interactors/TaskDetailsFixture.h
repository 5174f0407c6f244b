#pragma once

#include "EventWait.h"
#include "RequireWritten.h"
#include "NetworkTestSupport.h"
#include "TemporaryDataFolder.h"
#include "TestsSourceFolder.h"
#include "../storage/DatabaseFixture.h"
#include "../storage/ExecutionFixture.h"

#include "device/position/GeoManager.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "network/Downloader.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/PositionRepository.h"
#include "storage/repositories/TaskRepository.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

/**
 * The task details use cases as the composition root wires them, over the REST client against a
 * local server, a freshly migrated database and a media folder in a temporary folder.
 */
struct TaskDetailsFixture
{
    static constexpr double deviceLatitude = 10.0;
    static constexpr double deviceLongitude = 20.0;

    TemporaryDataFolder dataFolder;
    /** The REST client's settings when it talks to another server than the local one. */
    std::unique_ptr<SettingsStore> otherServerSettings;
    RestClient client;
    QTemporaryDir cellFolder;
    std::unique_ptr<ExecutionFixture::Facade> facade;
    std::unique_ptr<TaskRepository> tasks;
    // As the composition root builds it: no path kept for any account is handed out again.
    FilePathsRepository paths{settings()};
    Downloader downloader;
    std::unique_ptr<GeoManager> geoManager;
    std::unique_ptr<PositionRepository> positions;
    std::unique_ptr<ComponentAttachmentRepository> attachments;
    std::unique_ptr<TaskDetailsInteractor> interactor;

    /** Against the local server, or whatever listens at the given port instead. */
    explicit TaskDetailsFixture(int serverPort = 0)
    {
        if (serverPort > 0) {
            // A deployment file of its own: the store already read the first one and keeps what it read.
            const QTemporaryDir &folder = client.transport.settings.dir;
            QFile deployment(folder.filePath(QStringLiteral("other-server.ini")));
            if (deployment.open(QIODevice::WriteOnly))
                deployment.write(backendSection(serverPort, "false"));
            deployment.close();
            otherServerSettings = std::make_unique<SettingsStore>(folder.filePath(QStringLiteral("user.ini")),
                                                                  deployment.fileName());
            client.repository.reset();
            client.api = std::make_unique<RestApi>(&client.transport.manager, &client.uploads,
                                                   otherServerSettings.get());
            client.repository = std::make_unique<ApiRepository>(client.api.get());
        }
        DatabaseFixture::freshDatabase();
        facade = std::make_unique<ExecutionFixture::Facade>();
        tasks = std::make_unique<TaskRepository>(&facade->database);
        REQUIRE_WRITTEN(settings()->setLastGeoStamp(GeoStamp(QDateTime::currentDateTime(), deviceLatitude, deviceLongitude, 5, 0)));
        GeoManagerOptions options;
        options.sourceFactory = [](QObject *) -> QGeoPositionInfoSource * { return nullptr; };
        options.cellDataDir = cellFolder.path();
        geoManager = std::make_unique<GeoManager>(settings(), nullptr, options);
        positions = std::make_unique<PositionRepository>(geoManager.get());
        attachments = std::make_unique<ComponentAttachmentRepository>(client.repository.get(), storage(), &paths,
                                                                      positions.get());
        interactor = std::make_unique<TaskDetailsInteractor>(client.repository.get(), storage(), &paths, &downloader,
                                                             settings(), attachments.get(), tasks.get(),
                                                             geoManager.get());
    }

    SettingsStore *settings() { return client.transport.settings.store.get(); }
    LocalStorage *storage() { return &facade->storage; }
    TestHttpServer &server() { return client.transport.server; }
    QString url(const QString &path) { return server().url(path); }

    /** Serves a file at the path with the given body (or status). */
    void serveFile(const QString &path, const QByteArray &body, int status = 200, int delayMs = 0)
    {
        TestHttpServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.delayMs = delayMs;
        server().setReply(QStringLiteral("GET"), path, reply);
    }

    /** The requests that reached the server with this method and path. */
    QList<TestHttpServer::Request> requests(const QString &method, const QString &path) const
    {
        return client.transport.server.requests(method, path);
    }

    int requestsTo(const QString &path) const
    {
        int count = 0;
        for (const TestHttpServer::Request &request : client.transport.server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
};

inline QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** A notice submission reply whose execution is "exec-7f3a"; the header removed when asked. */
inline QByteArray noticeSubmissionReply(bool withHeader = true)
{
    QFile file(testsSourcePath(QStringLiteral("model/data/vask_reply.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject reply = QJsonDocument::fromJson(file.readAll()).object();
    if (!withHeader)
        reply.remove(QStringLiteral("execution"));
    return QJsonDocument(reply).toJson();
}

/** Receives and stores the submission "exec-7f3a" of the notice "K"; gives its string id, empty when none came. */
inline QString receiveNoticeSubmission(TaskDetailsFixture &fixture)
{
    fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/submissions/exec-7f3a"), 200,
                              noticeSubmissionReply());
    QString sId;
    QString failed;
    bool answered = false;
    fixture.interactor->getSubmissionAnswers(
        QStringLiteral("K"), QStringLiteral("exec-7f3a"),
        [&](const QString &id) {
            sId = id;
            answered = true;
        },
        [&](const QString &message) {
            failed = message;
            answered = true;
        });
    // Either answer ends the wait; the limit only keeps a lost reply from hanging the run.
    if (!QTest::qWaitFor([&] { return answered; }, EventWait::limitMs))
        failed = QStringLiteral("no answer");
    if (!failed.isEmpty())
        qWarning().noquote() << "The notice submission was not received:" << failed;
    return sId;
}

