/*
 * Builds the whole program behind a RootFixture, with a local HTTP server answering its requests,
 * and checks what one member's signal or action does to the others. A test first stores executions
 * and server replies, then drives the view models as the screens would, and reads the outcome from
 * spies, the server's recorded requests and local storage. The smaller tests cover sign-out on a
 * 401, list and proxy updates, and a change of user or organisation. The larger ones follow a
 * value typed but not saved through leaving, sending, signing out or moving on. The server's
 * replies have to be set before the step that requests them.
 */
#include "EventWait.h"
#include "ExecutionScreenSteps.h"
#include "RequireWritten.h"
#include "../storage/ExecutionFixture.h"
#include "RootFixture.h"
#include "../viewmodels/RefusedAnswerWrites.h"
#include "TestRegistry.h"

#include "common/pages/InfoConnectionsModel.h"
#include "engine/answers/text/StringAnswer.h"
#include "model/content/ComponentParamsData.h"
#include "model/kinds/ValidationType.h"
#include "storage/database/UnsentExecutions.h"
#include "model/content/entities/EntityData.h"
#include "model/content/entities/EntityValueData.h"
#include "viewmodels/components/BaseComponentViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace ExecutionScreenSteps;

namespace {
// Picks the manager that sends the refused request. The metatype declaration after the namespace
// is what lets these values travel through a QTest data column and QFETCH.
enum class Transport { Json, Upload, LogUpload };

const QString kHistoryPath = QStringLiteral("/api/v1/actor/notifications");
// Answers the POST that follows adding a signer; the id in its reply, 21 in the test, is the one
// envelopePath() then asks about.
const QString kFindPath = QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes");

QString envelopePath(int id)
{
    // For id 21 this gives "/api/v1/actor/smev_converts/envelopes/21", so a test can count the
    // polls made for one person.
    return QStringLiteral("/api/v1/actor/smev_converts/envelopes/%1").arg(id);
}

TestHttpServer::Reply historyReply(int unread, int delayMs = 0)
{
    // The unread count is the part the tests follow, since it ends up in the badge. A delay above
    // zero holds the reply back, so that it can arrive after the user has changed.
    TestHttpServer::Reply reply;
    reply.body = QStringLiteral(R"({"notifications":[],"meta":{"total_pages":1},"unread_count":%1})")
                     .arg(unread)
                     .toUtf8();
    reply.delayMs = delayMs;
    return reply;
}

/** The ids a choice's answer names, whether the body writes one id or a list of them. */
QList<int> idsIn(const QJsonValue &answer)
{
    // A body with [1,2] gives {1,2} and a body with plain 2 gives {2}; a missing answer, null or
    // text gives an empty list. Elements of an array go through QVariant, so an id written there
    // as "2" counts too, while a single id has to be a JSON number.
    QList<int> ids;
    if (!answer.isArray())
        return answer.isDouble() ? QList<int>{answer.toInt()} : ids;
    for (const QJsonValue &id : answer.toArray())
        ids << id.toVariant().toInt();
    return ids;
}

QString badge(BottomPanelModel *panel)
{
    // The notification entry is row 1 of the panel model. Its text is compared as a string, so an
    // unread count of 5 is expected as "5".
    return panel->data(panel->index(1, 0), BottomPanelModel::NotifyTextRole).toString();
}
}
Q_DECLARE_METATYPE(Transport)

// The connections the view-model set makes between its members and the root's transports.
class ViewModelSetWiringTest : public QObject
{
    Q_OBJECT

private slots:
    void aRefusedSignInSignsOutOnThePlatformTransportsOnly_data()
    {
        // The two flags are separate because a 401 ends a sign-in under two conditions at once:
        // the transport is one that signs out, and somebody is signed in. The log upload row
        // breaks the first condition, the last two rows the second.
        QTest::addColumn<Transport>("transport");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("signsOut");

        QTest::newRow("JSON") << Transport::Json << true << true;
        QTest::newRow("upload") << Transport::Upload << true << true;
        QTest::newRow("log upload") << Transport::LogUpload << true << false;
        // With nobody signed in there is no sign-in to end: the login page stays as it is.
        QTest::newRow("JSON, nobody signed in") << Transport::Json << false << false;
        QTest::newRow("upload, nobody signed in") << Transport::Upload << false << false;
    }

