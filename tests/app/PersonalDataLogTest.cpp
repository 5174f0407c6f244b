/*
 * Runs the program's own sign-in, profile, signer, answer, conference, search, push and upload
 * paths against a test HTTP server while its log messages are caught, then searches those messages
 * for the personal values that passed through. A path first proves that it ran, by a request's
 * body, a signal, a stored row or a log line, because an empty log would pass the search as well.
 * The first test covers the account and the signer in one go; the second runs one Road function
 * per data row, and that function hands back the values to search for. The catcher must exist
 * before the path starts, and the search comes after its last wait.
 */
#include "EventWait.h"
#include "FakeNotificationService.h"
#include "LoopbackVksApi.h"
#include "MediaFiles.h"
#include "MessageCatcher.h"
#include "RequireWritten.h"
#include "RootFixture.h"
#include "TestRegistry.h"
#include "../storage/ExecutionFixture.h"

#include "app/ControlService.h"
#include "app/NotificationsController.h"
#include "interactors/async/AttachmentUploaderAction.h"
#include "model/account/AgentDataHeader.h"
#include "platform/push/Client.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonDocument>
#include <QQuickView>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString signInPath = QStringLiteral("/api/v1/auth/sign_in");
const QString profilePath = QStringLiteral("/api/v1/actor/profile");
const QString findPath = QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes");
// The number at the end is the id that the faked reply to findPath gives, so the two have to
// change together or the signer's look-up gets no answer.
const QString envelopePath = QStringLiteral("/api/v1/actor/smev_converts/envelopes/21");

// The user's profile: who they are, how to reach them, where they live and work.
const QByteArray profile = R"({"id":7,"email":"ivan.petrov@example.org","first_name":"Иннокентий",
  "last_name":"Петровский","middle_name":"Всеволодович","full_name":"Петровский Иннокентий Всеволодович",
  "search_name":"петровский иннокентий","phone_number":"+79161234567","snils":"112-233-445 95",
  "inn":"502912345678","account_type":"inspector",
  "home_address":"Тверская улица, 7","work_address":"Невский проспект, 28",
  "home_geo":{"type":"Point","coordinates":[37.6173289,55.7558261]},
  "work_geo":{"type":"Point","coordinates":[30.3158799,59.9390812]},
  "organization":{"id":9,"name":"Инспекция","ogrn":"1027700132195"}})";

/**
 * The first message that holds one of the values whole, or one of the coordinates' first digits, as
 * "pattern in: text"; empty when none does.
 */
QString firstLeak(const QList<MessageCatcher::Message> &messages, const QStringList &values,
                  const QStringList &coordinates = {})
{
    // The lookbehind refuses a word character or a dot before the value and the lookahead refuses
    // a word character after it: 4519 is found in "series 4519," but not in "145190" or "0.4519".
    // Without the Unicode option \w covers ASCII only, so a Cyrillic value is found inside a
    // longer Cyrillic word too. Matching is case-sensitive.
    QList<QRegularExpression> patterns;
    // Whole values only: a port or a time may hold the same digits inside a longer number.
    for (const QString &value : values)
        patterns << QRegularExpression(QStringLiteral("(?<![\\w.])%1(?!\\w)").arg(QRegularExpression::escape(value)));
    // No lookahead here, so more digits may follow: 37.617 is found in "37.6173289" but not in
    // "137.617". The escape keeps the dot a literal dot.
    for (const QString &value : coordinates)
        patterns << QRegularExpression(QStringLiteral("(?<![\\w.])%1").arg(QRegularExpression::escape(value)));
    // Values are the outer loop, so the result is the first value in the list that leaks, not the
    // earliest leaking message. The text is cut to 400 characters to keep the failure readable.
    for (const QRegularExpression &pattern : patterns) {
        for (const MessageCatcher::Message &message : messages) {
            if (pattern.match(message.text).hasMatch())
                return pattern.pattern() + QStringLiteral(" in: ") + message.text.left(400);
        }
    }
    return QString();
}

/** The signed-in inspector, whose name the conference's join message carries. */
AgentData inspector()
{
    // The names must stay the same as those joinConference hands back; if they differed, the
    // search would look for names that the program was never given.
    return AgentData(QStringLiteral("i.petrovsky@example.org"), 7, QString(), QStringLiteral("Иннокентий"),
                     QStringLiteral("Петровский"), QStringLiteral("Всеволодович"), {}, false,
                     QStringLiteral("inspector"), 0);
}

