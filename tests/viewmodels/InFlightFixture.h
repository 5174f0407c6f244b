#pragma once

#include "EventWait.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "RecordingsFixture.h"
#include "RequireWritten.h"

#include "api/injunctions/ServerViolationData.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/PageNames.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "interactors/LoginInteractor.h"
#include "interactors/filters/FilterRepository.h"
#include "interactors/filters/FiltersInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "interactors/notifications/NotificationsInteractor.h"
#include "interactors/progress/CameraShots.h"
#include "interactors/tasks/ProgressTasksListInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "model/content/answers/TrackPoint.h"
#include "network/MultiPartNetworkManager.h"
#include "storage/repositories/NotificationRepository.h"
#include "viewmodels/lists/NotificationsModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TaskStateModel.h"
#include "viewmodels/lists/account/LatestVersionInfoViewModel.h"
#include "viewmodels/lists/account/LoginViewModel.h"
#include "viewmodels/progress/ViolationModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

/** The sign-in and account requests the fixture answers, and the uploads of execution 5 and violation v1. */
namespace InFlight {

inline const QString post = QStringLiteral("POST");
inline const QString get = QStringLiteral("GET");
inline const QString signInPath = QStringLiteral("/api/v1/auth/sign_in");
inline const QString profilePath = QStringLiteral("/api/v1/actor/profile");
inline const QString schemaPath = QStringLiteral("/api/v1/actor/profile/schema");
inline const QString notificationsPath = QStringLiteral("/api/v1/actor/notifications");
inline const QString imagesPath = QStringLiteral("/api/v1/executions/5/images");
inline const QString documentsPath = QStringLiteral("/api/v1/violations/v1/documents");

/** An inspector signing in, and what the sign-in reply names of it. */
struct Inspector
{
    int id = 0;
    bool namesId = true;
    bool namesEmail = true;

