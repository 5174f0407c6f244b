#include "AccountFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "FolderTree.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "SmallDisk.h"
#include "TestRegistry.h"
#include "../storage/DatabaseFixture.h"
#include "../storage/ExecutionFixture.h"

#include "common/pages/PageNames.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "engine/answers/choice/MultiChoiceAnswer.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "interactors/AccountSwitchInteractor.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/Migration_EveryExecutionRevised.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/settings/AccountSwitchSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using MetaCall::invoke;

namespace {

const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");
const QString notificationsPath = QStringLiteral("/api/v1/actor/notifications");
const QByteArray accepted = R"({"success":true})";

QString answersPath(int executionId)
{
    return QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
}

QString imagesPath(int executionId)
{
    return QStringLiteral("/api/v1/executions/%1/images").arg(executionId);
}

QByteArray notificationsReply(const QList<int> &ids)
{
    QJsonArray items;
    for (int id : ids) {
        items.append(QJsonObject{{"id", id},
                                 {"title", QStringLiteral("title %1").arg(id)},
                                 {"body", QStringLiteral("body %1").arg(id)},
                                 {"updated_at", 1700000000 + id},
                                 {"is_new", true},
                                 {"dimensions", QJsonArray()}});
    }
    return QJsonDocument(QJsonObject{{"notifications", items},
                                     {"total_elements", ids.size()},
                                     {"total_pages", 1},
                                     {"page", 0},
                                     {"unread_count", ids.size()}})
        .toJson(QJsonDocument::Compact);
}

/** The rows of the execution in the table, -1 when they cannot be counted. */
int rowsOf(const QString &table, int executionId)
{
    const QString column = table == QLatin1String("executiondata") ? QStringLiteral("id") : QStringLiteral("executionId");
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :id").arg(table, column));
    query.bindValue(QStringLiteral(":id"), executionId);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

QList<int> readyExecutions(TaskProgressInteractor &interactor)
{
    QList<int> ready;
    for (const ExecutionData &execution : interactor.getStoredExecutions())
        ready << execution.id;
    return ready;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** One kind of work an inspector leaves on execution 5's check list, and the tables its page writes it to. */
struct KindOfWork
{
    QString name;
    QStringList tables;
};

/** Every kind of work the check list takes; KeptAccountDataTest::storeWork writes each. */
const QList<KindOfWork> kindsOfWork = {
    {QStringLiteral("a text answer"), {QStringLiteral("answeredcomponentdata")}},
    {QStringLiteral("a choice"), {QStringLiteral("answeredcomponentdata")}},
    {QStringLiteral("a plot outline"), {QStringLiteral("answeredgeopointdata")}},
    {QStringLiteral("a recorded route"), {QStringLiteral("answeredtrackpointdata")}},
    {QStringLiteral("a photo"), {QStringLiteral("fileattachmentdata")}},
    {QStringLiteral("a signed document"), {QStringLiteral("signrequests")}},
    {QStringLiteral("a chain a chain manager produced"), {QStringLiteral("answeredchaindata"),
                                                          QStringLiteral("answeredquestiondata")}},
    {QStringLiteral("an answer cleared"), {QStringLiteral("answeredcomponentdata")}},
};

/** What a refresh tells of execution 5 when the server lists it completed while its answers are unsent. */
const QString kClosedFive = QStringLiteral("Задание №5 завершено на сервере, но ваши ответы по нему не отправлены. "
                                           "Они сохранены на телефоне, задание осталось в списке.");

const QByteArray executionFiveListed = R"({"executions_assigned":[{"coord":[56.0,38.0],"tasks":[{"execution_id":5}]}]})";

/** Bodies received, each with the access token it came under. */
using SentBodies = QList<QPair<QByteArray, QByteArray>>;

/** What an inspector left unsent: an answered execution with a photo and a signed document. */
struct Unsent
{
    int executionId = 0;
    QString answer;
    QString photo;
    QByteArray photoBytes;
};


/** The ways an inspector signs in: the password page, or the identity provider's page. */
enum class Road { Password, Page };

/** An inspector, and whether the sign-in replies name the inspector's id. */
struct Inspector
{
    int id = 0;
    QByteArray token;
    bool namesId = true;

    QString email() const { return QStringLiteral("user%1@example.org").arg(id); }
    /** The key the inspector's work is set aside under: the id the sign-in gave, else the sign-in name. */
    QString key() const { return AccountDataShelf::accountKey(namesId ? id : 0, email()); }
    QJsonObject agent() const
    {
        QJsonObject agent{{"email", email()},
                          {"first_name", QStringLiteral("Иван")},
                          {"last_name", QStringLiteral("Петров")},
                          {"account_type", QStringLiteral("inspector")},
                          {"screens", QJsonArray()}};
        if (namesId)
            agent.insert(QStringLiteral("id"), id);
        return agent;
    }
};

} // namespace

/**
 * Two inspectors on one phone: what one leaves unsent is set aside at the other's sign-in, never shown to
 * the other, and given back whole at its owner's next sign-in, to be sent under the owner's own sign-in.
 */
class KeptAccountDataTest : public AccountTestCase
{
    Q_OBJECT

private:
    void prepare()
    {
        f->server().setReply(GET, notificationsPath, 200, notificationsReply({}));
        f->server().setReply(POST, dailyTrackPath, 200, "{}");
        f->client.api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        f->build();
        // As the program wires it: every sign-in starts the queue of what is left to send.
        QObject::connect(f->loginModel.get(), &LoginViewModel::loggedIn, &f->progressViewModel,
                         &TaskProgressViewModel::restartBackgroundSending, Qt::QueuedConnection);
    }

    void signIn(int id, const QByteArray &token, const QList<int> &notifications = {})
    {
        f->server().setReply(POST, signInPath, 200, agentJson(id, QStringLiteral("inspector")),
                             {{"access-token", token}, {"client", "C" + token}, {"uid", "u" + token}});
        f->signingInId = id;
        f->replyProfile();
        f->server().setReply(GET, notificationsPath, 200, notificationsReply(notifications));
        const int asked = f->server().requests(GET, notificationsPath).size();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("user%1@example.org").arg(id), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        TRY_VERIFY(f->server().requests(GET, notificationsPath).size() > asked);
        TRY_COMPARE(f->notificationsModel.rowCount(), notifications.size());
        TRY_VERIFY(!f->info.isBlockInput());
    }

    /** The inspector signs in by the road, and the profile (which names the inspector's id) comes. */
    void signInBy(Road road, const Inspector &inspector)
    {
        f->signingInId = inspector.id;
        f->replyProfile();
        const int asked = f->server().requests(GET, notificationsPath).size();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        if (road == Road::Password) {
            f->server().setReply(POST, signInPath, 200, QJsonDocument(inspector.agent()).toJson(QJsonDocument::Compact),
                                 {{"access-token", inspector.token},
                                  {"client", "C" + inspector.token},
                                  {"uid", "u" + inspector.token}});
            invoke(f->loginModel.get(), "loginUser", {inspector.email(), QStringLiteral("p")});
        } else {
            QJsonObject reply = inspector.agent();
            reply.insert(QStringLiteral("auth_token"), QString::fromLatin1(inspector.token));
            reply.insert(QStringLiteral("client_id"), QString::fromLatin1("C" + inspector.token));
            reply.insert(QStringLiteral("uid"), QString::fromLatin1("u" + inspector.token));
            invoke(f->loginModel.get(), "loginEsia", {QString::fromUtf8(QJsonDocument(reply).toJson())});
        }
        TRY_COMPARE(successful.count(), 1);
        TRY_VERIFY(f->server().requests(GET, notificationsPath).size() > asked);
        TRY_VERIFY(!f->info.isBlockInput());
    }

    void signOut() { invoke(f->currentUser.get(), "logout"); }

    /** Opened as its page opens it: the answered chains are built and stored. */
    void buildAnsweredChains(int executionId)
    {
        TaskStateManager graph(&f->tasks, nullptr, &f->storage, nullptr);
        TaskProgress progress(&f->storage, &graph);
        graph.setProgress(&progress);
        REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(executionId));
    }

    /** Stored as the execution's page stores them: the task, the answer, the photo and its row, the signing. */
    Unsent storeUnsent(int executionId, const QString &owner)
    {
        Unsent unsent;
        unsent.executionId = executionId;
        unsent.answer = QStringLiteral("answer of ") + owner;
        ReserveData content = ExecutionFixture::twoChains(executionId);
        content.components.append(ExecutionFixture::component(16, ComponentType::Photo, 1, 101, 6, executionId));
        REQUIRE_WRITTEN(f->storage.saveReserveData(content));
        TaskItem task;
        task.executionId = executionId;
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.type = QStringLiteral("my");
        task.name = QStringLiteral("task of ") + owner;
        REQUIRE_WRITTEN(f->tasks.saveTask(task));
        buildAnsweredChains(executionId);
        const ComponentIdItem answered(11, 1, 0, 101, executionId);
        REQUIRE_WRITTEN(f->storage.saveAnswer(answered, QSharedPointer<StringAnswer>::create(unsent.answer, ValidationItem())));

        const ComponentIdItem photoKey(16, 1, 0, 101, executionId);
        unsent.photo = f->paths.componentAttachmentFilePath(photoKey, true, ComponentType(ComponentType::Photo),
                                                            QStringLiteral("jpg"));
        unsent.photoBytes = MediaFiles::jpegWithExif();
        writeFile(unsent.photo, unsent.photoBytes);
        AttachmentItem row;
        row.fileUrl = unsent.photo;
        row.type = ComponentType(ComponentType::Photo);
        row.executionId = executionId;
        row.componentId = 16;
        REQUIRE_WRITTEN(f->storage.addFileAttachment(row) > 0);
        REQUIRE_WRITTEN(f->storage.addSignRequest(
            SignRequestDbItem(700 + executionId, QStringLiteral("signed"), executionId, 11, 1, 101, 0)));
        REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(executionId, true));
        f->dailyTrackInteractor.addTrackPoint(GeoStamp(QDateTime::currentDateTime(), 55.5, 37.5, 5, 0));
        return unsent;
    }