/** Drives one road as its page does and gives the values that must stay out of the log. */
using Road = void (*)(RootFixture &fixture, const MessageCatcher &catcher, QStringList &values);

/**
 * Own task of the execution opened on its first question: a text (11), a number (12), an address (13)
 * and a text (14) shown once the first text, read as the conditions read it, is "yes".
 */
ComponentsViewModel *openOwnTask(RootFixture &fixture, int executionId)
{
    CompositionRoot &root = *fixture.root;
    ReserveData content = ExecutionFixture::twoChains(executionId);
    content.components << ExecutionFixture::component(13, ComponentType::Address, 1, 101, 3, executionId)
                       << ExecutionFixture::component(14, ComponentType::InputString, 1, 101, 4, executionId);
    // Ties component 14 to the answer of 11, so a text typed into 11 is an operand of a condition
    // as well as a part of the sent body, and both uses come under the log check.
    const QString firstIsYes = QStringLiteral(
        R"({"operator":"==","operand":{"type":"non_strict_answer","value":{"find_by":{"question_component_id":11}}},)"
        R"("other_operand":{"type":"value","value":"yes"}})");
    content.componentConditions = {ComponentConditionData(1, executionId, 14, firstIsYes, QString(),
                                                          QStringLiteral("visible"), QString(), QString(), QString(),
                                                          QString())};
    // The content and the task's row are stored before the page loads, since
    // loadDataAndBuildChains is given only the id and the type and has to find the rest in
    // storage.
    REQUIRE_WRITTEN(root.localStorage()->saveReserveData(content));
    TaskItem task;
    task.executionId = executionId;
    task.taskSource = QStringLiteral("OUR_TASKS");
    task.type = QStringLiteral("my");
    REQUIRE_WRITTEN(root.taskRepository()->saveTasks({task}));
    TaskProgressViewModel *screen = root.models()->taskProgressViewModel();
    screen->loadDataAndBuildChains(executionId, QStringLiteral("my"));
    screen->setActiveQuestion(0, 0);
    ComponentsViewModel *list = root.models()->componentsViewModel();
    // Reloaded after the active question is set, so that the list the callers search with shown()
    // is built for that question.
    list->reloadAll();
    return list;
}

/** The shown view model of the component; null when it is not shown. */
BaseComponentViewModel *shown(ComponentsViewModel *list, int componentId)
{
    for (int i = 0; i < list->componentModelsCount(); ++i) {
        if (list->getComponentModel(i)->componentItem().key.componentId == componentId)
            return list->getComponentModel(i);
    }
    // Callers have to check for null: sendTextAnswer and searchAddress stop with QVERIFY before
    // they touch the view model.
    return nullptr;
}

// Types and saves two answers, sends them, and takes the values from what was typed. The body of
// the request is checked before the values are handed back, so a log without them means that they
// were sent and not logged, rather than never used.
void sendTextAnswer(RootFixture &fixture, const MessageCatcher &, QStringList &values)
{
    const int executionId = 8601;
    const QString answersPath = QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
    fixture.server.setReply(QStringLiteral("POST"), answersPath, 200, R"({"success":true})");
    ComponentsViewModel *list = openOwnTask(fixture, executionId);
    BaseComponentViewModel *text = shown(list, 11);
    BaseComponentViewModel *number = shown(list, 12);
    QVERIFY(text && number);
    // What the owner told the inspector, typed into a text answer; a measurement typed into a number.
    const QString typed = QStringLiteral("Владелец Пантелеймон Вишневецкий, тел. 89035550123");
    text->setProperty("answerLiveData", typed);
    // Called by name because the pointer is of the base type. invokeMethod returns false when no
    // such method exists, so a renamed save fails here and not later as a missing answer.
    QVERIFY(QMetaObject::invokeMethod(text, "save"));
    number->setProperty("answerLiveData", QStringLiteral("48213"));
    QVERIFY(QMetaObject::invokeMethod(number, "save"));

    TaskProgressViewModel *screen = fixture.root->models()->taskProgressViewModel();
    // The spy is made before the send, or a signal emitted early would be missed and the wait
    // below would time out.
    QSignalSpy sentSignal(screen, &TaskProgressViewModel::sendAnswersIsSuccess);
    screen->sendAnswers();
    // The server's count comes before the client has read the reply: the road ends with the page told.
    TRY_COMPARE(sentSignal.count(), 1);
    QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), 1);
    const QByteArray sent = fixture.server.requests(QStringLiteral("POST"), answersPath).value(0).body;
    QVERIFY2(sent.contains(typed.toUtf8()) && sent.contains("48213"), sent.constData());
    // The typed sentence is split into its telling parts, so a log line that carries just the
    // surname or just the phone is caught, which a search for the whole sentence would miss.
    values = QStringList{QStringLiteral("Пантелеймон"), QStringLiteral("Вишневецкий"),
                         QStringLiteral("89035550123"), QStringLiteral("48213")};
}