    QString email() const { return QStringLiteral("user%1@example.org").arg(id); }
    QByteArray agent() const
    {
        QJsonObject agent{{"first_name", QStringLiteral("Иван")},
                          {"last_name", QStringLiteral("Петров")},
                          {"account_type", QStringLiteral("inspector")},
                          {"screens", QJsonArray()}};
        if (namesId)
            agent.insert(QStringLiteral("id"), id);
        if (namesEmail)
            agent.insert(QStringLiteral("email"), email());
        return QJsonDocument(agent).toJson(QJsonDocument::Compact);
    }
};

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray documentReply(const QString &id, const QString &fileName)
{
    const QJsonObject document{{"id", id},
                               {"violation_id", QStringLiteral("v1")},
                               {"status", QStringLiteral("uploaded")},
                               {"description", QString()},
                               {"can_be_deleted", true},
                               {"file", QJsonObject{{"filename", fileName}, {"byte_size", 10}}}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

/**
 * Inspector A (3) with execution 5 open on its file components and violation v1 on its card, as the program wires
 * the pages: the question's page ends with the sign-in session, the card forgets with it, and a refused token on
 * either transport signs out. Every sign-in after the first goes through the sign-in page against the local server,
 * so that another inspector's sign-in sets A's data aside and A's next one gives it back.
 */
struct InFlightFixture : RecordingsFixture
{
    LoginInteractor login{client.repository.get(), settings(), storage(), &paths, &startScreen, device.get()};
    InjunctionsListInteractor injunctions{client.repository.get(), &paths, settings()};
    SimpleGeoTrackModel videoTrack{std::nullopt, std::nullopt, nullptr, nullptr, &info, &router};
    ViolationModel violationCard{&info, &parts.networkState, &router, &injunctions, &videoTrack};
    // What the sign-in page reaches besides the account's pages above.
    FilterRepository filterStore{client.repository.get(), &facade->database};
    ProgressTasksListInteractor tasksAround{client.repository.get(), &filterStore, tasks.get(), settings(),
                                            device.get()};
    TaskListInteractor taskLists{tasks.get()};
    TaskStateModel taskStates{&stateManager};
    TaskListModel taskList{&taskLists, &info, &parts.networkState, &taskStates, device.get(), &tasksAround, nullptr};
    FiltersInteractor filters{settings(), client.repository.get()};
    NotificationRepository notificationStore{&facade->database};
    NotificationsInteractor notificationsInteractor{client.repository.get(), &notificationStore, settings()};
    NotificationsModel notifications{&info, &notificationsInteractor, &parts.networkState};
    LatestVersionInfoViewModel versionInfo{nullptr, nullptr, &info};
    LoginViewModel loginPage{&login,     &parts.networkState, &profile,      &progressInteractor,
                             nullptr,    &router,             &info,         parts.systemModel.get(),
                             &taskList,  &versionInfo,        &filters,      &notifications,
                             dailyTrackModel.get()};
    int tokens = 0;

    InFlightFixture()
    {
        loginPage.setSignInEnd(currentUser.get());
        server().setReply(get, notificationsPath, 200,
                          R"({"notifications":[],"total_elements":0,"total_pages":1,"page":0,"unread_count":0})");
        server().setReply(get, schemaPath, 200, R"({"fields":[]})");
        client.api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        QObject::connect(settings()->session(), &SignInSession::renewed, &page, [this] {
            page.endSession();
            violationCard.clear();
            currentUser->forgetSignedInData();
            videoTrack.forgetTrack();
        });
        QObject::connect(&client.uploads, &MultiPartNetworkManager::authorizationFailed, currentUser.get(),
                         &CurrentUserModel::logout);
        // A signs in as the sign-in page does, naming its id and its e-mail.
        signInAs({3, true, true});
        page.reloadAll();
        showViolation();
    }

    /**
     * The token of the sign-in the inspector makes now; every sign-in gets a token of its own. Given whileAsked, the
     * server holds the sign-in's reply until it has run.
     */
    QByteArray signInAs(const Inspector &inspector, const std::function<void()> &whileAsked = {})
    {
        const QByteArray token = "T" + QByteArray::number(++tokens);
        TestHttpServer::Reply reply;
        reply.body = inspector.agent();
        reply.headers = {{"access-token", token}, {"client", "C" + token}, {"uid", "u" + token}};
        reply.held = static_cast<bool>(whileAsked);
        server().setReply(post, signInPath, reply);
        const int asked = server().requests(post, signInPath).size();
        // The profile names the inspector's id whatever the sign-in named.
        server().setReply(get, profilePath, 200,
                          QStringLiteral(R"({"id":%1,"first_name":"Иван","last_name":"Петров"})")
                              .arg(inspector.id)
                              .toUtf8());
        QSignalSpy signedIn(&loginPage, &LoginViewModel::loggedInSuccessful);
        QSignalSpy refused(&loginPage, &LoginViewModel::errorLogin);
        call(&loginPage, "loginUser", {inspector.email(), QStringLiteral("p")});
        if (whileAsked) {
            if (!QTest::qWaitFor([&] { return server().requests(post, signInPath).size() > asked; },
                                 EventWait::limitMs))
                return QByteArray();
            whileAsked();
            server().setReply(post, signInPath, 200, reply.body, reply.headers);
            server().releaseHeld();
        }
        if (!QTest::qWaitFor([&] { return signedIn.count() > 0 || refused.count() > 0; }, EventWait::limitMs)
            || refused.count() > 0)
            return QByteArray();
        // What the sign-in takes up runs once the sign-in's own turn has ended.
        QCoreApplication::processEvents();
        return token;
    }

    /** The documents uploads the server received under the token. */
    int documentsSentUnder(const QByteArray &token) const
    {
        int sent = 0;
        for (const TestHttpServer::Request &request : client.transport.server.requests(post, documentsPath))
            sent += request.header("access-token") == token ? 1 : 0;
        return sent;
    }

    /** The words shown that speak of the work kept in flight. */
    QStringList toldOfKeptWork() const
    {
        return messages.filter(QStringLiteral("прошлого входа"));
    }

    /** Entries of work in flight still kept in the settings. */
    int keptEntries() { return settings()->audioRecordings().size(); }
    /** Entries of work in flight kept for the account (its shelf key). */
    QList<AudioRecordingEntry> keptFor(const QString &account)
    {
        QList<AudioRecordingEntry> kept;
        for (const AudioRecordingEntry &entry : settings()->audioRecordings()) {
            if (entry.account == account)
                kept << entry;
        }
        return kept;
    }

    /** Violation v1 on the card, as the list of violations hands it over. */
    void showViolation()
    {
        violationCard.setViolation(ServerViolationData::fromJson(
            QJsonObject{{"id", "v1"}, {"injunction_id", "i1"}, {"index_number", 1}, {"status", "not_fixed"},
                        {"documents", QJsonArray()}}));
    }

    /** Files the storage open now holds in the component's answer; none where the execution is not stored. */
    int attachedNow(int componentId)
    {
        const boost::optional<ComponentItem> item = progressInteractor.getComponentItem(key(componentId));
        return item ? BaseAttachmentComponentViewModel::answerAttachmentIds(*item).size() : 0;
    }

    /** The kept upload was answered: the server's document is with it, or it is gone. */
    bool uploadAnswered() const
    {
        const QList<AudioRecordingEntry> kept = injunctions.keptUploads();
        return kept.isEmpty() || !kept.first().deliveredDocumentId.isEmpty();
    }
};

} // namespace InFlight