    void aRefusedSignInSignsOutOnThePlatformTransportsOnly()
    {
        QFETCH(Transport, transport);
        QFETCH(bool, signedIn);
        QFETCH(bool, signsOut);

        RootFixture fixture;
        // Storing the headers directly makes the root signed in without a login request, so the
        // 401 below is the one refusal the router can react to.
        if (signedIn) {
            REQUIRE_WRITTEN(fixture.root->settingsStore()->setAuthHeaders(
                AgentDataHeader(QStringLiteral("C1"), QStringLiteral("T1"), QStringLiteral("u1"))));
        }
        // The same path is refused for both methods because the JSON row sends a GET and the two
        // upload rows send a POST.
        fixture.server.setReply(QStringLiteral("GET"), QStringLiteral("/refused"), 401, R"({"message":"нет"})");
        fixture.server.setReply(QStringLiteral("POST"), QStringLiteral("/refused"), 401, R"({"message":"нет"})");
        GlobalRouter *router = fixture.root->globalRouter();
        // Both spies are attached before the request goes out, so a sign-out that follows the
        // reply at once is still counted.
        QSignalSpy clears(router, &GlobalRouter::clear);
        QSignalSpy pages(router, &GlobalRouter::push);
        JsonOutcome outcome;
        const QString base = fixture.server.baseUrl();
        const QString path = QStringLiteral("/refused");
        switch (transport) {
        case Transport::Json:
            fixture.root->jsonNetworkManager()->send(base, path, outcome.onSuccess(), outcome.onError(),
                                                     JsonNetworkManager::GET);
            break;
        case Transport::Upload:
        case Transport::LogUpload: {
            // Both upload rows send the same form through the same class. What differs is the
            // instance taken from the root, so a different result can come only from how the root
            // connected that instance.
            MultiPartNetworkManager *manager = transport == Transport::Upload
                ? fixture.root->uploadNetworkManager()
                : fixture.root->logUploadNetworkManager();
            manager->send(base, path, outcome.onSuccess(), outcome.onError(), MultiPartNetworkManager::POST,
                          oneFileForm(QStringLiteral("file"), QStringLiteral("a.txt"), "a"), {}, {}, 5000);
            break;
        }
        }
        // The refusal has to reach the caller's own error callback in all rows, whether or not a
        // sign-out goes with it.
        QVERIFY(settlesOnce(outcome));
        QCOMPARE(outcome.errors, 1);
        if (signsOut) {
            // Only the clear is waited for. The push is compared straight after it, so the login
            // page has to be pushed by the time the clear has been seen, and exactly once.
            TRY_COMPARE(clears.count(), 1);
            QCOMPARE(pages.count(), 1);
            QCOMPARE(pages.first().first().toString(), QStringLiteral("login"));
        } else {
            // A signal that should not come cannot be waited for, so the event loop runs for 100
            // ms to let an unwanted one show itself before the counts are read.
            QTest::qWait(100);
            QCOMPARE(clears.count(), 0);
            QCOMPARE(pages.count(), 0);
        }
    }

    // Emits taskTypeChanged by hand and reads the results without waiting, so the update and the
    // rebinding have to be finished when the emit returns. The search text is set on both proxies
    // first, as a leftover that the rebinding must remove.
    void aTaskTypeChangeUpdatesTheListThenRebindsBothProxies()
    {
        RootFixture fixture;
        Models *models = fixture.root->models();
        fixture.saveOwnTask(8201);
        models->tasksFilterModel()->setTaskFilter(QStringLiteral("склад"));
        models->taskByMarkerFiltersModel()->setTaskFilter(QStringLiteral("склад"));
        // The task is in the database but the list model has not been read again, so the row seen
        // after the signal must come from the update that the signal caused.
        QCOMPARE(models->taskListModel()->rowCount(), 0);

        emit models->taskListModel()->taskTypeChanged(true);
        QCOMPARE(models->taskListModel()->rowCount(), 1);
        // The proxies were rebound after the update: the search is gone and the new row shows.
        QCOMPARE(models->tasksFilterModel()->rowCount(), 1);
        // This proxy is checked by its search text and source model rather than by a row count,
        // because the saved task is only asserted to appear in the main list.
        QCOMPARE(models->taskByMarkerFiltersModel()->searchFilter(), QString());
        QCOMPARE(models->taskByMarkerFiltersModel()->sourceModel(), models->taskListByMarkerModel());
    }

