/*
 * Drives the sign-in and selfie view models by invoking their slots by name against a local server
 * with scripted replies, and checks what a sign-in does to pages, messages, stored settings, the
 * task cache and work waiting to be sent. The tests work on a shared fixture `f`: state that the
 * program must find on start is written first, then `build()` makes the models, replies are
 * scripted and a slot is invoked. Server replies arrive asynchronously, so a test waits for a
 * signal or message with a TRY_ macro before it compares the remaining state directly.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "AccountFixture.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"
#include "../storage/ExecutionFixture.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "engine/answers/text/StringAnswer.h"

#include <QFile>
#include <QJsonDocument>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

// An injunction with nothing but an id, which is enough for a test to see whether the model still
// holds one after a sign-in.
ServerInjunctionData shownInjunction()
{
    ServerInjunctionData injunction;
    injunction.id = QStringLiteral("i1");
    return injunction;
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its `_data` twin by name, running
// it once per row. The helpers stand in the plain private section, so they are not taken for
// tests.
class LoginViewModelTest : public AccountTestCase
{
    Q_OBJECT

private:

    // The key names directly under "execution" in the user INI, read through a QSettings object of
    // its own. Inside the group the names come without the "execution/" prefix, and keys of nested
    // groups are not listed.
    QStringList executionKeys()
    {
        QSettings user(f->settings()->userFilePath(), QSettings::IniFormat);
        user.beginGroup(QStringLiteral("execution"));
        return user.childKeys();
    }

    /** An execution marked ready to send this many seconds ago, cached as a task of that list type. */
    void storeReadyExecution(int executionId, qint64 secondsAgo, const QString &listType)
    {
        // A failing QVERIFY returns from this helper, not from the test that called it: the
        // failure is recorded, but the calling test runs on with an incomplete execution.
        QVERIFY(f->storage.saveReserveData(ExecutionFixture::twoChains(executionId)));
        QVERIFY(f->storage.setExecutionReadyToSend(executionId, true));
        // setExecutionReadyToSend() takes no time, so the mark is backdated in the table itself.
        // For `secondsAgo` 259200 the row looks as if it was marked three days ago. The query is
        // made without a connection and so runs on Qt's default one.
        QSqlQuery stamp;
        stamp.prepare(QStringLiteral("UPDATE executiondata SET isReadyToSendAt = :at WHERE id = :id"));
        stamp.bindValue(QStringLiteral(":at"), QDateTime::currentSecsSinceEpoch() - secondsAgo);
        stamp.bindValue(QStringLiteral(":id"), executionId);
        QVERIFY(stamp.exec());
        // An empty list type leaves the execution without any cached task, a case of its own for
        // the clearing of stale marks.
        if (!listType.isEmpty())
            QVERIFY(f->tasks.saveTask(cachedTask(executionId, listType)));
    }

    // The ids of the executions the progress interactor reports as stored, sorted so that a test
    // can compare them with a fixed list whatever order they are returned in.
    QList<int> readyExecutions()
    {
        QList<int> ids;
        for (const ExecutionData &execution : f->progressInteractor.getStoredExecutions())
            ids << execution.id;
        std::sort(ids.begin(), ids.end());
        return ids;
    }