    /** Nothing of the execution is in sight of the account signed in: lists, rows, files, queue. */
    void verifyNothingOf(const Unsent &unsent)
    {
        f->taskListModel.update();
        for (int row = 0; row < f->taskListModel.rowCount(); ++row)
            QVERIFY(f->taskListModel.data(f->taskListModel.index(row, 0), BaseTaskListModel::ExecutionIdRole).toInt() != unsent.executionId);
        QVERIFY(f->tasks.getTasksByExecutionId(unsent.executionId).isEmpty());
        QVERIFY(f->storage.getFileAttachments(unsent.executionId).isEmpty());
        for (const char *table : {"executiondata", "answeredcomponentdata", "fileattachmentdata", "signrequests"})
            QCOMPARE(rowsOf(QLatin1String(table), unsent.executionId), 0);
        QVERIFY(!readyExecutions(f->progressInteractor).contains(unsent.executionId));
        QVERIFY(!QFileInfo::exists(unsent.photo));
        QVERIFY(!QFileInfo::exists(m_environment->data.filePath(QStringLiteral("media/%1").arg(unsent.executionId))));
    }

    /** Every row and file of the execution is back as it was left. */
    void verifyBack(const Unsent &unsent)
    {
        QCOMPARE(f->tasks.getTasksByExecutionId(unsent.executionId).size(), 1);
        const QList<AttachmentItem> files = f->storage.getFileAttachments(unsent.executionId);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().fileUrl, unsent.photo);
        QCOMPARE(bytesOf(unsent.photo), unsent.photoBytes);
        QCOMPARE(f->storage.getSignRequests(ComponentIdItem(11, 1, 0, 101, unsent.executionId)).size(), 1);
        QCOMPARE(readyExecutions(f->progressInteractor), QList<int>{unsent.executionId});
    }

    /** The answers bodies the server received for the execution, with the token each came under. */
    SentBodies answersSent(int executionId) const
    {
        SentBodies sent;
        for (const TestHttpServer::Request &request : f->server().requests(POST, answersPath(executionId)))
            sent.append({request.header("access-token"), request.body});
        return sent;
    }

    void acceptSending(int executionId)
    {
        f->server().setReply(POST, imagesPath(executionId), 200,
                             "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":12}");
        f->server().setReply(POST, answersPath(executionId), 200, accepted);
    }

    /** No send of the execution goes through until the test says so. */
    void refuseSending(int executionId)
    {
        f->server().setReply(POST, imagesPath(executionId), 503, R"({"message":"later"})");
        f->server().setReply(POST, answersPath(executionId), 503, R"({"message":"later"})");
    }

    /** The server refuses every send of the execution for good: the queue gives it up after its runs. */
    void refuseSendingForGood(int executionId)
    {
        f->server().setReply(POST, imagesPath(executionId), 410, R"({"message":"Задание закрыто"})");
        f->server().setReply(POST, answersPath(executionId), 410, R"({"message":"Задание закрыто"})");
    }

    /** A signs in, leaves execution 5 unsent (the server refuses it) and signs out. */
    Unsent leaveUnsentWorkOfA(const QList<int> &notifications = {})
    {
        refuseSending(5);
        signIn(1, "TOKEN-A", notifications);
        const Unsent ofA = storeUnsent(5, QStringLiteral("A"));
        signOut();
        return ofA;
    }

    bool hasShown(const QString &text) const { return f->shown.filter(text).size() > 0; }

    /** How the sign-out's text about one kept execution begins, whatever way it waits. */
    const QString kKeptOne = QStringLiteral("Не отправлено заданий: 1. Они сохранены на этом телефоне.");

    /** The sign-out's text about one kept execution among what was shown; empty when none was. */
    QString keptText(const QStringList &shown) const
    {
        const QStringList told = shown.filter(kKeptOne);
        return told.isEmpty() ? QString() : told.first().mid(told.first().indexOf(kKeptOne));
    }

    /** Where a kill left another inspector's sign-in: stored, with its switch recorded in the phase given. */
    void storeSwitchCutShort(AccountSwitch::Phase phase)
    {
        AgentData second;
        second.id = 2;
        second.email = QStringLiteral("user2@example.org");
        second.accountType = QStringLiteral("inspector");
        AccountSwitch record;
        record.phase = phase;
        record.from = *f->settings()->agent();
        record.fromKey = QStringLiteral("1");
        record.toKey = QStringLiteral("2");
        REQUIRE_WRITTEN(f->settings()->setAccountSwitch(record));
        REQUIRE_WRITTEN(f->settings()->setAgent(second));
        REQUIRE_WRITTEN(f->settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("CTOKEN-B"), QStringLiteral("TOKEN-B"), QStringLiteral("uTOKEN-B"))));
    }

    /** The program starts again as it starts: the database opened, new view models, the main page's start-up. */
    /**
     * A start as the program makes it; with the network first, the connection manager's first answer starts
     * the queue before the main page has loaded.
     */
    bool startAgain(bool networkFirst = false)
    {
        DatabaseManager::openDatabase();
        f->replyProfile();
        f->build();
        QObject::connect(f->loginModel.get(), &LoginViewModel::loggedIn, &f->progressViewModel,
                         &TaskProgressViewModel::restartBackgroundSending, Qt::QueuedConnection);
        if (networkFirst) {
            emit f->progressViewModel.restartBackgroundSending();
            QCoreApplication::processEvents();
        }
        return invoke(f->loginModel.get(), "trySkipLogin").toBool();
    }

    /** The requests about the execution the server received under the token. */
    int requestsOf(int executionId, const QByteArray &token) const
    {
        int count = 0;
        for (const TestHttpServer::Request &request : f->server().requests()) {
            if (request.path.contains(QStringLiteral("/executions/%1/").arg(executionId))
                && request.header("access-token") == token)
                ++count;
        }
        return count;
    }

    /** The photos of an execution that reached the server under this token, held or answered. */
    int photosOf(int executionId, const QByteArray &token) const
    {
        int count = 0;
        for (const TestHttpServer::Request &request : f->server().requests(POST, imagesPath(executionId)))
            count += request.header("access-token") == token ? 1 : 0;
        return count;
    }

    QString dataFile(const QString &relative) const { return m_environment->data.filePath(relative); }

    QString settingsFolder() const { return QFileInfo(f->settings()->userFilePath()).absolutePath(); }

    /** What a kill at this moment leaves on the disk: the data folder and the settings folder as they are. */
    bool keepLeftovers(const QString &into) const
    {
        return copyFolderTree(m_environment->data.dataPath(), QDir(into).filePath(QStringLiteral("data")))
               && copyFolderTree(settingsFolder(), QDir(into).filePath(QStringLiteral("settings")));
    }

    /** The disk as the kill left it, for the next start. */
    bool putLeftoversBack(const QString &from) const
    {
        if (!QDir(m_environment->data.dataPath()).removeRecursively())
            return false;
        const QDir settings(settingsFolder());
        for (const QString &name : settings.entryList(QDir::Files | QDir::Hidden)) {
            if (!QFile::remove(settings.filePath(name)))
                return false;
        }
        if (!copyFolderTree(QDir(from).filePath(QStringLiteral("data")), m_environment->data.dataPath())
            || !copyFolderTree(QDir(from).filePath(QStringLiteral("settings")), settingsFolder()))
            return false;
        // Files read before are read again, whatever their size: the settings' cache goes by the time too.
        const QDateTime later = QDateTime::currentDateTime().addSecs(60);
        for (const QString &name : settings.entryList(QDir::Files | QDir::Hidden)) {
            QFile file(settings.filePath(name));
            if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(later, QFileDevice::FileModificationTime))
                return false;
        }
        return true;
    }

    /** Inspector A signs in, and the phone holds execution 5 with this kind of work, written by that release. */
    void workOfAnOlderRelease(int release, const QString &kind)
    {
        prepare();
        refuseSending(5);
        signIn(1, "TOKEN-A");
        // A sign-in on a fresh phone makes its database anew: the older release's is made after it.
        openAsRelease(release);
        storeOlderWork(kind);
        QCOMPARE(MigrationManager::currentVersion(), release);
    }

    /**
     * Execution 5, given back to inspector A: marked ready, it goes out under A's sign-in and stops being counted;
     * not marked, it waits for the inspector's Send, still counted, and nothing goes out.
     */
    void verifyGivenBackWork(bool ready)
    {
        if (ready) {
            TRY_COMPARE(answersSent(5).size(), 1);
            QCOMPARE(answersSent(5).first().first, QByteArray("TOKEN-A"));
            TRY_VERIFY(f->progressInteractor.getStoredExecutions().isEmpty());
            QCOMPARE(AccountDataShelf::unsentWork().executions, 0);
        } else {
            QCOMPARE(AccountDataShelf::unsentWork().executions, 1);
            QTest::qWait(100);
            QVERIFY(answersSent(5).isEmpty());
        }
    }

    /**
     * Account 1 signs out (told of its unsent work when kept), account 2 signs in and finds nothing of
     * execution 5, then account 1 signs in again and gets it back when it was kept.
     */
    void passAccountsOver(bool kept)
    {
        f->shown.clear();
        signOut();
        QCOMPARE(f->shown.filter(QStringLiteral("warning: ")),
                 kept ? QStringList{QStringLiteral("warning: ") + keptText(f->shown)} : QStringList());

        signIn(2, "TOKEN-B");
        QCOMPARE(AccountDataShelf::holds(AccountDataShelf::accountKey(1, QString())), kept);
        QVERIFY(f->tasks.getTasksByExecutionId(5).isEmpty());
        QCOMPARE(rowsOf(QStringLiteral("executiondata"), 5), 0);
        signOut();

        acceptSending(5);
        signIn(1, "TOKEN-A");
        QCOMPARE(f->tasks.getTasksByExecutionId(5).size(), kept ? 1 : 0);
    }

    /** No notification of the account is stored or listed. */
    void verifyNoNotification(int id)
    {
        for (const NotificationItem &item : f->notificationStore.getNotifications())
            QVERIFY(item.id != id);
        for (int row = 0; row < f->notificationsModel.rowCount(); ++row)
            QVERIFY(f->notificationsModel.data(f->notificationsModel.index(row, 0), NotificationsModel::NotificationIdRole).toInt() != id);
    }

    /** Execution 5 received and opened as its page opens it, with a component of each kind of work. */
    void storeOpened()
    {
        using ExecutionFixture::component;
        ReserveData content = ExecutionFixture::twoChains(5);
        content.components << component(13, ComponentType::ListMultipleChoice, 1, 101, 3, 5)
                           << component(14, ComponentType::Polygon, 1, 101, 4, 5)
                           << component(15, ComponentType::Track, 1, 101, 5, 5)
                           << component(16, ComponentType::Photo, 1, 101, 6, 5)
                           << component(17, ComponentType::ChainManager, 1, 101, 7, 5);
        REQUIRE_WRITTEN(f->storage.saveReserveData(content));
        TaskItem task;
        task.executionId = 5;
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.type = QStringLiteral("my");
        task.name = QStringLiteral("task of A");
        REQUIRE_WRITTEN(f->tasks.saveTask(task));
        buildAnsweredChains(5);
    }

    /** The work of the kind on execution 5, written as its component's page writes it. */
    void storeWork(const QString &kind)
    {
        const auto key = [](int componentId) { return ComponentIdItem(componentId, 1, 0, 101, 5); };
        if (kind == QLatin1String("a text answer")) {
            REQUIRE_WRITTEN(f->storage.saveAnswer(key(11), QSharedPointer<StringAnswer>::create(
                                                                QStringLiteral("answer of A"), ValidationItem())));
        } else if (kind == QLatin1String("a choice")) {
            REQUIRE_WRITTEN(f->storage.saveAnswer(
                key(13), QSharedPointer<MultiChoiceAnswer>::create(QVariantList{3, 4}, QList<EntityValueData>())));
        } else if (kind == QLatin1String("a plot outline")) {
            const QList<AnsweredGeoPointItem> points = {AnsweredGeoPointItem(0, key(14), 55.5, 37.5, 0, 1, 2),
                                                        AnsweredGeoPointItem(0, key(14), 55.6, 37.6, 1, 1, 2),
                                                        AnsweredGeoPointItem(0, key(14), 55.7, 37.5, 2, 1, 2)};
            REQUIRE_WRITTEN(f->storage.saveAnswer(key(14), QSharedPointer<PolygonAnswer>::create(points)));
        } else if (kind == QLatin1String("a recorded route")) {
            REQUIRE_WRITTEN(f->storage.saveAnsweredTrackPoints(key(15), {{55.5, 37.5, 1000.0}, {55.6, 37.6, 2000.0}},
                                                               1.0f));
        } else if (kind == QLatin1String("a photo")) {
            const QString photo = f->paths.componentAttachmentFilePath(key(16), true, ComponentType(ComponentType::Photo),
                                                                       QStringLiteral("jpg"));
            writeFile(photo, MediaFiles::jpegWithExif());
            AttachmentItem row;
            row.fileUrl = photo;
            row.type = ComponentType(ComponentType::Photo);
            row.executionId = 5;
            row.componentId = 16;
            REQUIRE_WRITTEN(f->storage.addFileAttachment(row) > 0);
        } else if (kind == QLatin1String("a signed document")) {
            REQUIRE_WRITTEN(f->storage.addSignRequest(SignRequestDbItem(705, QStringLiteral("signed"), 5, 11, 1, 101, 0)));
        } else if (kind == QLatin1String("a chain a chain manager produced")) {
            REQUIRE_WRITTEN(f->storage.saveAnsweredChain(
                {AnsweredChainData(2, 1, 2, 5, QStringLiteral("produced"), QString(), QString(), 0, QString())},
                {AnsweredQuestionData(201, 2, 1, 5, QString(), QString(), false, 1, QString())}, {}));
        } else if (kind == QLatin1String("an answer cleared")) {
            REQUIRE_WRITTEN(f->storage.deleteAnsweredComponents(5, QString(), 1, 0));
        } else {
            QFAIL(qPrintable(kind + QStringLiteral(" is written nowhere")));
        }
    }

    /** The data folder as a release whose newest migration is the version leaves it: its schema, no rows. */
    void openAsRelease(int version)
    {
        QVERIFY(DatabaseManager::removeDatabase());
        DatabaseManager::openDatabaseAsRelease(version);
        QCOMPARE(MigrationManager::currentVersion(), version);
    }

    /** The work of the kind, as the older release wrote it from its pages; "received" only receives it. */
    void storeOlderWork(const QString &kind)
    {
        if (kind == QLatin1String("received, never opened")) {
            using ExecutionFixture::component;
            ReserveData content = ExecutionFixture::twoChains(5);
            content.components << component(14, ComponentType::Polygon, 1, 101, 4, 5);
            REQUIRE_WRITTEN(f->storage.saveReserveData(content));
            TaskItem task;
            task.executionId = 5;
            task.taskSource = QStringLiteral("OUR_TASKS");
            task.type = QStringLiteral("my");
            REQUIRE_WRITTEN(f->tasks.saveTask(task));
            return;
        }
        storeOpened();
        if (kind == QLatin1String("a chain removed")) {
            storeWork(QStringLiteral("a chain a chain manager produced"));
            ProducedChainItem produced;
            produced.chainId = 2;
            produced.answeredPosition = 1;
            produced.executionId = 5;
            REQUIRE_WRITTEN(f->storage.removeProducedChain(ComponentIdItem(17, 1, 0, 101, 5), produced));
            return;
        }
        storeWork(kind);
    }

    /**
     * The ninth migration as it landed, at a start of that release a day before the update: what its reading of
     * the rows did not count as unsent is taken.
     */
    void grantAsTheLandedNinthDid()
    {
        QVERIFY(DatabaseFixture::exec(QStringLiteral(
            "INSERT OR REPLACE INTO takenrevision (executionId, revision) SELECT executionId, revision "
            "FROM executionrevision WHERE executionId NOT IN ("
            "SELECT id FROM executiondata WHERE isReadyToSend = 1"
            " UNION SELECT executionId FROM fileattachmentdata WHERE executionId IS NOT NULL"
            "  AND COALESCE(uploaded, 0) = 0"
            " UNION SELECT executionId FROM answeredcomponentdata WHERE executionId IS NOT NULL"
            "  AND (numericAnswer IS NOT NULL OR stringAnswer IS NOT NULL OR length(listAnswer) > 4"
            "   OR (latitude IS NOT NULL AND longitude IS NOT NULL))"
            "  AND executionId NOT IN (SELECT executionId FROM taskdbitem WHERE executionId IS NOT NULL"
            "   GROUP BY executionId HAVING SUM(COALESCE(type, '') <> 'executed') = 0)"
            " UNION SELECT executionId FROM signrequests WHERE executionId IS NOT NULL)")));
        startedADayAgo();
    }

    /** Every migration recorded so far ran at a start a day before this one. */
    void startedADayAgo()
    {
        QVERIFY(DatabaseFixture::exec(QStringLiteral("UPDATE DbVersion SET inserted_at = inserted_at - 86400000")));
    }

    /** One tick of the queue's retry timer, and its run to the end. */
    void tickQueue()
    {
        QTimer *retry = f->progressViewModel.findChild<QTimer *>(QStringLiteral("retryTimer"));
        QVERIFY(retry);
        QSignalSpy hidden(&f->progressViewModel, &TaskProgressViewModel::hideBackgroundSendNotify);
        QVERIFY(QMetaObject::invokeMethod(retry, "timeout"));
        TRY_VERIFY(hidden.count() > 0);
    }

    /** The task list page's refresh: the server's lists, the completed one listing execution 5 (or this). */
    void refreshTaskLists(const QByteArray &completed = executionFiveListed)
    {
        f->replyFilters(filterSetReply());
        // The server no longer lists the task among the inspector's own, and lists it as completed.
        TestHttpServer::Reply none;
        none.body = R"({"executions_available":[],"executions_assigned":[]})";
        f->server().setNextReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/executions"), none);
        f->replyTasks(completed);
        const int asked = f->completedTaskRequests();
        invoke(&f->taskListModel, "refreshTasks");
        TRY_VERIFY(f->completedTaskRequests() > asked);
        TRY_COMPARE(f->shown.count(QStringLiteral("busy")), f->shown.count(QStringLiteral("idle")));
    }

    /** The execution ids the task list page shows on its own tab. */
    QList<int> listedAsOwn()
    {
        invoke(&f->taskListModel, "setActiveTaskType", {int(BaseTaskListModel::MyTasks)});
        invoke(&f->taskListModel, "update");
        QList<int> ids;
        for (int row = 0; row < f->taskListModel.rowCount(); ++row)
            ids << f->taskListModel.data(f->taskListModel.index(row, 0), BaseTaskListModel::ExecutionIdRole).toInt();
        return ids;
    }