    void anOrganisationChangeReloadsNotificationsAndClearsTasks()
    {
        RootFixture fixture;
        Models *models = fixture.root->models();
        fixture.saveOwnTask(8301);
        // The list is filled first so that the clearing below has something to remove; an empty
        // list would pass the check without any connection being made.
        models->taskListModel()->update();
        QCOMPARE(models->taskListModel()->rowCount(), 1);
        fixture.server.setReply(
            QStringLiteral("GET"), QStringLiteral("/api/v1/actor/notifications"), 200,
            R"({"notifications":[{"id":1,"title":"Новое","body":"текст"}],"meta":{"total_pages":1}})");
        // Counted relative to what has already been requested, because the number of history
        // requests made before the signal is not what is under test.
        const int before = fixture.requestCount("GET", "/api/v1/actor/notifications");

        emit models->currentUserModel()->organizationUpdateFinished();
        // Read without waiting: the tasks have to be gone when the emit returns, whereas the
        // notifications need a round trip to the server and are waited for.
        QCOMPARE(models->taskListModel()->rowCount(), 0);
        TRY_COMPARE(fixture.requestCount("GET", "/api/v1/actor/notifications"), before + 1);
        TRY_COMPARE(models->notificationsModel()->rowCount(), 1);
        // The list is cleared, not reloaded.
        QTest::qWait(50);
        QCOMPARE(models->taskListModel()->rowCount(), 0);
    }
    // Signs in one user, leaves a signer check and a delayed history reply pending, then signs in
    // a second user. The two sign-ins carry the tokens "TA" and "TB", and the unread counts 5, 7
    // and 2 tell apart the first load, the late reply and the second user's load.
    void anotherUsersSignInLeavesNothingOfThePreviousUsersDialogOrBadge()
    {
        RootFixture fixture;
        Models *models = fixture.root->models();
        LoginViewModel *login = models->loginViewModel();
        EDSViewModel *eds = models->edsViewModel();
        // One spy spans both sign-ins, which is why the second one is waited for as a count of 2.
        QSignalSpy signedIn(login, &LoginViewModel::loggedInSuccessful);

        fixture.replySignIn(1, "TA");
        fixture.server.setReply(QStringLiteral("GET"), kHistoryPath, historyReply(5));
        login->loginUser(QStringLiteral("a@example.org"), QStringLiteral("p"));
        TRY_COMPARE(signedIn.count(), 1);
        TRY_COMPARE(badge(models->bottomPanelModel()), QStringLiteral("5"));

        // A person entered in the signers dialog whose identity check is still open.
        fixture.server.setReply(QStringLiteral("POST"), kFindPath, 200, R"({"id":21})");
        // With a null result the person's check gets no outcome, so a further poll would have a
        // reason to ask about envelope 21 again. That makes the missing request after the change
        // of user meaningful.
        fixture.server.setReply(QStringLiteral("GET"), envelopePath(21), 200, R"({"result":null})");
        eds->setForComponent(5, QString(), {});
        eds->updateItems();
        eds->getSignRequestSigners(QString());
        QSignalSpy candidates(eds, &EDSViewModel::signSignersElementsChanged);
        eds->addSigner(QStringLiteral("Смирнов"), QStringLiteral("Сергей"), QStringLiteral("Петрович"),
                       QStringLiteral("4510"), QStringLiteral("123456"), QStringLiteral("01.02.2010"),
                       QStringLiteral("123-456-789 01"), QStringLiteral("7700"), QStringLiteral("+7900"),
                       QStringLiteral("s@example.org"));
        // The candidate is added only after the server has answered the POST, so the list size and
        // the poll have to wait for this signal; polling earlier would have no envelope id to ask
        // about.
        TRY_COMPARE(candidates.count(), 1);
        QCOMPARE(eds->getSignSignersListSize(), 2);
        eds->updateSignersFindStatuses();
        TRY_COMPARE(fixture.server.requests(QStringLiteral("GET"), envelopePath(21)).size(), 1);
        // The token shows on whose behalf the poll went out. It is checked here for the first
        // user, and again at the end for whatever requests were recorded by then.
        QCOMPARE(fixture.server.requests(QStringLiteral("GET"), envelopePath(21)).first().header("access-token"),
                 QByteArray("TA"));

        // A reload of the history the server answers only after the next user has signed in.
        const int historyBefore = fixture.requestCount(QStringLiteral("GET"), kHistoryPath);
        fixture.server.setReply(QStringLiteral("GET"), kHistoryPath, historyReply(7, 1000));
        models->notificationsModel()->loadNotifications();
        // The request has to be at the server before the reply is replaced below. Otherwise it
        // could be answered with the count of 2 at once, and no late reply of the previous user
        // would exist to test against.
        TRY_COMPARE(fixture.requestCount(QStringLiteral("GET"), kHistoryPath), historyBefore + 1);

        // Set before the logout, so that the history load belonging to the next sign-in finds the
        // count of 2 and no delay.
        fixture.server.setReply(QStringLiteral("GET"), kHistoryPath, historyReply(2));
        models->currentUserModel()->logout();
        fixture.replySignIn(2, "TB");
        login->loginUser(QStringLiteral("b@example.org"), QStringLiteral("p"));
        TRY_COMPARE(signedIn.count(), 2);

        // The dialog's poll, as its page runs it, asks nothing about the previous user's person.
        eds->updateSignersFindStatuses();
        QCOMPARE(eds->getSignSignersListSize(), 0);
        QCOMPARE(eds->getSignersListSize(), 0);
        TRY_COMPARE(badge(models->bottomPanelModel()), QStringLiteral("2"));
        // Long enough for the previous user's late history reply to have come.
        QTest::qWait(1500);
        for (const TestHttpServer::Request &request : fixture.server.requests(QStringLiteral("GET"), envelopePath(21)))
            QCOMPARE(request.header("access-token"), QByteArray("TA"));
        // Still the single request from before the logout. The loop above alone would also pass
        // for several requests under the old token, so the count is needed beside it.
        QCOMPARE(fixture.server.requests(QStringLiteral("GET"), envelopePath(21)).size(), 1);
        QCOMPARE(badge(models->bottomPanelModel()), QStringLiteral("2"));
        QCOMPARE(models->notificationsModel()->unseenCount(), 2);
    }

    // Prepares a waiting execution with one root, replaces that root to imitate a restart, and
    // then signs in. The answers must go out because of the sign-in itself, without any change of
    // the connection to trigger them, and must go out once.
    void aSignInSendsWhatWaitedReadyOnASteadyConnection()
    {
        // Left ready to send by the last run; this run starts online and stays online.
        const int executionId = 8501;
        const QString answersPath = QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
        RootFixture fixture;
        QVERIFY(fixture.root->localStorage()->saveReserveData(ExecutionFixture::twoChains(executionId)));
        TaskItem task;
        task.executionId = executionId;
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.type = QStringLiteral("my");
        QVERIFY(fixture.root->taskRepository()->saveTasks({task}));
        // Opened once on the execution screen, which records its answered chains, then answered.
        REQUIRE_WRITTEN(fixture.root->taskProgress()->buildFirstAnsweredChains(executionId));
        QVERIFY(fixture.root->localStorage()->saveAnswer(
            ComponentIdItem(11, 1, 0, 101, executionId),
            QSharedPointer<StringAnswer>::create(QStringLiteral("ответ до перезапуска"), ValidationItem())));
        // This state is what puts the execution among the stored ones that the next root finds. It
        // is set after the answer is saved, so what waits already contains the text looked for in
        // the request.
        QVERIFY(fixture.root->taskProgressInteractor()->updateExecutionState(executionId, true));
        // Written through the first root, since the second sets no sign-in of its own and
        // trySkipLogin() below depends on what was left behind.
        fixture.storeSignedInInspector();
        fixture.server.setReply(QStringLiteral("POST"), answersPath, 200, R"({"success":true})");

        // Reset before the new root is made: assigning directly would construct the second root
        // while the first still exists. Pointers taken from the old root are invalid from here on,
        // which is why the interactor and the login model are fetched afresh.
        fixture.root.reset();
        fixture.root = std::make_unique<CompositionRoot>();
        TaskProgressInteractor *progress = fixture.root->taskProgressInteractor();
        QCOMPARE(progress->getStoredExecutions().size(), 1);
        // Starting up must not send anything by itself. The pause gives an early request time to
        // show, so the one counted after the sign-in can be put down to the sign-in.
        QTest::qWait(100);
        QCOMPARE(fixture.requestCount("POST", answersPath), 0);

        LoginViewModel *login = fixture.root->models()->loginViewModel();
        QVERIFY(login->trySkipLogin());
        TRY_COMPARE(fixture.requestCount("POST", answersPath), 1);
        // The execution leaves the queue only some time after the request has been received, so
        // this is waited for separately. The repeated signal below has to find the queue already
        // empty.
        TRY_VERIFY(progress->getStoredExecutions().isEmpty());
        for (const TestHttpServer::Request &request : fixture.server.requests()) {
            if (request.path == answersPath)
                QVERIFY(request.body.contains("ответ до перезапуска"));
        }

        // A second sign-in signal with nothing left waiting must not send the same answers again;
        // the count stays at 1 after 300 ms.
        emit login->loggedIn();
        QTest::qWait(300);
        QCOMPARE(fixture.requestCount("POST", answersPath), 1);
    }