void joinConference(RootFixture &fixture, const MessageCatcher &, QStringList &values)
{
    // The 57 in the path is the task's roomId below; with another room the posts would go to a
    // path that has no reply set and that the waits do not count.
    const QString logPath = QStringLiteral("/api/v1/actor/vks/57/log");
    fixture.server.setReply(QStringLiteral("POST"), logPath, 200, R"({"success":true})");
    TaskItem task;
    task.executionId = 8701;
    task.type = QStringLiteral("my");
    task.mediaServerUrl = QStringLiteral("wss://media.example/room");
    task.roomId = 57;
    task.roomName = QStringLiteral("Проверка");
    task.roomPin = 735194;
    QVERIFY(fixture.root->taskRepository()->saveTasks({task}));

    VKSInteractor *conference = fixture.root->vksInteractor();
    emit conference->processStartVks(8701);
    TRY_VERIFY(fixture.requestCount(QStringLiteral("POST"), logPath) >= 1);
    // The first post is the join message. The PIN is stored in the task as a number and leaves as
    // a string inside "data", which shows that it really went through the program before the log
    // is searched for it.
    const QJsonObject join =
        QJsonDocument::fromJson(fixture.server.requests(QStringLiteral("POST"), logPath).value(0).body).object();
    QCOMPARE(join.value(QLatin1String("data")).toObject().value(QLatin1String("pin")).toString(),
             QStringLiteral("735194"));
    conference->stopVKS();
    // Stopping posts a second message. Waiting for it keeps what is logged on leaving the
    // conference up to that request within the search.
    TRY_VERIFY(fixture.requestCount(QStringLiteral("POST"), logPath) >= 2);
    values = QStringList{QStringLiteral("735194"), QStringLiteral("Иннокентий"), QStringLiteral("Петровский")};
}

void searchAddress(RootFixture &fixture, const MessageCatcher &, QStringList &values)
{
    fixture.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/addresses/"), 200,
                            R"([{"full_address":"г. Москва, ул. Ленина, д. 5","city":"Москва","street":"Ленина",)"
                            R"("house":"5"}])");
    ComponentsViewModel *list = openOwnTask(fixture, 8801);
    BaseComponentViewModel *address = shown(list, 13);
    QVERIFY(address);
    // The string form of SIGNAL is used because filterResultUpdated is looked up on the object's
    // real class at run time, while the pointer is of the base type.
    QSignalSpy suggestions(address, SIGNAL(filterResultUpdated()));
    QVERIFY(QMetaObject::invokeMethod(address, "searchBySearchFieldRequest",
                                      Q_ARG(QString, QStringLiteral("ул. Ленина & 5"))));
    TRY_COMPARE(suggestions.count(), 1);
    // The ampersand in the search proves the encoding: sent raw, it would split the query, and the
    // first item's value would end before it instead of being the whole text.
    QCOMPARE(fixture.server.requests(QStringLiteral("GET"), QStringLiteral("/api/v3/addresses/")).value(0).queryItems.value(0).second,
             QStringLiteral("ул. Ленина & 5"));
    // The search as the URL carries it, too.
    values = QStringList{QStringLiteral("Ленина"), QStringLiteral("Москва"),
                         QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("Ленина")))};
}