private slots:
    void anotherInspectorSeesNothingOfTheUnsentWorkAndItsOwnerSendsItLater_data()
    {
        QTest::addColumn<bool>("secondLeavesWork");
        QTest::newRow("the second inspector sends everything") << false;
        QTest::newRow("the second inspector's own unsent work is set aside in turn") << true;
    }

    void anotherInspectorSeesNothingOfTheUnsentWorkAndItsOwnerSendsItLater()
    {
        QFETCH(bool, secondLeavesWork);
        prepare();
        refuseSending(6);
        const Unsent ofA = leaveUnsentWorkOfA({41});
        QVERIFY2(hasShown(QStringLiteral("warning: ") + kKeptOne),
                 qPrintable(f->shown.join('\n')));

        signIn(2, "TOKEN-B");
        verifyNothingOf(ofA);
        f->taskListModel.update();
        QCOMPARE(f->taskListModel.rowCount(), 0);
        QVERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());
        QCOMPARE(f->notificationsModel.rowCount(), 0);
        QVERIFY(f->notificationStore.getNotifications().isEmpty());
        QVERIFY(answersSent(5).isEmpty());

        Unsent ofB;
        if (secondLeavesWork)
            ofB = storeUnsent(6, QStringLiteral("B"));
        f->shown.clear();
        signOut();
        QCOMPARE(hasShown(kKeptOne), secondLeavesWork);

        acceptSending(5);
        signIn(1, "TOKEN-A", {41});
        if (secondLeavesWork)
            verifyNothingOf(ofB);
        // What A's queue sent is A's execution, once, under A's sign-in, with A's answer.
        TRY_COMPARE(answersSent(5).size(), 1);
        QCOMPARE(answersSent(5).first().first, QByteArray("TOKEN-A"));
        QVERIFY(answersSent(5).first().second.contains(ofA.answer.toUtf8()));
        const QList<TestHttpServer::Request> photos = f->server().requests(POST, imagesPath(5));
        QCOMPARE(photos.size(), 1);
        QCOMPARE(photos.first().header("access-token"), QByteArray("TOKEN-A"));
        TRY_VERIFY(f->progressInteractor.getStoredExecutions().isEmpty());
        QCOMPARE(f->tasks.getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
        QCOMPARE(f->storage.getFileAttachments(5).size(), 1);
        QVERIFY(answersSent(6).isEmpty());
        QTest::qWait(200);
        QCOMPARE(answersSent(5).size(), 1);

        if (!secondLeavesWork)
            return;
        // B comes back to her own work, which goes out under her sign-in.
        acceptSending(6);
        signOut();
        signIn(2, "TOKEN-B");
        TRY_COMPARE(answersSent(6).size(), 1);
        QCOMPARE(answersSent(6).first().first, QByteArray("TOKEN-B"));
        QVERIFY(answersSent(6).first().second.contains(ofB.answer.toUtf8()));
        QVERIFY(f->tasks.getTasksByExecutionId(5).isEmpty());
        QCOMPARE(answersSent(5).size(), 1);
    }

    void theOwnersDataComesBackWholeBeforeAnythingIsSent()
    {
        prepare();
        // The server takes no track point: A's point is left unsent, to come back with the rest.
        f->server().setReply(POST, dailyTrackPath, 503, R"({"message":"later"})");
        const Unsent ofA = leaveUnsentWorkOfA();
        signIn(2, "TOKEN-B");
        QVERIFY(AccountDataShelf::holds(AccountDataShelf::accountKey(1, QString())));
        signOut();
        // The queue is held back so that what came back can be seen before it goes.
        f->server().setReply(POST, imagesPath(5), 503, R"({"message":"later"})");
        signIn(1, "TOKEN-A");
        verifyBack(ofA);
        QCOMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 1);
        QVERIFY(!AccountDataShelf::holds(AccountDataShelf::accountKey(1, QString())));
    }

    /**
     * Each kind of work, left with or without the ready mark: the sign-out tells it, another inspector's
     * sign-in sets it aside, and its owner's next sign-in gives it back, to be sent once when it was marked.
     * Received and opened only, nothing is told nor kept.
     */
    void everyKindOfWorkIsToldAtSignOutAndSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ready");
        for (const KindOfWork &kind : kindsOfWork) {
            QTest::newRow(qPrintable(kind.name + QStringLiteral(", not marked ready"))) << kind.name << false;
            QTest::newRow(qPrintable(kind.name + QStringLiteral(", marked ready"))) << kind.name << true;
        }
        QTest::newRow("received and opened only") << QString() << false;
    }

    void everyKindOfWorkIsToldAtSignOutAndSetAside()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ready);
        const bool worked = !kind.isEmpty();
        prepare();
        refuseSending(5);
        signIn(1, "TOKEN-A");
        storeOpened();
        if (worked)
            storeWork(kind);
        if (ready)
            REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(5, true));
        QCOMPARE(AccountDataShelf::unsentWork().executions, worked ? 1 : 0);
        passAccountsOver(worked);
        if (QTest::currentTestFailed())
            return;
        if (!worked)
            return;
        for (const QString &table : std::find_if(kindsOfWork.cbegin(), kindsOfWork.cend(),
                                                 [&kind](const KindOfWork &each) { return each.name == kind; })
                                        ->tables) {
            if (kind != QLatin1String("an answer cleared"))
                QVERIFY2(rowsOf(table, 5) > 0, qPrintable(table));
        }
        verifyGivenBackWork(ready);
    }

    /** Each table the inspector's work is written to has a kind of work above that writes to it. */
    void everyTableOfWorkHasAKindOfWork()
    {
        QSqlQuery triggers;
        QVERIFY(triggers.exec(QStringLiteral("SELECT DISTINCT tbl_name FROM sqlite_master WHERE type = 'trigger' "
                                             "AND sql LIKE '%revision = revision + 1%'")));
        QStringList revised;
        while (triggers.next())
            revised << triggers.value(0).toString();
        QVERIFY(!revised.isEmpty());
        for (const QString &table : revised) {
            const bool covered = std::any_of(kindsOfWork.cbegin(), kindsOfWork.cend(),
                                             [&table](const KindOfWork &kind) { return kind.tables.contains(table); });
            QVERIFY2(covered, qPrintable(table + QStringLiteral(" has no kind of work")));
        }
    }

    /**
     * The first start after an update, on a data folder an older release wrote: one before revisions were
     * kept (7), one before the revision the server holds was (8), and one the ninth migration read as the
     * landed code read it, taking for sent whatever its reading of the rows did not count. Every kind of
     * work is counted, told at the sign-out, set aside at another inspector's sign-in and given back; marked
     * ready, it is sent then and, accepted, counts no more. Received and never opened counts as nothing.
     */
    void theUpdateCountsWorkItCannotTellAsUnsent_data()
    {
        QTest::addColumn<int>("release");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("executed");
        QTest::addColumn<bool>("counted");
        for (const int release : {7, 8}) {
            const QString of = QStringLiteral(" (release %1)").arg(release);
            for (const KindOfWork &kind : kindsOfWork)
                QTest::newRow(qPrintable(kind.name + of)) << release << kind.name << false << false << true;
            QTest::newRow(qPrintable(QStringLiteral("a chain removed") + of))
                << release << QStringLiteral("a chain removed") << false << false << true;
            QTest::newRow(qPrintable(QStringLiteral("a text answer, marked ready, accepted after the update") + of))
                << release << QStringLiteral("a text answer") << true << false << true;
            QTest::newRow(qPrintable(QStringLiteral("received, never opened") + of))
                << release << QStringLiteral("received, never opened") << false << false << false;
        }
        // What the ninth migration granted as the landed code ran it: its reading passed over points, answers
        // cleared, and the answers of tasks that release had moved among the executed.
        QTest::newRow("a plot outline taken for sent (release 9)")
            << 9 << QStringLiteral("a plot outline") << false << false << true;
        QTest::newRow("a recorded route taken for sent (release 9)")
            << 9 << QStringLiteral("a recorded route") << false << false << true;
        QTest::newRow("an answer cleared taken for sent (release 9)")
            << 9 << QStringLiteral("an answer cleared") << false << false << true;
        QTest::newRow("a chain removed taken for sent (release 9)")
            << 9 << QStringLiteral("a chain removed") << false << false << true;
        QTest::newRow("a text answer of a task moved among the executed (release 9)")
            << 9 << QStringLiteral("a text answer") << false << true << true;
        QTest::newRow("a choice of a task moved among the executed (release 9)")
            << 9 << QStringLiteral("a choice") << false << true << true;
        QTest::newRow("received, never opened (release 9)")
            << 9 << QStringLiteral("received, never opened") << false << false << false;
    }

    void theUpdateCountsWorkItCannotTellAsUnsent()
    {
        QFETCH(int, release);
        QFETCH(QString, kind);
        QFETCH(bool, ready);
        QFETCH(bool, executed);
        QFETCH(bool, counted);
        workOfAnOlderRelease(release, kind);
        if (QTest::currentTestFailed())
            return;
        if (ready)
            REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(5, true));
        if (executed) {
            // That release moved the task among the executed whether the server had its answers or not.
            QVERIFY(DatabaseFixture::exec(QStringLiteral("UPDATE taskdbitem SET type = 'executed' WHERE executionId = 5")));
        }
        if (release == 9)
            grantAsTheLandedNinthDid();

        // The update: the program starts on the same folder with every migration.
        QVERIFY(startAgain());
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        QCOMPARE(AccountDataShelf::unsentWork().executions, counted ? 1 : 0);
        passAccountsOver(counted);
        if (QTest::currentTestFailed())
            return;
        if (!counted)
            return;
        verifyGivenBackWork(ready);
    }

    /** Set aside by the older release itself and given back after the update: still counted. */
    void workSetAsideBeforeTheUpdateComesBackCounted_data()
    {
        QTest::addColumn<int>("release");
        QTest::addColumn<QString>("kind");
        for (const int release : {7, 8}) {
            for (const char *kind : {"a plot outline", "a recorded route", "a text answer"})
                QTest::newRow(qPrintable(QStringLiteral("%1 (release %2)").arg(QLatin1String(kind)).arg(release)))
                    << release << QString::fromLatin1(kind);
        }
    }

    void workSetAsideBeforeTheUpdateComesBackCounted()
    {
        QFETCH(int, release);
        QFETCH(QString, kind);
        workOfAnOlderRelease(release, kind);
        if (QTest::currentTestFailed())
            return;
        signOut();
        // The older release set it aside whole, ready mark or not: its count is what it was.
        signIn(2, "TOKEN-B");
        QVERIFY(AccountDataShelf::keepsDatabase(AccountDataShelf::accountKey(1, QString())));
        signOut();

        // Signed out, the start stays on the sign-in page.
        QVERIFY(!startAgain());
        signIn(1, "TOKEN-A");
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        QCOMPARE(f->tasks.getTasksByExecutionId(5).size(), 1);
        QCOMPARE(AccountDataShelf::unsentWork().executions, 1);
        f->shown.clear();
        signOut();
        QCOMPARE(f->shown.filter(QStringLiteral("warning: ")),
                 QStringList{QStringLiteral("warning: ") + keptText(f->shown)});
    }

    /**
     * On a phone whose ninth migration is the one of now (it ran in the same start as the tenth), what an
     * accepted reply acknowledged before the update stays sent: only the landed ninth's grants are taken back.
     */
    void theUpdateKeepsWhatAnAcceptedReplyAcknowledged()
    {
        prepare();
        refuseSending(5);
        signIn(1, "TOKEN-A");
        openAsRelease(10);
        storeOlderWork(QStringLiteral("a text answer"));
        // The acknowledgement as release 10 wrote it: its schema has no table of refusals yet.
        QVERIFY(DatabaseFixture::exec(QStringLiteral("INSERT OR REPLACE INTO takenrevision (executionId, revision) "
                                                     "SELECT executionId, revision FROM executionrevision "
                                                     "WHERE executionId = 5")));
        QVERIFY(DatabaseFixture::exec(QStringLiteral("UPDATE taskdbitem SET type = 'executed' WHERE executionId = 5")));
        QCOMPARE(AccountDataShelf::unsentWork().executions, 0);

        QVERIFY(startAgain());
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        QCOMPARE(AccountDataShelf::unsentWork().executions, 0);
    }

    /** The tenth migration run again on a database it brought up changes nothing of what is counted. */
    void theUpdateRunAgainCountsTheSame()
    {
        prepare();
        refuseSending(5);
        signIn(1, "TOKEN-A");
        openAsRelease(8);
        storeOlderWork(QStringLiteral("a plot outline"));
        QVERIFY(startAgain());
        const boost::optional<QSet<int>> once = UnsentExecutions::executionIds();
        QVERIFY(once);
        QCOMPARE(*once, QSet<int>{5});
        // The tenth by name: the newest is another since, and one that adds a column cannot run twice.
        QString error;
        QVERIFY2(MigrationManager::up(&error, Migration_EveryExecutionRevised()), qPrintable(error));
        QCOMPARE(UnsentExecutions::executionIds(), once);
    }

    /**
     * Work an older release left, counted unsent after the update because the program cannot tell whether the
     * server has it, ends when the server's completed list names that very execution: the page lists the task
     * among the completed, says nothing, the sign-out keeps nothing, and nothing is sent. What this release wrote
     * since the update, what a release that already kept revisions wrote, a ready mark, and a listing of another
     * execution or of another task under that number end nothing; the refresh then tells so once, however often
     * the list is refreshed.
     */
    void theServersListingEndsWhatTheUpdateCouldNotTell_data()
    {
        QTest::addColumn<int>("release");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("since");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("ends");
        const QString nothing = QStringLiteral("nothing");
        const QString very = QStringLiteral("the very execution");
        for (const int release : {7, 8, 9}) {
            const QString of = QStringLiteral(" (release %1)").arg(release);
            for (const char *kind : {"a text answer", "a plot outline", "a photo uploaded", "a chain removed"})
                QTest::newRow(qPrintable(QLatin1String(kind) + of)) << release << QString::fromLatin1(kind) << nothing
                                                                    << very << true;
        }
        QTest::newRow("a text answer, the task opened again since (release 8)")
            << 8 << QStringLiteral("a text answer") << QStringLiteral("opened") << very << true;
        QTest::newRow("a text answer, answered again since (release 8)")
            << 8 << QStringLiteral("a text answer") << QStringLiteral("answered") << very << false;
        QTest::newRow("a plot outline, a photo added since (release 8)")
            << 8 << QStringLiteral("a plot outline") << QStringLiteral("a photo") << very << false;
        QTest::newRow("a text answer marked ready by that release (release 8)")
            << 8 << QStringLiteral("a text answer") << QStringLiteral("marked ready") << very << false;
        QTest::newRow("a text answer, another execution listed (release 8)")
            << 8 << QStringLiteral("a text answer") << nothing << QStringLiteral("another execution") << false;
        QTest::newRow("a text answer, another task listed under its number (release 8)")
            << 8 << QStringLiteral("a text answer") << nothing << QStringLiteral("another task") << false;
        QTest::newRow("a text answer written after an update a day ago (release 10)")
            << 10 << QStringLiteral("a text answer") << nothing << very << false;
        QTest::newRow("a text answer written after an update, the clock set back a day since (release 10)")
            << 10 << QStringLiteral("a text answer") << QStringLiteral("clock set back") << very << false;
    }

    void theServersListingEndsWhatTheUpdateCouldNotTell()
    {
        QFETCH(int, release);
        QFETCH(QString, kind);
        QFETCH(QString, since);
        QFETCH(QString, listed);
        QFETCH(bool, ends);
        const bool uploaded = kind == QLatin1String("a photo uploaded");
        workOfAnOlderRelease(release, uploaded ? QStringLiteral("a photo") : kind);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(DatabaseFixture::exec(QStringLiteral("UPDATE executiondata SET issueTaskId = 40 WHERE id = 5")));
        if (uploaded)
            QVERIFY(DatabaseFixture::exec(QStringLiteral("UPDATE fileattachmentdata SET uploaded = 1 WHERE executionId = 5")));
        if (since == QLatin1String("marked ready"))
            REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(5, true));
        if (release == 9)
            grantAsTheLandedNinthDid();
        if (release == 10 && since == QLatin1String("clock set back"))
            QVERIFY(DatabaseFixture::exec(QStringLiteral("UPDATE DbVersion SET inserted_at = inserted_at + 86400000")));
        else if (release == 10)
            startedADayAgo();

        QVERIFY(startAgain());
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        QCOMPARE(AccountDataShelf::unsentWork().executions, 1);
        if (since == QLatin1String("opened"))
            buildAnsweredChains(5);
        else if (since == QLatin1String("answered"))
            storeWork(QStringLiteral("a text answer"));
        else if (since == QLatin1String("a photo"))
            storeWork(QStringLiteral("a photo"));
        if (since != QLatin1String("marked ready"))
            REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(5, false));
        QCOMPARE(AccountDataShelf::unsentWork().executions, 1);

        const int executionListed = listed == QLatin1String("another execution") ? 6 : 5;
        const int taskListed = listed == QLatin1String("another task") ? 41 : 40;
        const QByteArray completed = QStringLiteral(R"({"executions_assigned":[{"coord":[56.0,38.0],"tasks":[)"
                                                    R"({"execution_id":%1,"issue_task_id":%2}]}]})")
                                         .arg(executionListed)
                                         .arg(taskListed)
                                         .toUtf8();
        f->shown.clear();
        refreshTaskLists(completed);
        refreshTaskLists(completed);
        const QString told = QStringLiteral("warning: ") + kClosedFive;
        QCOMPARE(f->shown.count(told), !ends && executionListed == 5 ? 1 : 0);
        QCOMPARE(f->tasks.getTasksByExecutionId(5).first().type,
                 ends ? QStringLiteral("executed") : QStringLiteral("my"));
        QCOMPARE(AccountDataShelf::unsentWork().executions, ends ? 0 : 1);
        QCOMPARE(UnsentWorkGate::mayClose(5), ends);
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting,
                 ends ? UnsentExecutions::Waiting::Nothing
                      : since == QLatin1String("marked ready") ? UnsentExecutions::Waiting::ForNetwork
                                                               : UnsentExecutions::Waiting::ForSend);
        // A ready mark goes out when the server takes it (the queue tried it at the start); the listing spared it
        // nothing.
        if (since == QLatin1String("marked ready")) {
            const int tried = answersSent(5).size();
            acceptSending(5);
            tickQueue();
            QCOMPARE(answersSent(5).size(), tried + 1);
            QCOMPARE(AccountDataShelf::unsentWork().executions, 0);
            return;
        }
        // The server was told nothing of it: the listing is its own word.
        QVERIFY(answersSent(5).isEmpty());
        f->shown.clear();
        signOut();
        QCOMPARE(hasShown(kKeptOne), !ends);
    }

    /**
     * The server lists a task as completed while its answers are on the phone only (closed by someone else,
     * or given up by the queue): opening the completed tab leaves it where the inspector works on it, says
     * so, and the work stays counted and kept at another inspector's sign-in.
     */
    void aTaskCompletedOnTheServerKeepsItsUnsentAnswers_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("unsent");
        QTest::newRow("answered, not marked ready") << QStringLiteral("answered") << true;
        QTest::newRow("marked ready") << QStringLiteral("ready") << true;
        QTest::newRow("given up by the queue") << QStringLiteral("given up") << true;
        QTest::newRow("sent and accepted") << QStringLiteral("accepted") << false;
    }

    void aTaskCompletedOnTheServerKeepsItsUnsentAnswers()
    {
        QFETCH(QString, left);
        QFETCH(bool, unsent);
        prepare();
        refuseSending(5);
        signIn(1, "TOKEN-A");
        storeUnsent(5, QStringLiteral("A"));
        if (left == QLatin1String("answered"))
            REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(5, false));
        if (left == QLatin1String("given up") || left == QLatin1String("accepted")) {
            // Only a refusal is given up: a 503 keeps the ready mark.
            if (left == QLatin1String("accepted"))
                acceptSending(5);
            else
                refuseSendingForGood(5);
            for (int tick = 1; tick <= 3 && !readyExecutions(f->progressInteractor).isEmpty(); ++tick)
                tickQueue();
            QVERIFY(readyExecutions(f->progressInteractor).isEmpty());
        }
        QCOMPARE(AccountDataShelf::unsentWork().executions, unsent ? 1 : 0);
        f->shown.clear();

        refreshTaskLists();
        const QString told = QStringLiteral("warning: ") + kClosedFive;
        QCOMPARE(f->shown.count(told), unsent ? 1 : 0);
        QCOMPARE(f->tasks.getTasksByExecutionId(5).first().type,
                 unsent ? QStringLiteral("my") : QStringLiteral("executed"));
        QCOMPARE(f->tasks.getTasksByStatuses({QStringLiteral("executed")}).isEmpty(), unsent);
        // The own tab lists its executed tasks too: the task is found where it was left either way.
        QCOMPARE(listedAsOwn(), QList<int>{5});
        QCOMPARE(AccountDataShelf::unsentWork().executions, unsent ? 1 : 0);
        QCOMPARE(readyExecutions(f->progressInteractor), left == QLatin1String("ready") ? QList<int>{5} : QList<int>());

        f->shown.clear();
        signOut();
        QCOMPARE(hasShown(kKeptOne), unsent);
        signIn(2, "TOKEN-B");
        // The daily-track point is kept either way: only the unsent answers are asked about here.
        if (unsent)
            QVERIFY(AccountDataShelf::holds(AccountDataShelf::accountKey(1, QString())));
        QVERIFY(f->tasks.getTasksByExecutionId(5).isEmpty());
        if (!unsent)
            return;
        signOut();
        signIn(1, "TOKEN-A");
        QCOMPARE(f->tasks.getTasksByExecutionId(5).size(), 1);
        QCOMPARE(AccountDataShelf::unsentWork().executions, 1);
    }

    void withNothingUnsentTheDataIsRemovedAsBefore()
    {
        prepare();
        signIn(1, "TOKEN-A");
        // Sent and accepted: the server has it all.
        REQUIRE_WRITTEN(f->storage.saveReserveData(ExecutionFixture::twoChains(5)));
        TaskItem task;
        task.executionId = 5;
        task.type = QStringLiteral("my");
        REQUIRE_WRITTEN(f->tasks.saveTask(task));
        buildAnsweredChains(5);
        REQUIRE_WRITTEN(f->storage.saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                              QSharedPointer<StringAnswer>::create(QStringLiteral("sent"), ValidationItem())));
        REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(5, true));
        acceptSending(5);
        tickQueue();
        QCOMPARE(answersSent(5).size(), 1);
        QCOMPARE(f->tasks.getTasksByExecutionId(5).first().type, QStringLiteral("executed"));
        const QString viewed = writeFile(m_environment->data.filePath(QStringLiteral("media/5/photo/downloads/1.jpg")), "jpeg");
        f->shown.clear();
        signOut();
        QCOMPARE(f->shown.filter(QStringLiteral("warning: ")), QStringList());

        signIn(2, "TOKEN-B");
        QVERIFY(QDir(AccountDataShelf::shelfPath()).isEmpty());
        QVERIFY(f->tasks.getTasksByExecutionId(5).isEmpty());
        QVERIFY(!QFileInfo::exists(viewed));
        signOut();
        signIn(1, "TOKEN-A");
        QVERIFY(f->tasks.getTasksByExecutionId(5).isEmpty());
        QCOMPARE(rowsOf(QStringLiteral("executiondata"), 5), 0);
    }

    /**
     * A sent task's photo whose row an older release left without the server's address: nothing of the task waits to
     * be sent, yet the phone cannot fetch the file again. Another inspector's sign-in sets it aside with its row, and
     * leaves nothing of it in sight; its owner's next sign-in finds it where it was, with its bytes.
     */
    void aFileTheServerCannotGiveAgainGoesAsideWithItsRow()
    {
        prepare();
        signIn(1, "TOKEN-A");
        ReserveData content = ExecutionFixture::twoChains(5);
        content.components.append(ExecutionFixture::component(16, ComponentType::Photo, 1, 101, 6, 5));
        REQUIRE_WRITTEN(f->storage.saveReserveData(content));
        TaskItem task;
        task.executionId = 5;
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.type = QStringLiteral("my");
        REQUIRE_WRITTEN(f->tasks.saveTask(task));
        buildAnsweredChains(5);
        REQUIRE_WRITTEN(f->storage.saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                              QSharedPointer<StringAnswer>::create(QStringLiteral("sent"), ValidationItem())));
        const QString photo = f->paths.componentAttachmentFilePath(ComponentIdItem(16, 1, 0, 101, 5), true,
                                                                   ComponentType(ComponentType::Photo), QStringLiteral("jpg"));
        const QByteArray bytes = MediaFiles::jpegWithExif();
        writeFile(photo, bytes);
        AttachmentItem row;
        row.fileUrl = photo;
        row.type = ComponentType(ComponentType::Photo);
        row.executionId = 5;
        row.componentId = 16;
        REQUIRE_WRITTEN(f->storage.addFileAttachment(row) > 0);
        REQUIRE_WRITTEN(f->storage.setExecutionReadyToSend(5, true));
        acceptSending(5);
        tickQueue();
        QCOMPARE(answersSent(5).size(), 1);
        // As an older release left it: the execution taken whole, the row without the address, the file in place.
        QVERIFY(UnsentExecutions::writeDerived(
            5, [] { return DatabaseFixture::exec(QStringLiteral("UPDATE fileattachmentdata SET serverUrl = NULL")); }));
        writeFile(photo, bytes);
        const AttachmentItem taken = f->storage.getFileAttachments(5).value(0);
        QVERIFY(taken.uploaded && taken.serverUrl.isEmpty());
        QVERIFY(!UnsentExecutions::holdsUnsent(5));
        signOut();

        signIn(2, "TOKEN-B");
        QVERIFY(f->tasks.getTasksByExecutionId(5).isEmpty());
        QVERIFY(!QFileInfo::exists(photo));
        QVERIFY(!QFileInfo::exists(m_environment->data.filePath(QStringLiteral("media/5"))));
        signOut();

        signIn(1, "TOKEN-A");
        QCOMPARE(f->storage.getFileAttachments(5).size(), 1);
        QCOMPARE(f->storage.getFileAttachments(5).first().fileUrl, photo);
        QCOMPARE(bytesOf(photo), bytes);
    }

    void workInFlightGoesAsideWithItsOwnersData_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("a camera's photo") << int(AudioRecordingEntry::Kind::Photo);
        QTest::newRow("a camera's video") << int(AudioRecordingEntry::Kind::Video);
        QTest::newRow("a violation's upload") << int(AudioRecordingEntry::Kind::ViolationFile);
        QTest::newRow("a recording") << int(AudioRecordingEntry::Kind::Audio);
    }

    /**
     * A's only work left is in flight (a shot, an upload or a recording the sign-in's end cut): B's sign-in sets A's
     * data aside with its file rather than removing it, B never finds the file, and A's next sign-in has it back.
     */
    void workInFlightGoesAsideWithItsOwnersData()
    {
        QFETCH(int, kind);
        prepare();
        signIn(1, "TOKEN-A");
        const QString file = writeFile(m_environment->data.filePath(QStringLiteral("media/5/work/in-flight.bin")),
                                       "A's shot");
        AudioRecordingEntry entry;
        entry.kind = AudioRecordingEntry::Kind(kind);
        entry.key = ComponentIdItem(31, 1, 0, 101, 5);
        entry.violationId = entry.kind == AudioRecordingEntry::Kind::ViolationFile ? QStringLiteral("v1") : QString();
        entry.filePath = file;
        entry.account = f->settings()->shelfKey();
        REQUIRE_WRITTEN(f->settings()->addAudioRecording(entry));
        signOut();

        signIn(2, "TOKEN-B");
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(AccountDataShelf::holds(QStringLiteral("1")));
        signOut();
        signIn(1, "TOKEN-A");
        QCOMPARE(bytesOf(file), QByteArray("A's shot"));
    }

    /**
     * The disk has no room for a copy of the database when another inspector signs in: nothing is deleted,
     * the sign-in goes no further and says why; with space again it goes through and keeps the work aside.
     */
    void aSetAsideWithoutSpaceDeletesNothing()
    {
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        QVERIFY(renewIn(disk.path()));
        prepare();
        const Unsent ofA = leaveUnsentWorkOfA();

        // Room left for the sign-in's own small files, none for a copy of the database.
        const QString spare = QDir(disk.path()).filePath(QStringLiteral("spare"));
        writeFile(spare, QByteArray(48 * 1024, 's'));
        QVERIFY(disk.fill());
        QVERIFY(QFile::remove(spare));
        f->shown.clear();
        f->pages.clear();
        f->server().setReply(POST, signInPath, 200, agentJson(2, QStringLiteral("inspector")),
                             {{"access-token", "TOKEN-B"}, {"client", "CB"}, {"uid", "uB"}});
        f->signingInId = 2;
        f->replyProfile();
        QSignalSpy refused(f->loginModel.get(), &LoginViewModel::errorLogin);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("user2@example.org"), QStringLiteral("p")});
        TRY_COMPARE(refused.count(), 1);
        // The inspector is told in words; the database's own reason stays in the log.
        const QString told = LoginViewModel::notSetAsideText(QStringLiteral("database or disk is full"));
        QCOMPARE(refused.first().first().toString(), told);
        QVERIFY2(hasShown(QStringLiteral("error: ") + told), qPrintable(f->shown.join('\n')));
        QVERIFY(!told.contains(QStringLiteral("disk is full")));
        QCOMPARE(f->pages.last(), QStringLiteral("push ") + PageNames::Login);
        QVERIFY(!f->settings()->hasAuthHeaders());
        QCOMPARE(f->settings()->agent()->id, 1);
        QVERIFY(f->server().requests(GET, profilePath).size() == 1);
        verifyBack(ofA);
        QVERIFY(!AccountDataShelf::holds(AccountDataShelf::accountKey(1, QString())));

        disk.free();
        signIn(2, "TOKEN-B");
        verifyNothingOf(ofA);
        QVERIFY(AccountDataShelf::holds(AccountDataShelf::accountKey(1, QString())));
        f = nullptr;
        m_environment.reset();
    }

    /**
     * A kill between another inspector's stored sign-in and the end of the reset: the next start finishes the
     * switch with the sign-in's own steps before anything is shown, and nothing of either inspector is lost.
     */
    void aSwitchCutShortIsFinishedAtTheNextStart_data()
    {
        QTest::addColumn<QString>("killedAt");
        QTest::newRow("no switch under way") << QString();
        QTest::newRow("the first's media moved into an unfinished set-aside") << QStringLiteral("partial");
        QTest::newRow("the first's data set aside whole, its database still in place") << QStringLiteral("aside");
        QTest::newRow("the first's database removed") << QStringLiteral("removed");
        QTest::newRow("bringing back begun, nothing moved") << QStringLiteral("bringing");
        QTest::newRow("the second's database back, its media still aside") << QStringLiteral("databaseBack");
    }

    void aSwitchCutShortIsFinishedAtTheNextStart()
    {
        QFETCH(QString, killedAt);
        prepare();
        // Each has left work unsent: B's is aside while A works.
        refuseSending(6);
        const Unsent ofA = leaveUnsentWorkOfA({41});
        bool recordedBeforeTheSetAside = false;
        QObject::connect(f->loginModel.get(), &LoginViewModel::loggedIn, [&] {
            const boost::optional<AccountSwitch> record = f->settings()->accountSwitch();
            recordedBeforeTheSetAside = record && record->phase == AccountSwitch::Phase::SettingAside
                                        && record->fromKey == QLatin1String("1") && record->toKey == QLatin1String("2");
        });
        signIn(2, "TOKEN-B");
        QVERIFY(recordedBeforeTheSetAside);
        QVERIFY(!f->settings()->accountSwitch());
        const Unsent ofB = storeUnsent(6, QStringLiteral("B"));
        signOut();
        const int refusedPhotosOfA = photosOf(5, "TOKEN-A");
        signIn(1, "TOKEN-A", {41});
        QVERIFY(AccountDataShelf::keepsDatabase(QStringLiteral("2")));
        // The sign-in's own run sends A's photo: the server refuses it before the replies change below, or a
        // busy machine's late upload would be taken and A's last sign-in would find nothing left to send.
        TRY_VERIFY(photosOf(5, "TOKEN-A") > refusedPhotosOfA);
        signOut();

        const QString keptA = QDir(AccountDataShelf::shelfPath()).filePath(QStringLiteral("1"));
        const QString keptB = QDir(AccountDataShelf::shelfPath()).filePath(QStringLiteral("2"));
        if (killedAt == QLatin1String("partial")) {
            storeSwitchCutShort(AccountSwitch::Phase::SettingAside);
            QVERIFY(QDir().mkpath(keptA + QStringLiteral(".partial")));
            QVERIFY(QDir().rename(dataFile(QStringLiteral("media")), keptA + QStringLiteral(".partial/media")));
        } else if (killedAt == QLatin1String("aside") || killedAt == QLatin1String("removed")) {
            storeSwitchCutShort(AccountSwitch::Phase::SettingAside);
            QString error;
            QVERIFY2(AccountDataShelf::setAside(QStringLiteral("1"), &error), qPrintable(error));
            if (killedAt == QLatin1String("removed"))
                QVERIFY(DatabaseManager::removeDatabase());
        } else if (!killedAt.isEmpty()) {
            storeSwitchCutShort(AccountSwitch::Phase::BringingBack);
            QString error;
            QVERIFY2(AccountDataShelf::setAside(QStringLiteral("1"), &error), qPrintable(error));
            QVERIFY(DatabaseManager::removeDatabase());
            f->systemModel.removeMedia();
            if (killedAt == QLatin1String("databaseBack"))
                QVERIFY(QFile::rename(keptB + QStringLiteral("/db_name.sqlite"), DatabaseManager::databasePath()));
        }

        f->shown.clear();
        // Were A's work sent under B's sign-in, the server would take it.
        if (!killedAt.isEmpty())
            acceptSending(5);
        // The start's own run takes B's photo up, and the server holds its answer until what came back is seen.
        if (!killedAt.isEmpty()) {
            acceptSending(6);
            TestHttpServer::Reply heldPhoto;
            heldPhoto.body = "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":12}";
            heldPhoto.held = true;
            f->server().setReply(POST, imagesPath(6), heldPhoto);
        }
        // B's earlier sign-ins sent the photo too, and were refused: only one sent after this start is held.
        const int photosOfB = photosOf(6, "TOKEN-B");
        const bool signedIn = startAgain(!killedAt.isEmpty());
        QCOMPARE(signedIn, !killedAt.isEmpty());
        QCOMPARE(f->shown.filter(QStringLiteral("error: ")), QStringList());
        if (killedAt.isEmpty()) {
            // Nothing was under way: A's data stays as it is, B's aside.
            QCOMPARE(f->settings()->agent()->id, 1);
            QVERIFY(AccountDataShelf::keepsDatabase(QStringLiteral("2")));
            QVERIFY(!AccountDataShelf::holds(QStringLiteral("1")));
            verifyBack(ofA);
            QVERIFY(!f->settings()->accountSwitch());
            return;
        }
        TRY_VERIFY(!f->info.isBlockInput());
        QCOMPARE(f->settings()->agent()->id, 2);
        verifyNothingOf(ofA);
        verifyNoNotification(41);
        QVERIFY(!QFileInfo::exists(keptA + QStringLiteral(".partial")));
        QVERIFY(AccountDataShelf::keepsDatabase(QStringLiteral("1")));
        QVERIFY(!AccountDataShelf::holds(QStringLiteral("2")));
        verifyBack(ofB);
        QVERIFY(!f->settings()->accountSwitch());
        TRY_VERIFY(photosOf(6, "TOKEN-B") > photosOfB);
        f->server().releaseHeld();
        TRY_COMPARE(answersSent(6).size(), 1);
        QCOMPARE(answersSent(6).first().first, QByteArray("TOKEN-B"));
        // Nothing of A went out under B's sign-in, before the start had finished the switch or after.
        QCOMPARE(requestsOf(5, "TOKEN-B"), 0);
        QVERIFY(answersSent(5).isEmpty());

        // A comes back to every row and file, which go out once under A's sign-in.
        signOut();
        // The sign-in's own run takes the photo up, and the server holds its answer until what came back is
        // seen.
        acceptSending(5);
        TestHttpServer::Reply heldPhoto;
        heldPhoto.body = "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":12}";
        heldPhoto.held = true;
        f->server().setReply(POST, imagesPath(5), heldPhoto);
        const int photosOfA = photosOf(5, "TOKEN-A");
        signIn(1, "TOKEN-A", {41});
        verifyBack(ofA);
        verifyNothingOf(ofB);
        TRY_VERIFY(photosOf(5, "TOKEN-A") > photosOfA);
        f->server().releaseHeld();
        TRY_COMPARE(answersSent(5).size(), 1);
        QCOMPARE(answersSent(5).first().first, QByteArray("TOKEN-A"));
        QVERIFY(answersSent(5).first().second.contains(ofA.answer.toUtf8()));
        TRY_VERIFY(f->progressInteractor.getStoredExecutions().isEmpty());
        QCOMPARE(answersSent(6).size(), 1);
    }

    /**
     * Another inspector's sign-in reply that names no id is told apart by the sign-in name and keyed by it:
     * the work set aside under the one inspector never comes back to the other, nothing goes out under the
     * other's sign-in, and each one's work comes back to its owner, on either road and in either order.
     */
    void aSignInThatNamesNoIdGetsOnlyItsOwnWork_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("firstNamesId");
        QTest::addColumn<bool>("secondNamesId");
        const int password = int(Road::Password);
        const int page = int(Road::Page);
        QTest::newRow("password road, the second names no id") << password << true << false;
        QTest::newRow("identity provider's page, the second names no id") << page << true << false;
        QTest::newRow("password road, the first names no id") << password << false << true;
        QTest::newRow("identity provider's page, the first names no id") << page << false << true;
        QTest::newRow("password road, neither names an id") << password << false << false;
    }

    void aSignInThatNamesNoIdGetsOnlyItsOwnWork()
    {
        QFETCH(int, road);
        QFETCH(bool, firstNamesId);
        QFETCH(bool, secondNamesId);
        const Road by = Road(road);
        const Inspector a{1, "TOKEN-A", firstNamesId};
        const Inspector b{2, "TOKEN-B", secondNamesId};
        prepare();
        refuseSending(5);
        refuseSending(6);
        signInBy(by, a);
        const Unsent ofA = storeUnsent(5, QStringLiteral("A"));
        signOut();

        f->shown.clear();
        signInBy(by, b);
        // B's own profile is taken: the session is B's.
        QCOMPARE(f->shown.filter(QStringLiteral("error: ")), QStringList());
        verifyNothingOf(ofA);
        QVERIFY(AccountDataShelf::holds(a.key()));
        const Unsent ofB = storeUnsent(6, QStringLiteral("B"));
        // B's queue runs (and is refused): nothing of A's goes with it.
        const int photosOfB = photosOf(6, b.token);
        emit f->progressViewModel.restartBackgroundSending();
        TRY_VERIFY(photosOf(6, b.token) > photosOfB);
        QCOMPARE(requestsOf(5, b.token), 0);
        signOut();

        acceptSending(5);
        signInBy(by, a);
        QCOMPARE(f->shown.filter(QStringLiteral("error: ")), QStringList());
        verifyNothingOf(ofB);
        QVERIFY(AccountDataShelf::holds(b.key()));
        TRY_COMPARE(answersSent(5).size(), 1);
        QCOMPARE(answersSent(5).first().first, a.token);
        QVERIFY(answersSent(5).first().second.contains(ofA.answer.toUtf8()));
        QCOMPARE(requestsOf(6, a.token), 0);
        TRY_VERIFY(f->progressInteractor.getStoredExecutions().isEmpty());
        signOut();

        acceptSending(6);
        signInBy(by, b);
        QCOMPARE(f->shown.filter(QStringLiteral("error: ")), QStringList());
        QVERIFY(f->tasks.getTasksByExecutionId(5).isEmpty());
        TRY_COMPARE(answersSent(6).size(), 1);
        QCOMPARE(answersSent(6).first().first, b.token);
        QVERIFY(answersSent(6).first().second.contains(ofB.answer.toUtf8()));
        QCOMPARE(answersSent(5).size(), 1);
        QCOMPARE(requestsOf(5, b.token), 0);
        QCOMPARE(requestsOf(6, a.token), 0);
        QVERIFY(!AccountDataShelf::holds(b.key()));
    }

    /**
     * The program is killed at each step of another inspector's sign-in, the step the switch itself reached
     * and wrote, and starts again: the switch is finished, nothing of the first inspector is shown to the
     * second or sent under the second's sign-in, and each one's work comes back to its owner.
     */
    void aKillAtEachStepOfTheSwitchLosesNothing_data()
    {
        QTest::addColumn<int>("killedAt");
        QTest::addColumn<bool>("secondNamesId");
        using Step = AccountSwitchInteractor::Step;
        QTest::newRow("recorded, nothing moved") << int(Step::Begun) << true;
        QTest::newRow("the first's work set aside, its database in place") << int(Step::SetAside) << true;
        QTest::newRow("the first's data removed") << int(Step::PreviousRemoved) << true;
        QTest::newRow("the second's data brought back") << int(Step::BroughtBack) << true;
        QTest::newRow("ended") << int(Step::Ended) << true;
        QTest::newRow("recorded, the second naming no id") << int(Step::Begun) << false;
        QTest::newRow("brought back, the second naming no id") << int(Step::BroughtBack) << false;
    }

    void aKillAtEachStepOfTheSwitchLosesNothing()
    {
        QFETCH(int, killedAt);
        QFETCH(bool, secondNamesId);
        const Inspector a{1, "TOKEN-A"};
        const Inspector b{2, "TOKEN-B", secondNamesId};
        prepare();
        // Each has left work unsent: B's is aside while A works.
        refuseSending(5);
        refuseSending(6);
        signInBy(Road::Password, a);
        const Unsent ofA = storeUnsent(5, QStringLiteral("A"));
        signOut();
        signInBy(Road::Password, b);
        const Unsent ofB = storeUnsent(6, QStringLiteral("B"));
        signOut();
        signInBy(Road::Password, a);
        QVERIFY(AccountDataShelf::keepsDatabase(b.key()));
        signOut();

        // B signs in again; the disk as it is when the switch reaches the step is what a kill there leaves.
        QTemporaryDir leftovers;
        QVERIFY(leftovers.isValid());
        int reached = 0;
        QObject::connect(f->loginInteractor.accountSwitchInteractor(), &AccountSwitchInteractor::stepReached,
                         f->loginModel.get(), [&](AccountSwitchInteractor::Step step) {
                             if (int(step) == killedAt && reached++ == 0)
                                 QVERIFY(keepLeftovers(leftovers.path()));
                         });
        signInBy(Road::Password, b);
        QCOMPARE(reached, 1);
        QVERIFY(putLeftoversBack(leftovers.path()));

        f->shown.clear();
        // Were A's work sent under B's sign-in, the server would take it.
        acceptSending(5);
        acceptSending(6);
        const bool signedIn = startAgain(true);
        QVERIFY(signedIn);
        TRY_VERIFY(!f->info.isBlockInput());
        QCOMPARE(f->shown.filter(QStringLiteral("error: ")), QStringList());
        QVERIFY(!f->settings()->accountSwitch());
        QCOMPARE(f->settings()->shelfKey(), b.key());
        verifyNothingOf(ofA);
        QVERIFY(AccountDataShelf::keepsDatabase(a.key()));
        TRY_COMPARE(answersSent(6).size(), 1);
        QCOMPARE(answersSent(6).first().first, b.token);
        QVERIFY(answersSent(6).first().second.contains(ofB.answer.toUtf8()));
        TRY_VERIFY(f->progressInteractor.getStoredExecutions().isEmpty());
        QVERIFY(!AccountDataShelf::holds(b.key()));
        // Nothing of A went out under B's sign-in, before the kill, at the start or after.
        QCOMPARE(requestsOf(5, b.token), 0);
        QVERIFY(answersSent(5).isEmpty());

        // A comes back to every row and file, which go out once under A's sign-in.
        signOut();
        signInBy(Road::Password, a);
        verifyNothingOf(ofB);
        TRY_COMPARE(answersSent(5).size(), 1);
        QCOMPARE(answersSent(5).first().first, a.token);
        QVERIFY(answersSent(5).first().second.contains(ofA.answer.toUtf8()));
        QCOMPARE(f->storage.getFileAttachments(5).size(), 1);
        QCOMPARE(answersSent(6).size(), 1);
        QCOMPARE(requestsOf(6, a.token), 0);
    }

    /**
     * A start finishes a switch cut short on a full disk: the set-aside cannot be written, so the second
     * inspector's sign-in is taken back and told why in words, and nothing of the first is deleted.
     */
    void aSwitchCutShortWithoutSpaceIsTakenBackAtTheNextStart()
    {
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        QVERIFY(renewIn(disk.path()));
        prepare();
        const Unsent ofA = leaveUnsentWorkOfA({41});
        storeSwitchCutShort(AccountSwitch::Phase::SettingAside);

        QVERIFY(disk.fill());
        f->shown.clear();
        f->pages.clear();
        QVERIFY(!startAgain());
        const QString told = LoginViewModel::notSetAsideText(QStringLiteral("database or disk is full"));
        QVERIFY(told.contains(QStringLiteral("недостаточно места на телефоне")));
        QCOMPARE(f->shown.filter(QStringLiteral("error: ")), QStringList{QStringLiteral("error: ") + told});
        QCOMPARE(f->pages.last(), QStringLiteral("push ") + PageNames::Login);
        QVERIFY(!f->settings()->hasAuthHeaders());
        QCOMPARE(f->settings()->agent()->id, 1);
        QCOMPARE(f->shown.count(QStringLiteral("busy")), f->shown.count(QStringLiteral("idle")));
        verifyBack(ofA);
        QVERIFY(!AccountDataShelf::holds(QStringLiteral("1")));
        QVERIFY(!QFileInfo::exists(QDir(AccountDataShelf::shelfPath()).filePath(QStringLiteral("1.partial"))));

        disk.free();
        signIn(2, "TOKEN-B");
        verifyNothingOf(ofA);
        verifyNoNotification(41);
        QVERIFY(AccountDataShelf::keepsDatabase(QStringLiteral("1")));
        f = nullptr;
        m_environment.reset();
    }
};

TELVARION_TEST(KeptAccountDataTest)

#include "KeptAccountDataTest.moc"