    void theScreenLeftThenAnotherTaskOpenedStoresOrKeepsWhatThePageShowed_data()
    {
        // Component 11 comes with the fixture's chains, while 34 to 38 are added by the test. The
        // refused column means that the value cannot be stored as an answer: for 11 through a
        // digits-only rule added in that case, for 35 and 38 through the field's own state.
        QTest::addColumn<int>("componentId");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("left");
        QTest::newRow("a text") << 11 << false << true;
        QTest::newRow("a text its rule refuses") << 11 << true << true;
        QTest::newRow("an address edited by hand") << 35 << true << true;
        QTest::newRow("another value picked") << 36 << false << true;
        QTest::newRow("another value ticked") << 34 << false << true;
        // Another execution opened while the screen still shows the fields: kept, as no store may run then.
        QTest::newRow("a text, the other task opened without leaving") << 11 << false << false;
        QTest::newRow("another value ticked, the other task opened without leaving") << 34 << false << false;
        QTest::newRow("a text its rule refuses, the other task opened without leaving") << 11 << true << false;
        QTest::newRow("a payment number typed") << 37 << false << true;
        QTest::newRow("a payment number typed, the other task opened without leaving") << 37 << false << false;
        QTest::newRow("a number typed where the task gives neither КБК nor УРН") << 38 << true << true;
        QTest::newRow("a number typed where the task gives neither КБК nor УРН, the other task opened without leaving")
            << 38 << true << false;
    }

    /**
     * The inspector changes a field of task 8502 without a save, the page leaves the execution screen and opens task
     * 8503's question, as a tab, a notification or the map does (or opens 8503 while the screen still shows them).
     * What the field showed is stored, or, refused, kept with its field and counted as waiting: opened again, 8502
     * shows it; the queue sends it or stops naming the field, and so does the Send, which stores a kept value it can;
     * the answer it replaced goes by neither.
     */
    void theScreenLeftThenAnotherTaskOpenedStoresOrKeepsWhatThePageShowed()
    {
        QFETCH(int, componentId);
        QFETCH(bool, refused);
        QFETCH(bool, left);
        // A value is stored only when it is acceptable and the screen was really left. So
        // component 11 with refused false and left true is stored, while the same text with left
        // false is kept, and "abc" is kept either way.
        const bool kept = refused || !left;
        const int executionId = 8502;
        const int otherId = 8503;
        const QString answersPath = QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
        RootFixture fixture;
        ReserveData content = ExecutionFixture::twoChains(executionId);
        content.components << ExecutionFixture::component(34, ComponentType::ListMultipleChoice, 1, 101, 9, executionId)
                           << ExecutionFixture::component(35, ComponentType::Address, 1, 101, 10, executionId)
                           << ExecutionFixture::component(36, ComponentType::ListSingleChoice, 1, 101, 11, executionId)
                           << ExecutionFixture::component(37, ComponentType::Uin, 1, 101, 12, executionId)
                           << ExecutionFixture::component(38, ComponentType::Uin, 1, 101, 13, executionId);
        // Only 37 gets these parameters. 38 is the same kind of field without them, and that
        // difference makes its typed number a refused one.
        content.componentParams << withKbk(executionId, 37);
        // Both choices get the same two values, 1 for "Вода" and 2 for "Газ", under an entity that
        // has the component's own id. The strings "2" and "1,2" expected below are these value
        // ids, not row positions.
        for (int choice : {34, 36}) {
            content.entities << EntityData(choice, choice, executionId, QStringLiteral("water"));
            content.entityValues
                << EntityValueData(1, choice, choice, executionId, QStringLiteral("Вода"), QString(), 1, false)
                << EntityValueData(2, choice, choice, executionId, QStringLiteral("Газ"), QString(), 2, false);
        }
        // The rule lets the first saved "1" through and refuses the later "abc", so the refused
        // row still has an earlier stored answer that must not be lost.
        if (refused && componentId == 11)
            content.componentParams << digitsOnly(executionId, 11);
        REQUIRE_WRITTEN(fixture.root->localStorage()->saveReserveData(content));
        REQUIRE_WRITTEN(fixture.root->localStorage()->saveReserveData(ExecutionFixture::twoChains(otherId)));
        fixture.saveOwnTasks({executionId, otherId});
        fixture.storeSignedInInspector();
        fixture.server.setReply(QStringLiteral("POST"), answersPath, 200, R"({"success":true})");
        // Two addresses are offered so that picking index 0 is a real choice. The edited text
        // further down is the first one with ", кв 5" appended, which matches neither.
        fixture.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/addresses/"), 200,
                                R"([{"full_address":"г Москва, ул Тверская, д 1","city":"г Москва"},)"
                                R"({"full_address":"г Казань, ул Баумана, д 2","city":"г Казань"}])");
        Models *models = fixture.root->models();
        QStringList told;
        QObject::connect(models->infoConnectionsModel(), &InfoConnectionsModel::showMessage,
                         [&told](const QString &text, InfoConnectionsModel::MessageType) { told << text; });
        TaskProgressViewModel *screen = models->taskProgressViewModel();
        ComponentsViewModel *page = models->componentsViewModel();
        openFirstQuestion(models, executionId);
        // The page replaces its fields when another question is opened, so a guarded pointer is
        // used: it turns null when the field is deleted instead of dangling.
        QPointer<BaseComponentViewModel> field = fieldOf(page, componentId);
        QVERIFY(field);