void readAppealCard(RootFixture &fixture, const MessageCatcher &catcher, QStringList &values)
{
    fixture.server.setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1"), 200,
                            R"({"id":"A1","appeal_info":{"inspectors":[{"id":"i1","name":"Евлампий Тихомиров"},)"
                            R"({"id":"i2","name":"Агриппина Ступицына"}]}})");
    fixture.root->models()->activitiesListModel()->loadActivityCardByNotificationData(4, QStringLiteral("A1"));
    // The end of this path is known only from the log, which is why a Road is given the catcher.
    // The text must match the program's message letter for letter, spelling included, or the wait
    // times out.
    TRY_VERIFY(catcher.contains(QStringLiteral("Getting activity - succesfully.")));
    values = QStringList{QStringLiteral("Евлампий"), QStringLiteral("Тихомиров"), QStringLiteral("Агриппина"),
                         QStringLiteral("Ступицына")};
}

void showAndTapPush(RootFixture &fixture, const MessageCatcher &, QStringList &values)
{
    // The fake service is up before the controller is made, so the controller finds a notification
    // service on the bus. Locals are destroyed in reverse order, so the controller goes before the
    // view and the service it works with.
    FakeNotificationService service;
    QVERIFY(service.isServing());
    QQuickView view;
    fixture.root->setupView(&view);
    NotificationsController controller(nullptr, {}, fixture.root.get(), &view,
                                       QStringLiteral("/nonexistent/applicationid"));
    // The tap wakes the program through its own service, as on the phone.
    QObject application;
    // Owned by application, which is declared after the controller and so is destroyed first; the
    // connection below is gone before the controller is.
    auto *control = new ControlService(&application);
    QObject::connect(control, &ControlService::showGui, &controller, &NotificationsController::showGui);

    // What the platform puts into a push: who to call, where, about which task.
    const QString data = QStringLiteral(R"({"execution_id":"42","contact":"Феофилакт Загорулько",)"
                                        R"("phone":"+79265550177","address":"Пречистенка, 12"})");
    // Addressed to this process's own unique bus name, so the push comes in through D-Bus and the
    // client's registered object, not by a direct call. A wrong path or method would come back as
    // an error message and fail the reply check.
    QDBusMessage push = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(),
                                                       Aurora::PushNotifications::Client::objectPath(),
                                                       Aurora::PushNotifications::Client::interfaceName(),
                                                       QStringLiteral("deliverPush"));
    push.setArguments({data, QStringLiteral("Загорулько ждёт"), QStringLiteral("Позвоните +79265550177")});
    QCOMPARE(QDBusConnection::sessionBus().call(push).type(), QDBusMessage::ReplyMessage);
    TRY_COMPARE(service.calls().size(), 1);
    const uint id = 100;
    // The row has to be there before the tap: the tap's effect is seen below as the row's removal,
    // and an empty result would prove nothing if the row had never been stored.
    TRY_COMPARE(fixture.root->notificationRepository()->getNotificationsByIds({int(id)}).size(), 1);

    service.invokeAction(id, QStringLiteral("default"));
    TRY_VERIFY(fixture.root->notificationRepository()->getNotificationsByIds({int(id)}).isEmpty());
    values = QStringList{QStringLiteral("Феофилакт"), QStringLiteral("Загорулько"), QStringLiteral("79265550177"),
                         QStringLiteral("Пречистенка")};
}

void uploadToASignedAddress(RootFixture &fixture, const MessageCatcher &, QStringList &values)
{
    const int executionId = 8901;
    // The storage's address of the file, signed for a while: its query is a credential.
    const QString signedUrl = QStringLiteral("https://files.example/900.jpg?X-Amz-Credential=AKIAQ7XR3&"
                                             "X-Amz-Signature=5f2b9c0e7d41");
    fixture.server.setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/%1/images").arg(executionId),
                            200, QStringLiteral(R"({"id":900,"url":"%1","size":12})").arg(signedUrl).toUtf8());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("photo.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(MediaFiles::jpegWithExif()) > 0);
    // Closed before the upload so that the buffered bytes are on disk when the uploader reads the
    // file. The temporary folder lives until the function returns, past the wait for the upload.
    file.close();
    AttachmentItem photo;
    photo.id = 1;
    photo.fileUrl = file.fileName();
    photo.type = ComponentType(ComponentType::Photo);
    photo.executionId = executionId;
    photo.componentId = 16;

    AttachmentUploaderAction upload(photo, fixture.root->apiRepository());
    bool finished = false;
    QString error;
    // Success and failure both set finished, so a refused upload ends the wait at once and shows
    // its message in the comparison below, instead of a bare timeout. The callbacks hold
    // references to locals, which is why both are declared before the call.
    upload.execute([&finished] { finished = true; }, {},
                   [&finished, &error](const QString &message) {
                       error = message;
                       finished = true;
                   });
    TRY_VERIFY(finished);
    QCOMPARE(error, QString());
    // The address is kept whole for the answers; only the log leaves out its query.
    QCOMPARE(upload.uploadedAttachment().serverUrl, signedUrl);
    // Only the two query values are searched for; the host and the path of the address may be
    // logged.
    values = QStringList{QStringLiteral("AKIAQ7XR3"), QStringLiteral("5f2b9c0e7d41")};
}

} // namespace