private slots:
    // The refusal comes within the call, so nothing is awaited. `shown` also records busy levels,
    // so an exact match with one error proves that the busy indicator was never raised.
    void emptyCredentialsAreRefusedWithoutRequest()
    {
        f->build();
        invoke(f->loginModel.get(), "loginUser", {QString(), QStringLiteral("p")});
        QCOMPARE(f->shown, QStringList{"error: Не удалось авторизоваться, пустой логин или пароль"});
        QVERIFY(f->requestPaths().isEmpty());
    }

    // Four ways to sign in, as slot name and arguments. The arguments need no real content,
    // because the offline message is expected whatever they hold.
    void offlineSignInSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QVariantList>("arguments");
        QTest::newRow("password") << QByteArray("loginUser") << QVariantList{"e", "p"};
        QTest::newRow("demo") << QByteArray("demoUserActivate") << QVariantList();
        QTest::newRow("identity provider") << QByteArray("loginEsia") << QVariantList{"{}"};
        QTest::newRow("external identity") << QByteArray("loginSier") << QVariantList{"{}", "{}", "{}", "{}"};
    }

    void offlineSignInSendsNothing()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QVariantList, arguments);
        // Comes before `build()`, so that the models are made on the renewed, offline fixture.
        renew(true);
        f->build();
        invoke(f->loginModel.get(), slot.constData(), arguments);
        QCOMPARE(f->shown, QStringList{"error: " + NetworkStateInteractor::noNetworkMessage()});
        // A request would reach the server a little later, so checking at once would pass even if
        // one had been sent. The pause gives it time to show up.
        QTest::qWait(50);
        QVERIFY(f->requestPaths().isEmpty());
    }

    // The demo slot takes no credentials from the caller, so the test reads them back from the
    // body the server received.
    void demoUserSignsInWithTheBuiltInAccount()
    {
        f->build();
        f->replySignIn(2, QStringLiteral("inspector"));
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "demoUserActivate");
        TRY_COMPARE(successful.count(), 1);
        // The sign-in is the first request of the run; those for the profile follow it, so
        // `first()` picks the right body.
        const QJsonObject body = QJsonDocument::fromJson(f->server().requests().first().body).object();
        QCOMPARE(body.value("email").toString(), LoginViewModel::demoLogin());
        // `.example` is a reserved top-level domain, so the demo login cannot be a real mailbox.
        QVERIFY(LoginViewModel::demoLogin().endsWith(QLatin1String(".example")));
        QCOMPARE(body.value("password").toString(), QStringLiteral("730526"));
    }

    // The provider's answer is passed in as JSON text and already carries the refusal, so the
    // signal, the page change and the message are expected within the call. The `error` value E1
    // ends up in the shown text, not the `message` value.
    void refusedIdentityProviderAnswerIsReported()
    {
        f->build();
        QSignalSpy refused(f->loginModel.get(), &LoginViewModel::errorLogin);
        invoke(f->loginModel.get(), "loginEsia", {QStringLiteral(R"({"message":"authFailure","error":"E1"})")});
        QCOMPARE(refused.count(), 1);
        QCOMPARE(f->pages, QStringList{"pop login"});
        QCOMPARE(f->shown, QStringList{"error: Не удалось авторизоваться: E1"});
    }

    // A refusal by the server takes the user back to the login page and stores no agent.
    void refusedSignInReturnsToTheLoginPage()
    {
        f->build();
        f->server().setReply(QStringLiteral("POST"), signInPath, 401, R"({"message":"M"})");
        QSignalSpy refused(f->loginModel.get(), &LoginViewModel::errorLogin);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_COMPARE(refused.count(), 1);
        // The signal carries the server's bare text "M", while the message shown to the user puts
        // the general failure text before it.
        QCOMPARE(refused.first().first().toString(), QStringLiteral("M"));
        QCOMPARE(f->pages, QStringList{"pop login"});
        // The order matters here: the busy level is released before the error appears, so the
        // message does not come up under a blocked page.
        QCOMPARE(f->shown, (QStringList{"busy", "idle", "error: Не удалось авторизоваться: M"}));
        QVERIFY(!f->settings()->agent());
    }

    // User 1 leaves saved filters, a cached task, a photo and an unsent track point; user 2 then
    // signs in. What user 1 left must be gone from the settings, the database and the disk.
    void anotherUserFindsNothingOfThePreviousOne()
    {
        f->storeSignIn(1, QStringLiteral("inspector"));
        REQUIRE_WRITTEN(f->settings()->execution()->setPriorityFilter({1, 2}));
        // The default is read instead of written out as a number, and the stored value is one
        // above it, so a return to the default can be told from a value left over.
        const int groupDefault = f->filtersInteractor.getNotificationGroupFilter();
        f->filtersInteractor.setNotificationGroupFilter(groupDefault + 1);
        // Taken after both filters are set, so that these keys can be looked for again after the
        // sign-in.
        const QStringList previousKeys = executionKeys();
        QVERIFY(f->tasks.saveTask(cachedTask(31, QStringLiteral("my"))));
        const QString photo = writeFile(m_environment->data.filePath(QStringLiteral("media/5/photo.jpg")), "jpeg");
        f->build();
        f->taskListModel.update();
        // Shows that the cached task really was visible before the sign-in; without this the later
        // check for an empty cache would prove little.
        QCOMPARE(f->taskListModel.rowCount(), 1);
        // The previous user's point the server has not taken yet: it goes out at once and is refused. The sign-in
        // waits for it to arrive, so that the requests after the sign-in are the sign-in's own.
        f->server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/daily_track"), 500, "{}");
        f->dailyTrackInteractor.addTrackPoint(GeoStamp(QDateTime::currentDateTime(), 55.5, 37.5, 5, 0));
        QCOMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 1);
        TRY_VERIFY(f->requestPaths().contains(QStringLiteral("POST /api/v1/daily_track")));

        f->replySignIn(2, QStringLiteral("vis_inspector"));
        f->replyProfile();
        // Recording the signal in the same list as the page changes lets one comparison prove
        // their order: `loggedIn` comes before the pages are cleared and the new one is pushed.
        QObject::connect(f->loginModel.get(), &LoginViewModel::loggedIn, [&] { f->pages << "loggedIn"; });
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);

        QCOMPARE(f->pages, (QStringList{"loggedIn", "clear", "push TASKS_LIST"}));
        // Drops what was requested before the sign-in, such as the refused track point, and keeps
        // the list from the sign-in on.
        QStringList requests = f->requestPaths().mid(f->requestPaths().indexOf("POST " + signInPath));
        // The notification history is asked for beside the profile; only the profile chain has an order.
        QVERIFY(requests.removeOne("GET /api/v1/actor/notifications"));
        QCOMPARE(requests, (QStringList{"POST " + signInPath, "GET " + profilePath, "GET " + schemaPath}));
        // Input may still be blocked when `loggedInSuccessful` arrives, so the release is awaited.
        TRY_VERIFY(!f->info.isBlockInput());
        // Every saved choice is gone, and nothing writes one back.
        for (const QString &key : previousKeys)
            QVERIFY2(!executionKeys().contains(key), qPrintable(key));
        // Read through the interactor as well as by key: user 2 must see the default, not user 1's
        // choice of one above it.
        QCOMPARE(f->filtersInteractor.getNotificationGroupFilter(), groupDefault);
        // The database file was made anew: the previous user's cache is not in it.
        QVERIFY(f->tasks.getTasksByExecutionId(31).isEmpty());
        // An empty answer for task 31 would also come from a database without tables. Finding this
        // table shows that the new file was given its schema.
        QVERIFY(DatabaseFixture::tableNames().contains(QStringLiteral("executiondata")));
        QVERIFY(!QFileInfo::exists(photo));
        QVERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());
        QCOMPARE(f->conference->actorId(), 2);
    }

    // User 1 is the stored one in both rows, so signing in as 2 is a change of user and signing in
    // as 1 is not.
    void theConferenceMarksAreTheSignedInUsersOnly_data()
    {
        QTest::addColumn<int>("nextUser");
        QTest::addColumn<bool>("kept");
        QTest::newRow("another user") << 2 << false;
        QTest::newRow("the same user") << 1 << true;
    }

    // The last started conference task and the accepted control person are stored for user 1
    // before the models are built. After a sign-in as user 2 both are back to their unset values;
    // after one as user 1 the task is still 57 and the acceptance still true.
    void theConferenceMarksAreTheSignedInUsersOnly()
    {
        QFETCH(int, nextUser);
        QFETCH(bool, kept);
        f->storeSignIn(1, QStringLiteral("inspector"));
        REQUIRE_WRITTEN(f->settings()->setLastStartedVksTaskId(QStringLiteral("57")));
        REQUIRE_WRITTEN(f->settings()->setControlPersonAccepted(true));
        f->build();
        // The account type is the same in both rows, so the id is what tells the users apart.
        f->replySignIn(nextUser, QStringLiteral("inspector"));
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        QCOMPARE(f->settings()->lastStartedVksTaskId(), kept ? QStringLiteral("57") : QString());
        QCOMPARE(f->settings()->isControlPersonAccepted(), kept);
    }

    // The counterpart of the test with another user: the stored id and the id signing in are both
    // 2, so filters, cache, track point and the shown injunction all have to survive.
    void theSameUserKeepsEverything()
    {
        f->storeSignIn(2, QStringLiteral("inspector"));
        REQUIRE_WRITTEN(f->settings()->execution()->setPriorityFilter({1, 2}));
        QVERIFY(f->tasks.saveTask(cachedTask(31, QStringLiteral("my"))));
        f->build();
        f->injunctionModel.setInjunction(shownInjunction());
        f->dailyTrackInteractor.addTrackPoint(GeoStamp(QDateTime::currentDateTime(), 55.5, 37.5, 5, 0));
        f->replySignIn(2, QStringLiteral("inspector"));
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        // `loggedIn` is missing from this list because this test does not connect the signal to
        // it. An inspector lands on MAIN, where a vis_inspector gets TASKS_LIST.
        QCOMPARE(f->pages, (QStringList{"clear", "push MAIN"}));
        QVERIFY(!executionKeys().isEmpty());
        QVERIFY(f->injunctionModel.injunction());
        QCOMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 1);
        QCOMPARE(f->tasks.getTasksByExecutionId(31).size(), 1);
    }

    // The rows differ in which reply fails to name a usable agent. In the first four the sign-in
    // names 7 and the profile does not confirm it, being empty or of id 0 or 8. In the rows with a
    // refused or failing profile the sign-in itself gives no usable id, and the profile's own
    // error text is expected.
    void aSignInThatNamesNobodyKeepsTheSameInspectorsQueue_data()
    {
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<int>("profileStatus");
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("error");
        const QByteArray seven = agentJson(7, QStringLiteral("inspector"));
        const QString noProfile = QStringLiteral("error: Сервер не вернул профиль: данные не изменены");
        QTest::newRow("a profile {}") << seven << 200 << QByteArray("{}") << noProfile;
        QTest::newRow("an empty profile") << seven << 200 << QByteArray() << noProfile;
        QTest::newRow("a profile of id 0")
            << seven << 200 << QByteArray(R"({"id":0,"first_name":"Иван","last_name":"Петров"})") << noProfile;
        // A profile of another id, here 8 against 7 from the sign-in, is treated like a missing
        // one and does not switch the device to inspector 8.
        QTest::newRow("another inspector's profile")
            << seven << 200 << QByteArray(R"({"id":8,"first_name":"Пётр","last_name":"Петров"})") << noProfile;
        QTest::newRow("a sign-in of id -1, the profile refused")
            << agentJson(-1, QStringLiteral("inspector")) << 422 << QByteArray(R"({"message":"Профиль недоступен"})")
            << QStringLiteral("error: Профиль недоступен");
        QTest::newRow("a sign-in of id 0, the profile failing")
            << agentJson(0, QStringLiteral("inspector")) << 500 << QByteArray(R"({"message":"Сбой"})")
            << QStringLiteral("error: Сбой");
        // A sign-in that names nobody usable goes on to the profile, which decides; here it is refused.
        const QByteArray refused = R"({"message":"Профиль недоступен"})";
        const QString refusedText = QStringLiteral("error: Профиль недоступен");
        QTest::newRow("a sign-in {}, the profile refused") << QByteArray("{}") << 422 << refused << refusedText;
        QTest::newRow("an empty sign-in, the profile refused") << QByteArray() << 422 << refused << refusedText;
        QTest::newRow("a sign-in [], the profile refused") << QByteArray("[]") << 422 << refused << refusedText;
        QTest::newRow("a sign-in of another record, the profile refused")
            << QByteArray(R"({"ticket":"T-9","support_project_id":1})") << 422 << refused << refusedText;
        // The id is the text "7", not a number, so it does not count as id 7 even though the
        // stored inspector is 7.
        QTest::newRow("a sign-in id of the wrong type, the profile refused")
            << QByteArray(R"({"id":"7","email":"user7@example.org","account_type":"inspector"})") << 422 << refused
            << refusedText;
        const QString unreadable = QStringLiteral("error: Не удалось авторизоваться: Ответ сервера не удалось прочитать.");
        // Unlike `{}`, `[]` and an empty body, a JSON null ends in the sign-in's own error, so the
        // profile columns of this row have no part in the expected text.
        QTest::newRow("a sign-in null") << QByteArray("null") << 200 << QByteArray() << unreadable;
    }

    // A sign-in that ends in an error must not cost inspector 7 the work waiting on the device.
    // The test prepares that work, lets the first sign-in fail, signs out, signs in as 7 again and
    // then has the execution sent, photo included.
    void aSignInThatNamesNobodyKeepsTheSameInspectorsQueue()
    {
        QFETCH(QByteArray, agent);
        QFETCH(int, profileStatus);
        QFETCH(QByteArray, profile);
        QFETCH(QString, error);
        // Inspector 7 left execution 5 answered, with a photo not yet uploaded, ready to send.
        f->storeSignIn(7, QStringLiteral("inspector"));
        ReserveData content = ExecutionFixture::twoChains(5);
        // Adds a photo component to the standard content. Its numbers 16, 1, 101 and 5 come back
        // in the ids and the attachment row below and have to agree, or the photo would belong to
        // no component.
        content.components.append(ExecutionFixture::component(16, ComponentType::Photo, 1, 101, 6, 5));
        QVERIFY(f->storage.saveReserveData(content));
        QVERIFY(f->tasks.saveTask(
            taskWith(5, QStringLiteral("my"), [](TaskItem &task) { task.taskSource = QStringLiteral("OUR_TASKS"); })));
        {
            // The answered rows the execution screen makes when the execution is first opened.
            TaskStateManager states(&f->tasks, nullptr, &f->storage, nullptr);
            // Both objects live in this block alone, so they are gone before `build()` makes the
            // fixture's models.
            TaskProgress progress(&f->storage, &states);
            REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(5));
        }
        // The text of this answer is looked for in the sent body at the end, which ties the
        // request to what was stored here.
        const auto answer = QSharedPointer<StringAnswer>::create(QStringLiteral("ответ 5"), ValidationItem());
        QVERIFY(f->storage.saveAnswer(ComponentIdItem(11, 1, 0, 101, 5), answer));
        const QString photo =
            writeFile(f->progressInteractor.newPhotoFilePath(ComponentIdItem(16, 1, 0, 101, 5)), "jpeg");
        AttachmentItem row;
        row.fileUrl = photo;
        row.type = ComponentType(ComponentType::Photo);
        row.executionId = 5;
        row.componentId = 16;
        QVERIFY(f->storage.addFileAttachment(row) > 0);
        // The mark is set last, when the content, the answer and the attachment are in place, so
        // the execution is complete once it counts as ready.
        QVERIFY(f->storage.setExecutionReadyToSend(5, true));
        f->build();
        // Made before the first sign-in and read after the second, so one count of 0 covers both.
        QSignalSpy removed(f->loginModel.get(), &LoginViewModel::previousUserDataRemoved);

        // The sign-in, or the profile asked at it, names no usable agent, or another one.
        f->server().setReply(QStringLiteral("POST"), signInPath, 200, agent,
                             {{"access-token", "T1"}, {"client", "C1"}, {"uid", "u1"}});
        f->server().setReply(QStringLiteral("GET"), profilePath, profileStatus, profile);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_VERIFY(f->shown.contains(error));
        // The error alone is not enough: the stored agent must still be 7, since that is what the
        // next sign-in is compared with.
        QCOMPARE(f->settings()->agent()->id, 7);

        // The same inspector signs out and in again.
        invoke(f->currentUser.get(), "logout");
        // From here the server gives usable replies for 7 in place of the failing ones.
        f->replySignIn(7, QStringLiteral("inspector"));
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(readyExecutions(), QList<int>{5});
        // The record and the file are checked apart, because either could be lost without the
        // other.
        QVERIFY(QFileInfo::exists(photo));
        QCOMPARE(f->storage.getFileAttachments(5).size(), 1);

        // And it all goes out.
        const QString images = QStringLiteral("/api/v1/executions/5/images");
        const QString answers = QStringLiteral("/api/v1/executions/5/answers");
        // The photo written above holds the four bytes of "jpeg", the size this reply gives. The
        // `\/` in the JSON is an escaped slash and reads as a plain one.
        f->server().setReply(QStringLiteral("POST"), images, 200,
                             R"({"id":900,"url":"https:\/\/files.example/900","size":4})");
        f->server().setReply(QStringLiteral("POST"), answers, 200, R"({"success":true})");
        // The test emits the view model's signal itself to start the sending, instead of waiting
        // for the program to do so.
        emit f->progressViewModel.restartBackgroundSending();
        // Waiting for the answers is enough: the photo goes out ahead of them, so the number of
        // image requests can then be compared directly.
        TRY_COMPARE(f->server().requests(QStringLiteral("POST"), answers).size(), 1);
        QCOMPARE(f->server().requests(QStringLiteral("POST"), images).size(), 1);
        QVERIFY(f->server().requests(QStringLiteral("POST"), answers).first().body.contains("ответ 5"));
    }

    // Each row gives the stored id and name, the sign-in reply, and whether the stored data is
    // removed. An id of 0 or -1, or none at all, counts as unknown; then the names are compared.
    // Stored id 0 with user8 against a sign-in as user7 removes the data, while stored id 0 with
    // user7 keeps it.
    void twoKnownIdsDecideElseTheSignInName_data()
    {
        QTest::addColumn<int>("storedId");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QByteArray>("agent");
        QTest::addColumn<bool>("removed");
        const QByteArray seven = agentJson(7, QStringLiteral("inspector"));
        QTest::newRow("stored id 0, the same name") << 0 << "user7@example.org" << seven << false;
        // A leading space and other letter case do not make another name, so the data is kept.
        QTest::newRow("stored id 0, the same name written otherwise") << 0 << " User7@Example.org" << seven << false;
        QTest::newRow("stored id 0, another name") << 0 << "user8@example.org" << seven << true;
        // With neither an id nor a name stored, nothing shows that the user has changed, and the
        // data is kept.
        QTest::newRow("stored id 0, no name") << 0 << "" << seven << false;
        QTest::newRow("a sign-in without an id, the same name")
            << 7 << "user7@example.org"
            << QByteArray(R"({"email":"user7@example.org","account_type":"inspector","screens":[]})") << false;
        QTest::newRow("a sign-in without an id, another name")
            << 7 << "user8@example.org"
            << QByteArray(R"({"email":"user7@example.org","account_type":"inspector","screens":[]})") << true;
        QTest::newRow("no id and no name on either side")
            << 0 << "" << QByteArray(R"({"account_type":"inspector","screens":[]})") << false;
        // Ids 8 and 7 are both known and differ, so the data goes although the names are equal.
        // The next row is the reverse: equal ids keep it although the names differ.
        QTest::newRow("two known ids decide, not the names") << 8 << "user7@example.org" << seven << true;
        QTest::newRow("two known ids, the same, the names differ") << 7 << "user8@example.org" << seven << false;
        QTest::newRow("stored id -1, the same name") << -1 << "user7@example.org" << seven << false;
        QTest::newRow("stored id -1, another name") << -1 << "user8@example.org" << seven << true;
    }

    void twoKnownIdsDecideElseTheSignInName()
    {
        QFETCH(int, storedId);
        QFETCH(QString, storedName);
        QFETCH(QByteArray, agent);
        QFETCH(bool, removed);
        // An unusable id is never stored now: such a file is an older program's.
        {
            // The values are put straight into the INI and synced before the block ends, so that
            // they are on disk when the models are built. A failed write is caught here through
            // the status and not later as a wrong result.
            QSettings user(f->settings()->userFilePath(), QSettings::IniFormat);
            user.setValue(QStringLiteral("agent/id"), storedId);
            user.setValue(QStringLiteral("agent/email"), storedName);
            user.setValue(QStringLiteral("agent/account_type"), QStringLiteral("inspector"));
            user.sync();
            QCOMPARE(user.status(), QSettings::NoError);
        }
        // One cached task stands for the stored data: its absence after the sign-in shows the
        // removal.
        QVERIFY(f->tasks.saveTask(cachedTask(31, QStringLiteral("my"))));
        f->build();
        QSignalSpy previousRemoved(f->loginModel.get(), &LoginViewModel::previousUserDataRemoved);
        f->server().setReply(QStringLiteral("POST"), signInPath, 200, agent,
                             {{"access-token", "T1"}, {"client", "C1"}, {"uid", "u1"}});
        // The profile of inspector 7, whom every row's sign-in names or whose data the device keeps.
        f->signingInId = 7;
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        // The signal and the cache are checked together, so a removal without notice fails as well
        // as a notice without removal.
        QCOMPARE(previousRemoved.count(), removed ? 1 : 0);
        QCOMPARE(f->tasks.getTasksByExecutionId(31).isEmpty(), removed);
    }

    // `loggedIn` follows the accepted sign-in, `loggedInSuccessful` needs the profile too. With
    // the profile refused the first is emitted once and the second not at all.
    void failedProfileLeavesTheStartPageWithTheError()
    {
        f->build();
        f->replySignIn(2, QStringLiteral("inspector"));
        f->server().setReply(QStringLiteral("GET"), profilePath, 422, R"({"message":"Профиль недоступен"})");
        QSignalSpy loggedIn(f->loginModel.get(), &LoginViewModel::loggedIn);
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_VERIFY(f->shown.contains("error: Профиль недоступен"));
        QCOMPARE(loggedIn.count(), 1);
        QCOMPARE(successful.count(), 0);
        // The notification history asked at the same time may still hold its own busy level.
        TRY_VERIFY(!f->info.isBlockInput());
    }

    // The account type alone decides which page a stored sign-in opens.
    void storedSignInSkipsThePage_data()
    {
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<QString>("page");
        QTest::newRow("inspector") << QStringLiteral("inspector") << QStringLiteral("push MAIN");
        QTest::newRow("vis_inspector") << QStringLiteral("vis_inspector") << QStringLiteral("push TASKS_LIST");
    }

    // With a stored sign-in the start goes straight to the user's page. Pages and signal are
    // compared right after the call, so all of it happens without waiting for the server.
    void storedSignInSkipsThePage()
    {
        QFETCH(QString, accountType);
        QFETCH(QString, page);
        f->storeSignIn(1, accountType);
        f->build();
        QSignalSpy loggedIn(f->loginModel.get(), &LoginViewModel::loggedIn);
        QCOMPARE(invoke(f->loginModel.get(), "trySkipLogin").toBool(), true);
        QCOMPARE(f->pages, (QStringList{"clear", page}));
        QCOMPARE(loggedIn.count(), 1);
        // Leaves time for a late request to arrive before the check that there was none.
        QTest::qWait(50);
        QVERIFY(f->requestPaths().isEmpty());
    }

    // Here the return value false goes together with the login page being pushed, so the caller
    // has no page to open itself.
    void withoutStoredSignInTheLoginPageOpens()
    {
        f->build();
        QCOMPARE(invoke(f->loginModel.get(), "trySkipLogin").toBool(), false);
        QCOMPARE(f->pages, (QStringList{"clear", "push login"}));
    }

    // A ready mark is cleared when it is old and its task is in the "executed" list. Execution 5
    // meets both conditions and loses it. 6 is as old but in "my", 7 is executed but one day old,
    // and 8 has no cached task, so these three keep theirs. The age limit is thus pinned down to
    // somewhere between one and three days.
    void onlyAcceptedStaleReadyMarksAreCleared()
    {
        const qint64 day = 86400;
        storeReadyExecution(5, 3 * day, QStringLiteral("executed"));
        storeReadyExecution(6, 3 * day, QStringLiteral("my"));
        storeReadyExecution(7, day, QStringLiteral("executed"));
        storeReadyExecution(8, 3 * day, QString());
        f->storeSignIn(1, QStringLiteral("inspector"));
        f->build();
        // Clearing the marks is part of the start with a stored sign-in, so this call is what
        // triggers it.
        QVERIFY(invoke(f->loginModel.get(), "trySkipLogin").toBool());
        QCOMPARE(readyExecutions(), (QList<int>{6, 7, 8}));
    }

    // Walks one server list through its changes, so each step depends on the sizes and indexes the
    // previous ones left behind.
    void serverListKeepsTheBackend()
    {
        f->build();
        LoginViewModel *model = f->loginModel.get();
        const QString configured = invoke(model, "getBackend").toString();
        QCOMPARE(configured, QStringLiteral("http://127.0.0.1/api"));
        // Read a second time to show that reading the backend does not change it.
        QCOMPARE(invoke(model, "getBackend").toString(), configured);
        QCOMPARE(invoke(model, "serverListSize").toInt(), 1);
        // Index 0 is the backend in use and cannot be removed; index 5 lies outside the list of
        // one.
        QCOMPARE(invoke(model, "removeServerByIndex", {0}).toBool(), false);
        QCOMPARE(invoke(model, "removeServerByIndex", {5}).toBool(), false);
        QCOMPARE(invoke(model, "getItemByIndex", {0}).toString(), configured);

        // Switching the backend does not add it to the list, so the size stays 1. The old entry is
        // no longer in use, and the same index 0 that was refused before can now be removed.
        invoke(model, "setBackend", {QStringLiteral("https://other.example/api")});
        QCOMPARE(invoke(model, "getBackend").toString(), QStringLiteral("https://other.example/api"));
        QCOMPARE(invoke(model, "serverListSize").toInt(), 1);
        QVERIFY(invoke(model, "removeServerByIndex", {0}).toBool());
        QCOMPARE(invoke(model, "serverListSize").toInt(), 0);
        QVERIFY(invoke(model, "addServer", {QStringLiteral("https://a.example/api")}).toBool());
        // The same address a second time is refused and leaves the list as it was, so after the
        // next one the size is 2.
        QVERIFY(!invoke(model, "addServer", {QStringLiteral("https://a.example/api")}).toBool());
        QVERIFY(invoke(model, "addServer", {QStringLiteral("https://b.example/api")}).toBool());
        QCOMPARE(invoke(model, "serverListSize").toInt(), 2);
        // An index outside the list gives an empty string instead of failing.
        QCOMPARE(invoke(model, "getItemByIndex", {-1}).toString(), QString());
        QCOMPARE(invoke(model, "getItemByIndex", {1}).toString(), QStringLiteral("https://b.example/api"));
        // With two entries, indexes 5 and -1 are refused and change nothing; index 0 is then
        // removed and one entry is left.
        QCOMPARE(invoke(model, "removeServerByIndex", {5}).toBool(), false);
        QCOMPARE(invoke(model, "removeServerByIndex", {-1}).toBool(), false);
        QCOMPARE(invoke(model, "removeServerByIndex", {0}).toBool(), true);
        QCOMPARE(invoke(model, "serverListSize").toInt(), 1);
    }

    // No position has been delivered to the fixture, so sending stops before any request. The busy
    // level that was raised is released ahead of the error.
    void selfieNeedsAnActualPosition()
    {
        f->build();
        invoke(f->selfieModel.get(), "sendSelfie");
        QCOMPARE(f->shown, (QStringList{"busy", "idle", "error: Не удалось получить гео данные."}));
        QVERIFY(f->requestPaths().isEmpty());
    }

    // A user already signed in sends a selfie, and the sign-in goes on from there to the profile
    // without a new request for credentials.
    void sentSelfieGoesOnWithTheSignIn()
    {
        f->storeSignIn(1, QStringLiteral("inspector"));
        f->build();
        // The photo has to lie at the path the model names, since that is where the test expects
        // the upload to take it from.
        QVERIFY(QFileInfo::exists(writeFile(invoke(f->selfieModel.get(), "selfiePath").toString(), "jpeg")));
        f->source->deliver(TestPositionSource::fix(55.5, 37.5));
        f->server().setReply(QStringLiteral("POST"), selfieUploadPath, 200, "{}");
        f->replyProfile();
        QSignalSpy loggedIn(f->loginModel.get(), &LoginViewModel::loggedIn);
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->selfieModel.get(), "sendSelfie");
        TRY_COMPARE(successful.count(), 1);
        // A second emission would come after the first one that was awaited, so the counts are
        // taken again after a pause.
        QTest::qWait(50);
        QCOMPARE(loggedIn.count(), 1);
        QCOMPARE(successful.count(), 1);
        const QStringList paths = f->requestPaths();
        QVERIFY(paths.contains("POST " + selfieUploadPath));
        // This also proves that the profile was requested: a missing entry has index -1, and the
        // upload's index, known to be 0 or more, could not be below it.
        QVERIFY(paths.indexOf("POST " + selfieUploadPath) < paths.indexOf("GET " + profilePath));
        TRY_VERIFY(!f->info.isBlockInput());
    }

    void aSignInAskingForASelfieIsHeldUntilTheSelfieIsSent_data()
    {
        QTest::addColumn<int>("uploadStatus");
        QTest::newRow("sent") << 200;
        QTest::newRow("refused") << 500;
    }

    // User 1 is stored with token T0; the server accepts user 2 with T1 but asks for a selfie.
    // Until the photo is taken by the server, the new values are held beside the stored ones. A
    // sent photo puts them in place, a refused one leaves user 1 stored and the hold in force.
    void aSignInAskingForASelfieIsHeldUntilTheSelfieIsSent()
    {
        QFETCH(int, uploadStatus);
        const bool sent = uploadStatus == 200;
        f->storeSignIn(1, QStringLiteral("inspector"));
        f->build();
        // The adjacent raw strings are joined by the compiler into one JSON object; its last field
        // is what makes the program hold the sign-in.
        f->server().setReply(QStringLiteral("POST"), signInPath, 200,
                             R"({"id":2,"email":"user2@example.org","account_type":"inspector","screens":[],)"
                             R"("require_selfie_after_sign_in":true})",
                             {{"access-token", "T1"}, {"client", "C1"}, {"uid", "u1"}});
        QSignalSpy loggedIn(f->loginModel.get(), &LoginViewModel::loggedIn);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_VERIFY(f->pages.contains(QStringLiteral("push selfie")));

        // Held: the stored sign-in is still the previous one, and input is free for the photo.
        QVERIFY(f->loginInteractor.isSelfieRequired());
        QCOMPARE(f->settings()->agent()->id, 1);
        QCOMPARE(f->settings()->accessToken(), QByteArray("T0"));
        QCOMPARE(loggedIn.count(), 0);
        QVERIFY(!f->info.isBlockInput());

        QVERIFY(QFileInfo::exists(writeFile(invoke(f->selfieModel.get(), "selfiePath").toString(), "jpeg")));
        f->source->deliver(TestPositionSource::fix(55.5, 37.5));
        f->server().setReply(QStringLiteral("POST"), selfieUploadPath, uploadStatus,
                             sent ? QByteArray("{}") : QByteArray(R"({"message":"Фото не принято"})"));
        f->replyProfile(R"({"id":2,"first_name":"Иван","last_name":"Петров"})");
        invoke(f->selfieModel.get(), "sendSelfie");
        // The request is awaited for both rows, because the server receives the upload whether it
        // then accepts or refuses it.
        TRY_COMPARE(f->client.transport.server.requests(QStringLiteral("POST"), selfieUploadPath).size(), 1);
        // The upload goes out with the held values.
        QCOMPARE(f->client.transport.server.requests(QStringLiteral("POST"), selfieUploadPath).first().header("access-token"),
                 QByteArray("T1"));
        TRY_VERIFY(!f->info.isBlockInput());

        // With the photo accepted the hold ends, and the stored agent and token change together to
        // 2 and T1.
        if (sent) {
            TRY_COMPARE(loggedIn.count(), 1);
            QVERIFY(!f->loginInteractor.isSelfieRequired());
            QCOMPARE(f->settings()->agent()->id, 2);
            QCOMPARE(f->settings()->accessToken(), QByteArray("T1"));
            return;
        }
        // After a refusal the sign-in stays held, so the user is still on the way to a selfie and
        // nothing of user 2 has been stored.
        QVERIFY(f->shown.last().startsWith(QStringLiteral("error: ")));
        QVERIFY(f->loginInteractor.isSelfieRequired());
        QCOMPARE(f->settings()->agent()->id, 1);
        QCOMPARE(f->settings()->accessToken(), QByteArray("T0"));

        // Leaving the page gives the held sign-in up.
        invoke(f->selfieModel.get(), "backToLoginPage");
        // Going back ends the hold without ever emitting `loggedIn`, and user 1 remains the stored
        // agent.
        QVERIFY(!f->loginInteractor.isSelfieRequired());
        QCOMPARE(f->pages.last(), QStringLiteral("push login"));
        QCOMPARE(f->settings()->agent()->id, 1);
        QCOMPARE(loggedIn.count(), 0);
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its moc output included after the definition,
// as is done below.
TELVARION_TEST(LoginViewModelTest)

#include "LoginViewModelTest.moc"