        // What the inspector saved first, then what the field shows unsaved, as the server would take it.
        LocalStorage *storage = fixture.root->localStorage();
        // Brings both kinds of answer to one string, so that stored, shown and replaced values
        // compare directly. A choice becomes its ids joined in stored order, such as "1,2"; other
        // fields give their text. With no row in storage the result is empty, because value(0)
        // yields a default entry.
        const auto storedText = [storage, componentId, executionId] {
            const AnsweredComponentData row = storage->getAnsweredComponent(executionId, 1, 0, componentId).value(0);
            QStringList ids;
            for (const QVariant &id : row.listAnswer)
                ids << id.toString();
            return componentId == 34 || componentId == 36 ? ids.join(QLatin1Char(',')) : row.stringAnswer;
        };
        QString shown;
        QString replaced;
        QString property = QStringLiteral("answerLiveData");
        if (componentId == 11) {
            // Two steps with a save between them: "1" becomes the stored answer, and the second
            // value is only shown. This gap between storage and screen is what the whole test is
            // about.
            field->setProperty("answerLiveData", QStringLiteral("1"));
            QVERIFY(QMetaObject::invokeMethod(field, "save"));
            shown = refused ? QStringLiteral("abc") : QStringLiteral("набрано, не сохранено");
            field->setProperty("answerLiveData", shown);
        } else if (componentId == 37 || componentId == 38) {
            // The field made its number, or an empty one, as it was shown; the inspector types another.
            shown = QStringLiteral("18800000001");
            field->setProperty("answerLiveData", shown);
        } else if (componentId == 35) {
            // The signal and the methods are addressed by name because the test holds the field
            // through its base class. The results must have arrived before index 0 is picked, as
            // the index refers to that result list.
            QSignalSpy found(field, SIGNAL(filterResultUpdated()));
            QVERIFY(QMetaObject::invokeMethod(field, "searchBySearchFieldRequest", Q_ARG(QString, QStringLiteral("ул"))));
            QVERIFY(found.wait(EventWait::limitMs));
            QVERIFY(QMetaObject::invokeMethod(field, "setAnswer", Q_ARG(int, 0)));
            QVERIFY(QMetaObject::invokeMethod(field, "save"));
            // The address field shows its edited text under another property, so the name is
            // remembered for the check after the task is opened again.
            property = QStringLiteral("answerLiveDataFullAddress");
            shown = QStringLiteral("г Москва, ул Тверская, д 1, кв 5");
            field->setProperty("answerLiveDataFullAddress", shown);
        } else {
            // The rows have to be listed before they can be picked by position. Position 0 is
            // value 1 and is saved; position 1 is value 2 and stays unsaved.
            QVERIFY(QMetaObject::invokeMethod(field, "showAllChooserObjects"));
            QVERIFY(QMetaObject::invokeMethod(field, "setAnswerLiveData", Q_ARG(int, 0)));
            QVERIFY(QMetaObject::invokeMethod(field, "save"));
            // The single choice takes the other value; the multiple one ticks it besides.
            QVERIFY(QMetaObject::invokeMethod(field, "setAnswerLiveData", Q_ARG(int, 1)));
            // For the single choice, value 2 takes the place of value 1. For the multiple choice
            // both are ticked, giving "1,2" against a stored "1".
            shown = componentId == 36 ? QStringLiteral("2") : QStringLiteral("1,2");
        }
        // Read after the field was changed and before the screen is left. The two checks that
        // follow prove that an unsaved difference exists; without one the rest could pass although
        // nothing was stored or kept.
        replaced = storedText();
        QVERIFY(field && field->hasUnstoredValue());
        QVERIFY(replaced != shown);