// Lets a function pointer travel through QTest's data table with addColumn and QFETCH. It stands
// outside the unnamed namespace because the macro specializes a Qt template, which must be done at
// global scope.
Q_DECLARE_METATYPE(Road)

// A person's data goes to the server, never to the log, which is uploaded to a log server of its own.
class PersonalDataLogTest : public QObject
{
    Q_OBJECT

private slots:
    void theRoadsThatCarryAPersonLogNoneOfItsValues()
    {
        RootFixture fixture;
        Models *models = fixture.root->models();
        fixture.server.setReply(QStringLiteral("POST"), signInPath, 200,
                                R"({"id":7,"email":"ivan.petrov@example.org","first_name":"Иннокентий",)"
                                R"("last_name":"Петровский","account_type":"inspector","screens":[]})",
                                {{"access-token", "T7"}, {"client", "C7"}, {"uid", "u7"}});
        fixture.server.setReply(QStringLiteral("GET"), profilePath, 200, profile);
        // The save is answered with the same full profile, so the personal values cross the
        // network code in both directions, as a request body and as a reply.
        fixture.server.setReply(QStringLiteral("PUT"), profilePath, 200, profile);
        fixture.server.setReply(QStringLiteral("GET"), profilePath + QStringLiteral("/schema"), 200,
                                R"({"fields":[]})");
        fixture.server.setReply(QStringLiteral("POST"), findPath, 200, R"({"id":21})");
        fixture.server.setReply(QStringLiteral("GET"), envelopePath, 200, R"({"result":{"oid":"1000777123"}})");
        // Made after the replies are set and before the sign-in, so everything logged from the
        // password on is caught.
        MessageCatcher catcher;

        // Sign-in and the profile it loads; the profile page's save sends it back.
        LoginViewModel *login = models->loginViewModel();
        QSignalSpy signedIn(login, &LoginViewModel::loggedInSuccessful);
        login->loginUser(QStringLiteral("ivan.petrov@example.org"), QStringLiteral("Pa55-word!"));
        TRY_COMPARE(signedIn.count(), 1);
        models->currentUserModel()->userProfileFromServer();
        // The sign-in reply has no phone number, so this value shows that the profile itself was
        // read. The save has to wait for it, since it sends back what the model holds.
        TRY_COMPARE(models->currentUserModel()->phoneNumber(), QStringLiteral("+79161234567"));
        models->currentUserModel()->updateProfile();
        TRY_COMPARE(fixture.requestCount(QStringLiteral("PUT"), profilePath), 1);

        // A signer entered by hand, whose identity the server looks up by name and identity document.
        EDSViewModel *eds = models->edsViewModel();
        eds->setForComponent(5, QString(), {});
        QSignalSpy signers(eds, &EDSViewModel::signSignersElementsChanged);
        eds->addSigner(QStringLiteral("Ферапонтов"), QStringLiteral("Мстислав"), QStringLiteral("Ипатьевич"),
                       QStringLiteral("4519"), QStringLiteral("731864"), QStringLiteral("17.03.2011"),
                       QStringLiteral("123-456-789 01"), QStringLiteral("770012345678"),
                       QStringLiteral("+79007654321"), QStringLiteral("m.ferapontov@example.org"));
        TRY_VERIFY(signers.count() >= 1);
        const QByteArray lookUp = fixture.server.requests(QStringLiteral("POST"), findPath).value(0).body;
        // Shows that the identity document's number was really sent, so its absence from the log
        // means something.
        QVERIFY2(lookUp.contains("731864"), lookUp.constData());
        eds->updateSignersFindStatuses();
        // This waits for the line that reports the found identifier. The identifier itself,
        // 1000777123, is among the values below, so the line may say that it came but not what it
        // is.
        TRY_VERIFY(catcher.contains(QStringLiteral("Получен ESIA oid")));

        // The surname is listed in both cases because the search is case-sensitive and the profile
        // holds both. The phone is listed with and without its plus: the bare digits are found
        // after a plus too, but the form with the plus is not found in bare digits. Addresses are
        // given by street name alone, so a partly logged address is caught as well.
        const QStringList values = {
            // The user.
            QStringLiteral("ivan.petrov@example.org"), QStringLiteral("Pa55-word!"), QStringLiteral("Иннокентий"),
            QStringLiteral("Петровский"), QStringLiteral("Всеволодович"), QStringLiteral("петровский"),
            QStringLiteral("+79161234567"), QStringLiteral("79161234567"), QStringLiteral("112-233-445 95"),
            QStringLiteral("502912345678"), QStringLiteral("Тверская"), QStringLiteral("Невский"),
            QStringLiteral("1027700132195"),
            // The signer.
            QStringLiteral("Ферапонтов"), QStringLiteral("Мстислав"), QStringLiteral("Ипатьевич"),
            QStringLiteral("4519"), QStringLiteral("731864"), QStringLiteral("17.03.2011"),
            QStringLiteral("123-456-789 01"), QStringLiteral("770012345678"), QStringLiteral("79007654321"),
            QStringLiteral("m.ferapontov@example.org"), QStringLiteral("1000777123")};
        // Coordinates in any precision: their first digits are enough to place a home.
        const QStringList coordinates = {QStringLiteral("37.617"), QStringLiteral("55.755"),
                                         QStringLiteral("30.315"), QStringLiteral("59.939")};
        const QList<MessageCatcher::Message> messages = catcher.messages();
        // Guards against a catcher that caught little or nothing, for which the search would find
        // no leak either.
        QVERIFY(messages.size() > 20);
        const QString leak = firstLeak(messages, values, coordinates);
        QVERIFY2(leak.isEmpty(), qPrintable(leak));
    }

    void whatAnInspectorTypesOrIsToldStaysOutOfTheLog_data()
    {
        // A new path is added as a function of type Road and a row here. Each row runs with its
        // own fixture and catcher, so the rows need no order among themselves.
        QTest::addColumn<Road>("road");
        QTest::newRow("text answer sent") << Road(&sendTextAnswer);
        QTest::newRow("conference joined with a PIN") << Road(&joinConference);
        QTest::newRow("address searched") << Road(&searchAddress);
        QTest::newRow("appeal card read") << Road(&readAppealCard);
        QTest::newRow("push shown and tapped") << Road(&showAndTapPush);
        QTest::newRow("upload to a signed address") << Road(&uploadToASignedAddress);
    }

    void whatAnInspectorTypesOrIsToldStaysOutOfTheLog()
    {
        QFETCH(Road, road);
        LoopbackVksApi *library = nullptr;
        RootFixture fixture([&library] {
            auto made = std::make_shared<LoopbackVksApi>();
            library = made.get();
            return made;
        });
        // The inspector and the session are written straight into the settings, so the paths start
        // signed in without a login page. This is done before the catcher is made, which leaves
        // the setup's own messages out of the search.
        REQUIRE_WRITTEN(fixture.root->settingsStore()->setAgent(inspector()));
        REQUIRE_WRITTEN(fixture.root->settingsStore()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("C7"), QStringLiteral("T7"), QStringLiteral("u7"))));
        MessageCatcher catcher;

        QStringList values;
        road(fixture, catcher, values);
        // A failed check inside a road returns from that function only, so the test has to stop
        // here itself; otherwise it would go on to search for values that were perhaps never set.
        if (QTest::currentTestFailed())
            return;
        // With no values firstLeak would build no patterns and return an empty string, and the row
        // would pass without having checked anything.
        QVERIFY(!values.isEmpty());
        // Debug lines are caught too: a later change of the log level brings back none of the values.
        QVERIFY(catcher.count(QtDebugMsg) > 0);
        const QString leak = firstLeak(catcher.messages(), values);
        QVERIFY2(leak.isEmpty(), qPrintable(leak));
    }
};

TELVARION_TEST(PersonalDataLogTest)

#include "PersonalDataLogTest.moc"