        // The screen is left, and task 8503 opened on its first question.
        if (left)
            screen->leaveExecution();
        openFirstQuestion(models, otherId);
        QVERIFY(fieldOf(page, 11));
        // Both executions have a component 11, so finding the field is not enough: its key shows
        // that the page has moved to the other task.
        QCOMPARE(fieldOf(page, 11)->componentItem().key.executionId, otherId);
        // This phrase marks the message for a value that could be neither stored nor kept. With a
        // working disk it must not appear, even for a refused value.
        QVERIFY2(told.filter(QStringLiteral("ни оставить")).isEmpty(), qPrintable(told.join(QLatin1String(" | "))));
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(executionId);
        const QString header = QStringLiteral("«component %1»").arg(componentId);
        if (kept) {
            // Kept with its field, the answer it replaced stays stored, and the execution waits for the inspector.
            QCOMPARE(storedText(), replaced);
            // The state and the text are both checked: the queue has to know that a person must
            // act, and the inspector has to be told which field is meant.
            QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::ForInspector);
            QVERIFY2(UnsentExecutions::waitingText(waiting).contains(header),
                     qPrintable(UnsentExecutions::waitingText(waiting)));
        } else {
            QCOMPARE(storedText(), shown);
            QVERIFY(waiting.waiting != UnsentExecutions::Waiting::ForInspector);
        }

        // Meanwhile the queue's road, then the Send of 8502 opened again, which shows what the field showed, waiting
        // only when it was kept: what goes is what the inspector last gave, or nothing, with words naming the field.
        const auto body = [&fixture, &answersPath](int index) {
            // An index past the recorded requests gives an empty body, so a request that never
            // came fails the comparison below instead of reading out of range.
            return fixture.server.requests(QStringLiteral("POST"), answersPath).value(index).body;
        };
        // Text fields are compared as strings, choices through their ids, so 2 or [2] both match
        // "2" and [1,2] matches "1,2". It is reached only by rows whose value is not refused, so
        // the address and component 38 need no branch of their own.
        const auto sentAsShown = [&](const QByteArray &sentBody) {
            const QJsonValue answer = answerIn(sentBody, componentId);
            if (componentId == 11 || componentId == 37)
                return answer.toString() == shown;
            QStringList ids;
            for (int id : idsIn(answer))
                ids << QString::number(id);
            return ids.join(QLatin1Char(',')) == shown;
        };
        QString queueWords;
        bool queueEnded = false;
        // Either callback ends the wait. The second also records the message, so empty words
        // afterwards mean that the queue finished without an objection.
        fixture.root->taskProgressInteractor()->sendStoredExecution(
            executionId, [&queueEnded](bool) { queueEnded = true; },
            [&queueWords, &queueEnded](const QString &message) {
                queueWords = message;
                queueEnded = true;
            });
        TRY_VERIFY(queueEnded);
        if (kept) {
            QVERIFY2(queueWords.contains(header), qPrintable(queueWords));
            // One kept field holds back the execution's whole request. Sending the rest would
            // deliver the older answer in place of the value that the inspector last saw.
            QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), 0);
        } else {
            QVERIFY2(queueWords.isEmpty(), qPrintable(queueWords));
            QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), 1);
            QVERIFY2(sentAsShown(body(0)), body(0).constData());
        }

        // The other task is left first, then 8502 is opened and its field looked up again, because
        // the earlier pointer belonged to a page that no longer exists.
        screen->leaveExecution();
        openFirstQuestion(models, executionId);
        field = fieldOf(page, componentId);
        QVERIFY(field);
        // The choices have no single text to compare here. What they show again is proved further
        // down by the body of the Send.
        if (componentId == 11 || componentId == 35 || componentId == 37 || componentId == 38)
            QCOMPARE(field->property(qPrintable(property)).toString(), shown);
        QCOMPARE(field->hasUnstoredValue(), kept);
        QSignalSpy sent(screen, &TaskProgressViewModel::sendAnswersIsSuccess);
        // This is 1 when the queue has already sent the answers and 0 when the value was kept. It
        // also serves as the index of the next request, so body(before) is the one made by this
        // Send.
        const int before = fixture.requestCount(QStringLiteral("POST"), answersPath);
        told.clear();
        screen->sendAnswers();
        if (refused) {
            // The messages were cleared just before the Send, so exactly one refusal is expected
            // from it, naming the field. The request count then has to stay where it was.
            const QStringList stopped = told.filter(QStringLiteral("Ответы не отправлены"));
            QVERIFY2(stopped.size() == 1 && stopped.first().contains(header), qPrintable(told.join(QLatin1String(" | "))));
            QTest::qWait(100);
            QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), before);
            QCOMPARE(sent.count(), 0);
            return;
        }
        // Reached by values that were stored and by acceptable ones that were only kept. For the
        // latter the Send has to store the value first, and afterwards nothing may be left
        // waiting.
        TRY_COMPARE(sent.count(), 1);
        QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), before + 1);
        QVERIFY2(sentAsShown(body(before)), body(before).constData());
        QCOMPARE(UnsentExecutions::waitingOf(executionId).waiting, UnsentExecutions::Waiting::Nothing);
    }

    void theScreenLeftOnAFullDiskStaysWhileAValueIsNeitherStoredNorKept_data()
    {
        // Leaving fails only when both ways out are closed. A stored answer needs no kept value,
        // so the last row leaves despite the refused inserts; a refused text cannot become an
        // answer, so losing the kept value alone is enough to stay.
        QTest::addColumn<bool>("ruleRefuses");
        QTest::addColumn<bool>("answersRefused");
        QTest::addColumn<bool>("stays");
        QTest::newRow("a text the disk takes neither as an answer nor as a kept value") << false << true << true;
        QTest::newRow("a text its rule refuses, the disk taking no kept value") << true << false << true;
        QTest::newRow("a text the disk stores, no kept value needed") << false << false << false;
    }

    /**
     * A full disk takes no kept value (and, in the first row, no answer): the screen's back stays, as a move does,
     * telling the inspector which field's value is in danger, with the field still showing it and the execution
     * still open; the answer it replaced is not sent meanwhile. With space again the same back leaves and the value
     * is stored (or kept, when its rule refuses it).
     */
    void theScreenLeftOnAFullDiskStaysWhileAValueIsNeitherStoredNorKept()
    {
        QFETCH(bool, ruleRefuses);
        QFETCH(bool, answersRefused);
        QFETCH(bool, stays);
        const int executionId = 8502;
        const QString answersPath = QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
        RootFixture fixture;
        ReserveData content = ExecutionFixture::twoChains(executionId);
        if (ruleRefuses)
            content.componentParams << digitsOnly(executionId, 11);
        REQUIRE_WRITTEN(fixture.root->localStorage()->saveReserveData(content));
        fixture.saveOwnTask(executionId);
        fixture.storeSignedInInspector();
        fixture.server.setReply(QStringLiteral("POST"), answersPath, 200, R"({"success":true})");
        Models *models = fixture.root->models();
        QStringList told;
        QObject::connect(models->infoConnectionsModel(), &InfoConnectionsModel::showMessage,
                         [&told](const QString &text, InfoConnectionsModel::MessageType) { told << text; });
        TaskProgressViewModel *screen = models->taskProgressViewModel();
        ComponentsViewModel *page = models->componentsViewModel();
        openFirstQuestion(models, executionId);
        QPointer<BaseComponentViewModel> field = fieldOf(page, 11);
        QVERIFY(field);
        field->setProperty("answerLiveData", QStringLiteral("1"));
        QVERIFY(QMetaObject::invokeMethod(field, "save"));
        const QString shown = ruleRefuses ? QStringLiteral("abc") : QStringLiteral("набрано, не сохранено");
        field->setProperty("answerLiveData", shown);
        LocalStorage *storage = fixture.root->localStorage();
        // Gives an empty string when there is no stored row, so the check for "1" below also
        // proves that the first save reached the storage.
        const auto storedText = [storage, executionId] {
            return storage->getAnsweredComponent(executionId, 1, 0, 11).value(0).stringAnswer;
        };
        QCOMPARE(storedText(), QStringLiteral("1"));
        told.clear();

        // The refusal lasts as long as this object does, which is why it is held by a pointer that
        // can be reset later. Checking isActive() guards against a run in which the writes would
        // quietly succeed and the test would prove nothing.
        auto noKeeping = std::make_unique<RefusedInserts>(QStringLiteral("keptshownvalue"));
        QVERIFY(noKeeping->isActive());
        std::unique_ptr<RefusedAnswerWrites> noAnswers;
        if (answersRefused) {
            noAnswers = std::make_unique<RefusedAnswerWrites>(11);
            QVERIFY(noAnswers->isActive());
        }
        // The return value says whether the execution was really left. A caller has to heed it,
        // because on false the page must go on showing the field.
        const bool left = screen->leaveExecution();
        QCOMPARE(left, !stays);
        if (!stays) {
            QCOMPARE(storedText(), shown);
            QVERIFY2(told.filter(QStringLiteral("ни оставить")).isEmpty(), qPrintable(told.join(QLatin1String(" | "))));
            // An execution id of 0 is how the screen model reports that nothing is open.
            QCOMPARE(screen->executionId(), 0);
            return;
        }
        // Told once, naming the field; the field and its execution stay as the inspector left them.
        QCOMPARE(told.filter(QStringLiteral("ни оставить")),
                 QStringList{ComponentsViewModel::notKeptText({QStringLiteral("component 11")})});
        QCOMPARE(screen->executionId(), executionId);
        // The same object is expected, not merely another field for component 11: a rebuilt field
        // would have lost the value that is shown and stored nowhere.
        QCOMPARE(fieldOf(page, 11), field.data());
        QCOMPARE(field->property("answerLiveData").toString(), shown);
        QVERIFY(field->hasUnstoredValue());
        QCOMPARE(storedText(), QStringLiteral("1"));
        QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), 0);

        // Space again: the same back leaves, the value stored, or kept with its field when its rule refuses it.
        noAnswers.reset();
        // Both refusals are lifted before the second attempt. The messages are cleared as well,
        // since the earlier warning would otherwise be found again.
        noKeeping.reset();
        told.clear();
        QVERIFY(screen->leaveExecution());
        QVERIFY2(told.filter(QStringLiteral("ни оставить")).isEmpty(), qPrintable(told.join(QLatin1String(" | "))));
        QCOMPARE(screen->executionId(), 0);
        // With the rule in force the stored answer stays "1" and "abc" is held as a kept value for
        // the inspector. Without it the typed text replaces "1" and nothing waits for the
        // inspector.
        QCOMPARE(storedText(), ruleRefuses ? QStringLiteral("1") : shown);
        QCOMPARE(UnsentExecutions::waitingOf(executionId).waiting == UnsentExecutions::Waiting::ForInspector,
                 ruleRefuses);
        // Opened again, both cases have to show the same text, although it comes from the kept
        // value in one and from the stored answer in the other.
        openFirstQuestion(models, executionId);
        QVERIFY(fieldOf(page, 11));
        QCOMPARE(fieldOf(page, 11)->property("answerLiveData").toString(), shown);
    }

    void theSendTheSignOutAndAMoveStoreWhatThePageShowsUnsaved_data()
    {
        // The string selects the branch taken below. "send" is the value handled by the final
        // else, so a new road needs a branch of its own or it would run as a Send.
        QTest::addColumn<QString>("road");
        QTest::newRow("the screen's Send") << QStringLiteral("send");
        QTest::newRow("the sign-out") << QStringLiteral("sign-out");
        QTest::newRow("a 401 of the server") << QStringLiteral("401");
        QTest::newRow("a move to the next question") << QStringLiteral("move");
    }

    /**
     * The execution screen of the program as it is put together: a text typed, a value of a multiple choice ticked
     * and a payment number typed over the one its field made, on one question, none saved, are all stored by the Send
     * (and sent), by the sign-out, by the sign-out a 401 of the server makes, or by a move to the next question.
     */
    void theSendTheSignOutAndAMoveStoreWhatThePageShowsUnsaved()
    {
        QFETCH(QString, road);
        const int executionId = 8502;
        const QString answersPath = QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
        RootFixture fixture;
        ReserveData content = ExecutionFixture::twoChains(executionId);
        content.components << ExecutionFixture::component(34, ComponentType::ListMultipleChoice, 1, 101, 9, executionId)
                           << ExecutionFixture::component(37, ComponentType::Uin, 1, 101, 10, executionId);
        content.componentParams << withKbk(executionId, 37);
        content.entities << EntityData(34, 34, executionId, QStringLiteral("water"));
        content.entityValues << EntityValueData(1, 34, 34, executionId, QStringLiteral("Вода"), QString(), 1, false)
                             << EntityValueData(2, 34, 34, executionId, QStringLiteral("Газ"), QString(), 2, false);
        REQUIRE_WRITTEN(fixture.root->localStorage()->saveReserveData(content));
        TaskItem task;
        task.executionId = executionId;
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.type = QStringLiteral("my");
        QVERIFY(fixture.root->taskRepository()->saveTasks({task}));
        fixture.storeSignedInInspector();
        fixture.server.setReply(QStringLiteral("POST"), answersPath, 200, R"({"success":true})");

        Models *models = fixture.root->models();
        TaskProgressViewModel *screen = models->taskProgressViewModel();
        // The order matters: the chains are loaded, the first question is made active, and only
        // then are the page's fields built from it. The three fields are looked up after that and
        // are not used again once the road has been taken.
        screen->loadDataAndBuildChains(executionId, QStringLiteral("my"));
        screen->setActiveQuestion(0, 0);
        ComponentsViewModel *page = models->componentsViewModel();
        page->reloadAll();
        BaseComponentViewModel *text = fieldOf(page, 11);
        BaseComponentViewModel *choice = fieldOf(page, 34);
        BaseComponentViewModel *number = fieldOf(page, 37);
        QVERIFY(text && choice && number);
        const QString numberTyped = QStringLiteral("18800000001");
        // Nothing is saved first for this field, so the typed number has to win over whatever the
        // field made when it was shown.
        number->setProperty("answerLiveData", numberTyped);
        QVERIFY(number->hasUnstoredValue());
        const QString typed = QStringLiteral("набрано, не сохранено");
        text->setProperty("answerLiveData", typed);
        QVERIFY(QMetaObject::invokeMethod(choice, "showAllChooserObjects"));
        // The second row by position: "Газ", value 2.
        QVERIFY(QMetaObject::invokeMethod(choice, "setAnswerLiveData", Q_ARG(int, 1)));
        // All three fields have to hold unsaved values at the same time. Storing just the one
        // edited last would then be caught by the checks at the end.
        QVERIFY(text->hasUnstoredValue() && choice->hasUnstoredValue());

        if (road == QLatin1String("sign-out")) {
            models->currentUserModel()->logout();
            // The headers disappearing marks the end of the sign-out. The storage is read
            // afterwards without waiting, so the values must have been stored by that time.
            TRY_VERIFY(!fixture.root->settingsStore()->hasAuthHeaders());
        } else if (road == QLatin1String("401")) {
            // An unrelated request gets the refusal, which shows that the fields are stored
            // whichever call of the JSON transport ends the sign-in.
            fixture.server.setReply(QStringLiteral("GET"), QStringLiteral("/refused"), 401, R"({"message":"нет"})");
            JsonOutcome outcome;
            fixture.root->jsonNetworkManager()->send(fixture.server.baseUrl(), QStringLiteral("/refused"),
                                                     outcome.onSuccess(), outcome.onError(), JsonNetworkManager::GET);
            QVERIFY(settlesOnce(outcome));
            TRY_VERIFY(!fixture.root->settingsStore()->hasAuthHeaders());
        } else if (road == QLatin1String("move")) {
            // The question is the execution's last: the step goes on to the chains.
            QCOMPARE(screen->onGoNext(), TaskProgressViewModel::GoBackToChainsPage);
        } else {
            QSignalSpy sent(screen, &TaskProgressViewModel::sendAnswersIsSuccess);
            screen->sendAnswers();
            TRY_COMPARE(sent.count(), 1);
            QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), 1);
            const QByteArray body = fixture.server.requests(QStringLiteral("POST"), answersPath).value(0).body;
            // The sent body is checked as well as the storage, because the request must be built
            // after the unsaved values were stored, not from the answers that were there before.
            QCOMPARE(answerIn(body, 11).toString(), typed);
            QCOMPARE(answerIn(body, 37).toString(), numberTyped);
            const QJsonValue ticked = answerIn(body, 34);
            // Only the second row was ticked and nothing was saved before, so the list holds the
            // single id 2, unlike the "1,2" of the test that saves value 1 first.
            QVERIFY2(ticked.isArray() && ticked.toArray().size() == 1 && ticked.toArray().at(0).toVariant().toInt() == 2,
                     body.constData());
        }
        // These checks are common to the four roads. For both kinds of sign-out they also prove
        // that the answers remain in local storage after the user is gone.
        LocalStorage *storage = fixture.root->localStorage();
        QCOMPARE(storage->getAnsweredComponent(executionId, 1, 0, 11).value(0).stringAnswer, typed);
        QCOMPARE(storage->getAnsweredComponent(executionId, 1, 0, 37).value(0).stringAnswer, numberTyped);
        QList<int> stored;
        for (const QVariant &id : storage->getAnsweredComponent(executionId, 1, 0, 34).value(0).listAnswer)
            stored << id.toInt();
        QCOMPARE(stored, QList<int>{2});
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its generated moc code has to be included at the
// end, after the class definition; without it the meta-object and the test slots would be
// undefined at link time.
TELVARION_TEST(ViewModelSetWiringTest)
#include "ViewModelSetWiringTest.moc"
