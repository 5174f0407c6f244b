/*
 * Checks, on the real composition root over a local HTTP server, that what one inspector loaded,
 * chose or typed neither shows nor goes out once another has signed in. A table maps a page
 * object's context name to a fill step, a reading of what it still holds and an optional action.
 * The main test takes a row, signs in the first inspector, fills the page, turns the given replies
 * into refusals, signs in the next, and then examines both the held text and the requests
 * received. A second table lists objects exempt from this, and a separate test makes the two
 * tables together match the context objects. The other tests follow single values across sign-ins,
 * among them typed answers that must come back to their owner.
 */
#include "EventWait.h"
#include "ExecutionScreenSteps.h"
#include "RequireWritten.h"
#include "../storage/ExecutionFixture.h"
#include "LoopbackVksApi.h"
#include "../viewmodels/MetaCall.h"
#include "RootFixture.h"
#include "TestRegistry.h"

#include "api/support/IssueItem.h"
#include "model/common/GeoStamp.h"
#include "model/content/answers/TrackPoint.h"
#include "network/RestApi.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/lists/filters/BaseFilterViewModel.h"
#include "vks/channel/ChannelTransport.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using MetaCall::invoke;

namespace {

// Every item of the first inspector carries this number; nothing of them may show or go out once the next
// inspector has signed in.
const QString kMark = QStringLiteral("86420");
// The same number as kMark, for ids that go into storage and JSON as integers. The two must change
// together, and so must the coordinates used below: 55.864201 and 37.864201 both contain the
// digits 86420, which is how a bare latitude can be recognised.
const int kItem = 86420;

const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");
const QString kSignInPath = QStringLiteral("/api/v1/auth/sign_in");
const QString kProfilePath = QStringLiteral("/api/v1/actor/profile");
const QString kHistoryPath = QStringLiteral("/api/v1/actor/notifications");
// The 5 in this path is the activity type that openActivities() passes to the list; with another
// type the request would miss the reply set here.
const QString kActivitiesPath = QStringLiteral("/api/v1/actor/activity_type/5/appeals");

/** Inspector 1, the first to sign in, and inspector 2, the next. */
enum Inspector { First = 1, Next = 2 };

// QJsonDocument takes an array and an object through different constructors, so the kind of value
// is chosen here. A value that is neither becomes an empty object and gives "{}".
QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

/** The lines of a page object's properties and rows that name the first inspector's items. */
QStringList markedLines(const QObject *page)
{
    return MetaCall::readAll(page).filter(kMark);
}

// Joined into one string, so that comparing it with an empty QString prints the left-over lines
// when the test fails.
QString marked(const QObject *page)
{
    return markedLines(page).join(QLatin1Char('\n'));
}

// For values reached by calls instead of properties and rows. It gives back the whole text and not
// just the number, so a failure shows where the number stood; a text without the mark becomes
// empty and counts as nothing held.
QString markedText(const QString &text)
{
    return text.contains(kMark) ? text : QString();
}

/** The other side of a call: a control person's phone in room 57, which asks to be let in. */
struct ControlPerson
{
    LoopbackVksApi api;
    // Declared after api because its callback sends through api: members are built in this order
    // and destroyed in reverse. The callback holds this object's address, so the object has to
    // stay where it was built.
    ChannelTransport transport{[this](const QByteArray &frame) { api.setToDataChannel(frame); },
                               [](const std::string &) {}};

    // The receiver is set before start(), so that a frame arriving during the join already reaches
    // the transport. The id 42 given here is the one that the request to enter and
    // reportPeerLeft() use later. False means the room was not entered within the time limit.
    bool join()
    {
        api.getFromDataChannel([this](const QByteArray &block) { transport.onFrame(block); });
        api.start(QStringLiteral("wss://media.example/room"), QStringLiteral("57"), QString(), QString(),
                  QStringLiteral("42"), false, nullptr, nullptr, 0, 0);
        return QTest::qWaitFor([this] { return api.isInRoom(); }, EventWait::limitMs);
    }
};

/**
 * The real composition root over a local server: inspectors sign in on the sign-in page as the program does,
 * and pages are filled by what the server gives. Every reply given for the first inspector's pages turns into a
 * refusal before the next signs in, so that what the next one's pages show can only come from what they kept.
 */
class Scene
{
public:
    Scene()
        : fixture([this] {
            // The program receives the shared pointer, while the scene keeps a bare one to steer
            // the same library from outside. The bare pointer does not keep the library alive.
            auto made = std::make_shared<LoopbackVksApi>();
            conferenceLibrary = made.get();
            return made;
        })
        , models(fixture.root->models())
        , signedIn(models->loginViewModel(), &LoginViewModel::loggedInSuccessful)
    {
        // The injunctions calls have a host setting of their own. It must name the loopback
        // address before a page loads injunctions, because their replies are set on the fixture's
        // server.
        fixture.root->restApi()->setInjunctionsHost(QStringLiteral("127.0.0.1"));
    }

    // Sets a reply and remembers its method and path, so that refuseGivenReplies() can turn it
    // into a refusal. A reply set directly on fixture.server is not remembered and stays in force
    // when the inspector changes.
    void reply(const QString &method, const QString &path, const QByteArray &body, int status = 200)
    {
        fixture.server.setReply(method, path, status, body);
        m_given.append({method, path});
    }

    /** The inspector signs in on the sign-in page; true once the profile and its form arrived. */
    bool signIn(Inspector inspector)
    {
        // The number of the enum is used as the account id, so the values 1 and 2 matter:
        // inspector 1 gets token TA and client C1, inspector 2 gets TB and C2.
        const int id = int(inspector);
        const QByteArray token = inspector == First ? "TA" : "TB";
        fixture.server.setReply(kPost, kSignInPath, 200,
                                QStringLiteral(R"({"id":%1,"email":"user%1@example.org","first_name":"Иван",)"
                                               R"("last_name":"Петров","account_type":"inspector","screens":[]})")
                                    .arg(id)
                                    .toUtf8(),
                                {{"access-token", token}, {"client", "C" + QByteArray::number(id)}, {"uid", "u"}});
        // The profile page of the first inspector shows a name of that inspector's only.
        const QString lastName = inspector == First ? QStringLiteral("Петров") + kMark : QStringLiteral("Сидоров");
        // The sign-in reply names both inspectors alike and without the mark, so a marked name on
        // the profile page can have come only from this reply.
        fixture.server.setReply(kGet, kProfilePath, 200,
                                QStringLiteral(R"({"id":%1,"first_name":"Иван","last_name":"%2"})")
                                    .arg(id)
                                    .arg(lastName)
                                    .toUtf8());
        fixture.server.setReply(kGet, QStringLiteral("/api/v1/actor/profile/schema"), 200, R"({"fields":[]})");
        // Set anew at each sign-in. A fill may have put its own history on this path and
        // refuseGivenReplies() a 404 after it; the next inspector then gets a valid, empty history
        // with nothing unread.
        fixture.server.setReply(kGet, kHistoryPath, 200,
                                R"({"notifications":[],"meta":{"total_pages":1},"unread_count":0})");
        // The spy lives as long as the scene and goes on counting, so a second sign-in is
        // recognised by one signal more than before and not by a count of one.
        const int before = signedIn.count();
        invoke(models->loginViewModel(), "loginUser",
               {QStringLiteral("user%1@example.org").arg(id), QStringLiteral("p")});
        // Two waits in turn: first for the signal of this sign-in, then for the input block to be
        // lifted, since loading goes on after the signal. If the first wait runs out the second is
        // not started, and a failed sign-in costs one time limit.
        return QTest::qWaitFor([&] { return signedIn.count() > before; }, EventWait::limitMs)
            && QTest::qWaitFor([&] { return !models->infoConnectionsModel()->isBlockInput(); }, EventWait::limitMs);
    }

    /** The first inspector's replies are refused from now on. */
    void refuseGivenReplies()
    {
        // qAsConst keeps the range loop from detaching the Qt list. A path given twice is simply
        // refused twice.
        for (const QPair<QString, QString> &given : qAsConst(m_given))
            fixture.server.setReply(given.first, given.second, 404, R"({"message":"Не найдено"})");
    }

    /** The requests received since the given count that name the first inspector's items. */
    QStringList markedRequestsSince(int count) const
    {
        // The count is the number of requests at an earlier moment and serves as the first index
        // to look at, so whatever arrived before it is left out.
        QStringList found;
        const QList<TestHttpServer::Request> requests = fixture.server.requests();
        for (int i = count; i < requests.size(); ++i) {
            const TestHttpServer::Request &request = requests.at(i);
            QByteArray parts;
            for (const TestHttpServer::Part &part : request.parts)
                parts += part.content;
            // Looks at the raw bytes of the address, the body and the multipart contents. This
            // works because digits are the same in Latin-1 and UTF-8 and are not changed by
            // percent-encoding. The entry recorded is the method and address, such as "GET /path",
            // even when the number stood in the body.
            if (request.target.contains(kMark.toLatin1()) || request.body.contains(kMark.toLatin1())
                || parts.contains(kMark.toLatin1()))
                found << request.method + QLatin1Char(' ') + QString::fromUtf8(request.target);
        }
        return found;
    }

    // The conference library the program's calls run on; set when the program makes it.
    LoopbackVksApi *conferenceLibrary = nullptr;
    // Its place among the members matters. It follows conferenceLibrary, whose null initializer
    // would otherwise run later and wipe a pointer set while the root is built, and it precedes
    // models and signedIn, which are both taken from it.
    RootFixture fixture;
    Models *models;
    QSignalSpy signedIn;
    // Joins a call of the first inspector's; leaves before the program ends.
    ControlPerson person;

private:
    QList<QPair<QString, QString>> m_given;
};

// The execution of the first inspector's own task, its first question on screen.
const int kStringComponent = 11;
// The field that the typing tests write to and read back. Component 11 beside it is stored too but
// is left alone.
const int kTypedComponent = 12;

// The 1 and the 101 repeat what storeExecution() gives components 11 and 12. Component 21 is
// stored under 2 and 201, so this key does not describe it.
ComponentIdItem keyOf(int componentId)
{
    return ComponentIdItem(componentId, 1, 0, 101, kItem);
}

/** Stores the execution, its components with the parameters given, as an own task of the inspector signed in. */
bool storeExecution(Scene &scene, const QList<ComponentParamsData> &params = {})
{
    using namespace ExecutionFixture;
    // The fixture's execution is the base, and its components are replaced as a whole: 11 and 12
    // belong to the first question, 21 to the second chain's. The parameters stay empty unless a
    // caller passes rules, such as the digits-only one.
    ReserveData content = twoChains(kItem);
    content.components = {component(kStringComponent, ComponentType::InputString, 1, 101, 1, kItem),
                          component(kTypedComponent, ComponentType::InputString, 1, 101, 2, kItem),
                          component(21, ComponentType::InputString, 2, 201, 1, kItem)};
    content.componentParams = params;
    if (!scene.fixture.root->localStorage()->saveReserveData(content))
        return false;
    // The task and the stored content are tied together by the execution id. The content goes in
    // first, and if that fails no task is saved. Tests call this again after a switch, to give the
    // next inspector a task with the very same id.
    TaskItem task;
    task.executionId = kItem;
    task.taskSource = QStringLiteral("OUR_TASKS");
    task.type = QStringLiteral("my");
    return scene.fixture.root->taskRepository()->saveTask(task);
}

// Searches the components now on screen by id and returns null when the field is not among them,
// so callers verify the result. They also ask again after opening the execution anew, instead of
// keeping a pointer from the earlier opening.
BaseComponentViewModel *shown(Scene &scene, int componentId)
{
    ComponentsViewModel *components = scene.models->componentsViewModel();
    for (int i = 0; i < components->componentModelsCount(); ++i) {
        BaseComponentViewModel *viewModel = components->getComponentModel(i);
        if (viewModel->componentItem().key.componentId == componentId)
            return viewModel;
    }
    return nullptr;
}

/** Opens the stored execution's first question as the execution screen does. */
void openExecution(Scene &scene)
{
    // The steps build on each other: the task is made known, its data and chains are loaded, a
    // question is made active, and only then are the components reloaded for that question.
    // Nothing is stored here, so this also opens an execution that has survived a sign-out.
    scene.fixture.root->taskStateManager()->addTask(kItem, 0);
    TaskProgressViewModel *screen = scene.models->taskProgressViewModel();
    screen->loadDataAndBuildChains(kItem, QStringLiteral("my"));
    screen->setActiveQuestion(0, 0);
    scene.models->componentsViewModel()->reloadAll();
}

/** Opens the execution's first question as the execution screen does and types into it without saving. */
void openAndType(Scene &scene)
{
    // In a helper, QVERIFY returns from the helper alone and the calling test runs on. That is why
    // the tests look at QTest::currentTestFailed() after calling a fill such as this one.
    QVERIFY(storeExecution(scene));
    scene.fixture.root->taskStateManager()->addTask(kItem, 0);
    TaskProgressViewModel *screen = scene.models->taskProgressViewModel();
    screen->loadDataAndBuildChains(kItem, QStringLiteral("my"));
    screen->setActiveQuestion(0, 0);
    scene.models->componentsViewModel()->reloadAll();
    BaseComponentViewModel *typed = shown(scene, kTypedComponent);
    QVERIFY(typed);
    // The execution was stored without parameters, so the field has no digits-only rule and
    // validate() is expected to accept a text with letters. No save follows, so bringing this text
    // into the store is left to the change of session.
    QVERIFY(invoke(typed, "validate", {QStringLiteral("набрано ") + kMark}).toBool());
}

/** The text stored for a component of the execution, in the data of the inspector signed in now. */
QString storedText(Scene &scene, int componentId)
{
    // Reads the stored answer through the interactor and not the field on screen, so the two can
    // differ: a field may show a refused text while this still returns "1". A missing component, a
    // missing answer and an empty answer all give an empty string.
    const boost::optional<ComponentItem> item =
        scene.fixture.root->taskProgressInteractor()->getComponentItem(keyOf(componentId));
    return item && item->answer ? item->answer->stringAnswer() : QString();
}

// The id, the name and both coordinates carry the mark, so a page that keeps any one of them is
// noticed. Marker 71 is the number that the marker rows pass to setMarkerId().
TaskItem ownTask()
{
    TaskItem task;
    task.executionId = kItem;
    task.type = QStringLiteral("my");
    task.name = QStringLiteral("Проверка ") + kMark;
    task.markerId = 71;
    task.coord = {55.864201, 37.864201};
    return task;
}

// Writes the task straight into the repository of the inspector signed in, with no server reply
// involved. It is therefore called after signIn(), and a failed save shows as a failed test, not
// as a return value.
void storeOwnTask(Scene &scene)
{
    QVERIFY(scene.fixture.root->taskRepository()->saveTasks({ownTask()}));
}

// GeoJSON puts the longitude first, hence 37.61 before 55.75, while the coord of ownTask() starts
// with the latitude. The coordinates here carry no mark; the ids and the names do.
QJsonObject activityJson()
{
    const QJsonObject object{{"name", QStringLiteral("Объект ") + kMark},
                             {"geometry", QJsonObject{{"type", "Point"}, {"coordinates", QJsonArray{37.61, 55.75}}}}};
    return QJsonObject{{"id", QStringLiteral("A") + kMark},
                       {"vask_id", QStringLiteral("A") + kMark},
                       {"short_name", QStringLiteral("Проверка ") + kMark},
                       {"status", QJsonObject{{"code", "in_process"}}},
                       {"objects", QJsonArray{object}}};
}

/** The activity list of type 5 opened on the first inspector's one activity. */
void openActivities(Scene &scene, ActivitiesListModel *list)
{
    scene.reply(kGet, kActivitiesPath, json(QJsonObject{{"content", QJsonArray{activityJson()}}, {"total_pages", 1}}));
    // The spy is connected before the call, and wait() needs a signal that comes after the call
    // has returned. This fits the road taken here, where the page is pushed once the server's
    // reply has arrived.
    QSignalSpy pushed(scene.models->globalRouter(), &GlobalRouter::pushActivitiesList);
    invoke(list, "openActivities", {5, 0});
    QVERIFY(pushed.wait(EventWait::limitMs));
    QCOMPARE(list->rowCount(), 1);
}

/** The card of that activity opened from the list, with its events, and its one event's tasks asked for. */
void openActivityCard(Scene &scene)
{
    // The card is opened through row 0 of the list, so the list has to be filled first. The
    // replies for the card and its steps are in place before loadActivityCard() asks for them.
    openActivities(scene, scene.models->activitiesListModel());
    const QString card = kActivitiesPath + QStringLiteral("/A") + kMark;
    scene.reply(kGet, card, json(activityJson()));
    // The name "events" occurs twice: outside as an object with the appeal id, inside as the
    // array. The one element of that array is what makes eventsCount() equal to 1 below.
    scene.reply(kGet, card + QStringLiteral("/steps"),
                json(QJsonObject{{"events", QJsonObject{{"appeal_id", QStringLiteral("A") + kMark},
                                                        {"events", QJsonArray{QJsonObject{
                                                                       {"id", QStringLiteral("e") + kMark},
                                                                       {"name", QStringLiteral("Шаг ") + kMark},
                                                                       {"execution_id", QStringLiteral("x") + kMark}}}}}}}));
    QSignalSpy pushed(scene.models->globalRouter(), &GlobalRouter::push);
    invoke(scene.models->activitiesListModel(), "loadActivityCard", {0});
    QVERIFY(pushed.wait(EventWait::limitMs));
    QCOMPARE(invoke(scene.models->activityModel(), "eventsCount").toInt(), 1);
    // Nothing waits for these tasks. What counts is that the card now has an event opened, whose
    // tasks the row's action asks for again through refreshEventTasks().
    invoke(scene.models->activityModel(), "openEventTasks", {0});
}

// The card gives these values through calls, some with an index, so they are gathered one by one.
// One marked value is enough for the whole joined text to be returned, with the rest beside it for
// a reader of the failure.
QString activityCardHeld(Scene &scene)
{
    ActivityModel *card = scene.models->activityModel();
    QStringList held{invoke(card, "selectedActivityId").toString(), invoke(card, "appealId").toString(),
                     invoke(card, "shortName").toString()};
    for (int i = 0; i < invoke(card, "eventsCount").toInt(); ++i)
        held << invoke(card, "eventName", {i}).toString();
    return markedText(held.join(QLatin1Char(' ')));
}

// Both ids are the same text, i86420, and the violations path in openInjunction() is built with
// it. Changing one without the others would leave the card without its violation.
QJsonObject injunctionJson()
{
    return QJsonObject{{"id", QStringLiteral("i") + kMark},
                       {"erknm_knm_id", QStringLiteral("i") + kMark},
                       {"planned_fix_date", "2030-01-01"},
                       {"is_viewed", true}};
}

void loadInjunctions(Scene &scene)
{
    scene.reply(kGet, QStringLiteral("/api/v1/injunctions"), json(QJsonObject{{"results", QJsonArray{injunctionJson()}}}));
    scene.models->injunctionsListModel()->loadInjunctions();
    // Polls until the reply has become a row, since loading returns before the server has
    // answered. When the time runs out, this helper returns and the test is marked as failed.
    TRY_COMPARE(scene.models->injunctionsListModel()->rowCount(), 1);
}

/** The injunction's card opened from the list, with its one violation. */
void openInjunction(Scene &scene)
{
    // The list comes first because the card is chosen by its row number. The violations reply must
    // be set before selectInjunction(), which starts the request for it.
    loadInjunctions(scene);
    scene.reply(kGet, QStringLiteral("/api/v1/injunctions/i%1/violations").arg(kMark),
                json(QJsonObject{{"results", QJsonArray{QJsonObject{{"id", QStringLiteral("v") + kMark},
                                                                    {"injunction_id", QStringLiteral("i") + kMark},
                                                                    {"index_number", 1},
                                                                    {"status", "not_fixed"},
                                                                    {"description", QStringLiteral("Нарушение ") + kMark},
                                                                    {"documents", QJsonArray()}}}}}));
    invoke(scene.models->injunctionsListModel(), "selectInjunction", {0});
    TRY_COMPARE(invoke(scene.models->injunctionModel(), "violationsCount").toInt(), 1);
}

void loadSupportIssues(Scene &scene)
{
    // The issue below refers to project 1 and topic 10 of this reply. The marked project name also
    // serves the page for a new issue, whose row waits until that name is among its project types.
    scene.reply(kGet, QStringLiteral("/api/v1/support/dimensions"),
                json(QJsonArray{QJsonObject{{"id", 1},
                                            {"name", QStringLiteral("Проект ") + kMark},
                                            {"support_topics", QJsonArray{QJsonObject{{"id", 10}, {"name", "Вход"}}}}}}));
    scene.reply(kGet, QStringLiteral("/api/v1/support/issues"),
                json(QJsonArray{QJsonObject{{"id", kItem},
                                            {"ticket", QStringLiteral("T-") + kMark},
                                            {"description", QStringLiteral("Обращение ") + kMark},
                                            {"support_project_id", 1},
                                            {"support_topic_id", 10}}}));
    scene.models->supportListModel()->loadIssues();
    TRY_COMPARE(scene.models->supportListModel()->rowCount(), 1);
}

/** The first inspector's call of an activity: its picture ran, and after a pause a control person waits to be let in. */
void callWithAWaitingPerson(Scene &scene)
{
    ControlPerson &person = scene.person;
    VKSModel *call = scene.models->vksModel();
    // The signal that starts a call is emitted by hand, so no server message is needed. The
    // address and room 57 equal those in ControlPerson::join(), otherwise the two sides would not
    // meet. The activity id carries the mark.
    emit scene.fixture.root->vksInteractor()->processStartVks(0, QStringLiteral("wss://media.example/room"),
                                                              QStringLiteral("A") + kMark, QStringLiteral("57"),
                                                              QStringLiteral("Проверка"), QStringLiteral("123"));
    // The library pointer is tested before it is used, because it stays null until the program
    // makes its library. The person joins only after the inspector's side is in the room.
    TRY_VERIFY(call->isCallActive() && scene.conferenceLibrary
                   && scene.conferenceLibrary->isInRoom());
    QVERIFY(person.join());
    // Sends the request a control person's phone would send. The sender is the text "42" and the
    // participant's id the number 42, both standing for the peer that joined. The name and the
    // organization carry the mark, and the row later looks for them.
    const auto askToEnter = [&person](const QString &name) {
        const QJsonObject participant{{"id", 42},
                                      {"type", "control_person"},
                                      {"fio", name + QLatin1Char(' ') + kMark},
                                      {"organization", QStringLiteral("ООО ") + kMark}};
        person.transport.sendMessage(json(QJsonObject{{"type", "request-enter"},
                                                      {"from", "42"},
                                                      {"fio", participant.value("fio")},
                                                      {"participant", participant}})
                                         .toStdString());
    };
    askToEnter(QStringLiteral("Смирнова"));
    TRY_VERIFY(call->isControlPersonWaitingToEnter());
    call->sendAllowEnter();
    // A plain red picture of 40 by 10 is enough: the row asks only whether the call still has a
    // picture, not what is on it.
    QImage frame(40, 10, QImage::Format_RGB32);
    frame.fill(Qt::red);
    scene.conferenceLibrary->pushFramesFromWorkerThread({frame});
    // Makes sure that the call really holds a picture at this point. Without it, finding no
    // picture after the switch would prove nothing.
    QVERIFY(!call->requestImage(QString(), nullptr, QSize()).isNull());
    // The person's connection drops, and they ask again.
    scene.conferenceLibrary->reportPeerLeft(QStringLiteral("42"));
    // Waits until the admission is withdrawn, so that the second request comes from somebody not
    // yet let in and leaves them waiting. The page then holds a picture and a waiting person at
    // the same time.
    TRY_VERIFY(!call->inspectorAllowedToEnter());
    askToEnter(QStringLiteral("Смирнова"));
    TRY_VERIFY(call->isControlPersonWaitingToEnter());
}

/** What a page keeps of the first inspector's: its fill, what it shows, and what acting on it sends. */
struct Row
{
    /** The first inspector fills the page as its page does. */
    std::function<void(Scene &)> fill;
    /** What of the first inspector's the page still holds: empty when nothing; null when it shows none of its own. */
    std::function<QString(Scene &)> held;
    /** The next inspector acts on what the page holds, as its page does; null when it offers nothing to do. */
    std::function<void(Scene &)> act;
};

/** The rows, by the name the pages reach the object under. */
const QMap<QString, Row> &rows()
{
    // Built once, at the first call, and shared by all test rows. The functions capture nothing
    // and get their scene as an argument, so one row's run cannot change another's. QMap keeps the
    // names sorted, which sets the order of the test rows.
    static const QMap<QString, Row> table{
        {"taskListModel",
         {[](Scene &s) {
              storeOwnTask(s);
              // The list is read from the stored tasks, so it has to be updated after the save.
              // The action repeats the same update for the next inspector, which tests the data
              // behind the list and not just the rows already shown.
              s.models->taskListModel()->update();
          },
          [](Scene &s) { return marked(s.models->taskListModel()); },
          [](Scene &s) { s.models->taskListModel()->update(); }}},
        {"tasksFilterModel",
         {[](Scene &s) {
              storeOwnTask(s);
              s.models->taskListModel()->update();
              // The mark itself is typed as the filter text, so a filter that outlives its owner
              // is found as readily as a task would be.
              invoke(s.models->tasksFilterModel(), "setTaskFilter", {kMark});
          },
          [](Scene &s) { return marked(s.models->tasksFilterModel()); },
          {}}},
        {"taskListByMarkerModel",
         {[](Scene &s) {
              storeOwnTask(s);
              // Must be the marker of ownTask(); with another number the list would stay empty and
              // the test would stop at its check of the fill.
              invoke(s.models->taskListByMarkerModel(), "setMarkerId", {71});
              s.models->taskListByMarkerModel()->update();
          },
          [](Scene &s) { return marked(s.models->taskListByMarkerModel()); },
          // The marker's page opened again.
          [](Scene &s) { s.models->taskListByMarkerModel()->update(); }}},
        {"taskByMarkerFiltersModel",
         {[](Scene &s) {
              storeOwnTask(s);
              invoke(s.models->taskListByMarkerModel(), "setMarkerId", {71});
              s.models->taskListByMarkerModel()->update();
              invoke(s.models->taskByMarkerFiltersModel(), "setTaskFilter", {kMark});
          },
          [](Scene &s) {
              // The search text is asked for by a call and added to what the properties and rows
              // give, so that it is checked whether or not a property shows it.
              return markedText(marked(s.models->taskByMarkerFiltersModel()) + QLatin1Char(' ')
                                + invoke(s.models->taskByMarkerFiltersModel(), "searchFilter").toString());
          },
          {}}},
        {"mapMarkerModel",
         {[](Scene &s) {
              storeOwnTask(s);
              s.models->mapMarkerModel()->updateMy();
              openActivities(s, s.models->activityListByMarkerModel());
          },
          [](Scene &s) {
              QStringList held = markedLines(s.models->mapMarkerModel());
              // Nine significant digits keep 55.864201 whole. The default of six would make it
              // 55.8642, in which 86420 does not occur, and a marker left in place would go
              // unnoticed.
              for (int i = 0; i < s.models->mapMarkerModel()->rowCount(); ++i)
                  held << markedText(QString::number(s.models->mapMarkerModel()->markerLatitude(i), 'g', 9));
              // Empty entries are dropped before joining: two of them would join to a single
              // blank, which is not equal to the empty string the test expects.
              held.removeAll(QString());
              return held.join(QLatin1Char(' '));
          },
          // The filters accepted again: the markers are drawn anew from the cache.
          [](Scene &s) { s.models->mapMarkerModel()->onFiltersAccepted(); }}},
        {"tasksRefreshModel",
         {[](Scene &s) {
              s.reply(kGet, QStringLiteral("/api/v1/actor/filters"), R"({"filters":[]})");
              s.reply(kPost, QStringLiteral("/api/v1/actor/executions"),
                      R"({"executions_available":[],"executions_assigned":[]})");
              QSignalSpy complete(s.models->openedTasksLoadingModel(), &OpenedTasksLoadingModel::onRefreshComplete);
              // Both task lists in the reply are empty, so the refresh brings no tasks. The mark
              // enters through the place passed here, with 86420 in its latitude and its
              // longitude.
              invoke(s.models->openedTasksLoadingModel(), "refresh", {55.864201, 37.864201, 12.0, true});
              QVERIFY(complete.wait(EventWait::limitMs));
          },
          [](Scene &s) {
              // The place is looked for in the settings store and not in the model, because that
              // is where it remains after the refresh has finished.
              const std::tuple<double, double, double> place = s.fixture.root->settingsStore()->location();
              return markedText(QString::number(std::get<0>(place), 'g', 9) + QLatin1Char(' ')
                                + QString::number(std::get<1>(place), 'g', 9));
          },
          {}}},
        {"mapModel",
         {[](Scene &s) {
              invoke(s.models->mapModel(), "setMapPositionLatitude", {55.864201});
              invoke(s.models->mapModel(), "setMapPositionLongitude", {37.864201});
          },
          [](Scene &s) {
              return markedText(QString::number(invoke(s.models->mapModel(), "mapPositionLatitude").toDouble(), 'g', 9));
          },
          {}}},
        {"notificationsModel",
         {[](Scene &s) {
              const QJsonObject notification{{"id", kItem},
                                             {"title", QStringLiteral("Задание ") + kMark},
                                             {"body", QStringLiteral("Назначено задание ") + kMark},
                                             {"updated_at", 1700000000},
                                             {"is_new", true},
                                             {"notification_group_name", QString()},
                                             {"dimensions", QJsonArray()}};
              // Replaces the empty history that signIn() had set on this path, and must therefore
              // come after the sign-in and before the load.
              s.reply(kGet, kHistoryPath,
                      json(QJsonObject{{"notifications", QJsonArray{notification}},
                                       {"total_elements", 1},
                                       {"total_pages", 1},
                                       {"page", 0},
                                       {"unread_count", 1}}));
              s.models->notificationsModel()->loadNotifications();
              TRY_COMPARE(s.models->notificationsModel()->rowCount(), 1);
          },
          [](Scene &s) { return marked(s.models->notificationsModel()); },
          {}}},
        {"bottomPanelModel",
         {[](Scene &s) {
              s.reply(kGet, kHistoryPath,
                      R"({"notifications":[],"meta":{"total_pages":1},"unread_count":5})");
              s.models->notificationsModel()->loadNotifications();
              BottomPanelModel *panel = s.models->bottomPanelModel();
              TRY_COMPARE(panel->data(panel->index(1, 0), BottomPanelModel::NotifyTextRole).toString(),
                          QStringLiteral("5"));
          },
          [](Scene &s) {
              // Only the first inspector has unread notifications.
              BottomPanelModel *panel = s.models->bottomPanelModel();
              // The badge is a bare "5" without the mark, so the row words its own finding. A
              // badge of any number counts, because signIn() gives the next inspector an unread
              // count of zero.
              const QString badge = panel->data(panel->index(1, 0), BottomPanelModel::NotifyTextRole).toString();
              return badge.isEmpty() ? QString() : QStringLiteral("the badge of ") + kMark + QStringLiteral(": ") + badge;
          },
          {}}},
        {"notificationsFilterModel",
         {[](Scene &s) {
              NotificationsFilterModel *filter = s.models->notificationsFilterModel();
              // Makes the filter models that getFilterModel() hands out, so it comes before the
              // choice. acceptFilters() then puts the choice, entry 1 instead of the default 0,
              // into the store.
              filter->initFilterModels();
              // Grouped by the type of the event, as the filter page does it.
              QVERIFY(filter->getFilterModel(0));
              invoke(filter->getFilterModel(0), "setIsSelected", {1, true});
              filter->acceptFilters();
              filter->setNotificationFilter(kMark);
          },
          [](Scene &s) {
              // Nobody but the first inspector chose anything: a choice that is not the default is theirs.
              NotificationsFilterModel *filter = s.models->notificationsFilterModel();
              QStringList held;
              if (filter->nonDefaultSelectionFiltersCount() > 0)
                  held << QStringLiteral("the filter page shows the choice of ") + kMark;
              // The stored choice is read apart from the one on the page, since clearing either of
              // them says nothing about the other.
              if (s.fixture.root->filtersInteractor()->getNotificationGroupFilter() != 0)
                  held << QStringLiteral("the choice of ") + kMark + QStringLiteral(" is stored");
              held << markedText(filter->searchFilter());
              held.removeAll(QString());
              return held.join(QLatin1Char(' '));
          },
          // The filter page opened and accepted as it stands.
          [](Scene &s) {
              // Accepting stores whatever the page shows. A choice left over on it would in this
              // way become the next inspector's own, and the second reading of held() in the test
              // would find it.
              s.models->notificationsFilterModel()->initFilterModels();
              s.models->notificationsFilterModel()->acceptFilters();
          }}},
        {"noticeSubmissionsListModel",
         {[](Scene &s) {
              s.reply(kGet, QStringLiteral("/api/v3/notices/K/submissions"),
                      json(QJsonArray{QJsonObject{{"id", QStringLiteral("s") + kMark},
                                                  {"number", QStringLiteral("N-") + kMark},
                                                  {"status", "in_process"}}}));
              invoke(s.models->noticeSubmissionsListModel(), "loadSubmissions", {QStringLiteral("K")});
              TRY_COMPARE(s.models->noticeSubmissionsListModel()->rowCount(), 1);
          },
          [](Scene &s) { return marked(s.models->noticeSubmissionsListModel()); },
          [](Scene &s) {
              // Index 0 was the first inspector's row and should name nothing any more. If the row
              // were still there, choosing it could send a request with its number, which the test
              // looks for.
              invoke(s.models->noticeSubmissionsListModel(), "selectSubmission", {0});
              invoke(s.models->noticeSubmissionsListModel(), "loadSubmissionsNextPage");
          }}},
        {"activitiesListModel",
         {[](Scene &s) { openActivities(s, s.models->activitiesListModel()); },
          [](Scene &s) { return marked(s.models->activitiesListModel()); },
          [](Scene &s) { invoke(s.models->activitiesListModel(), "loadActivityCard", {0}); }}},
        {"activityListByMarkerModel",
         {[](Scene &s) { openActivities(s, s.models->activityListByMarkerModel()); },
          [](Scene &s) {
              // Opening the marker's activities can leave traces in two models, so both are read.
              // Two empty parts join to one blank, and trimmed() turns that back into an empty
              // string.
              return (QStringList{marked(s.models->activityListByMarkerModel()), marked(s.models->mapMarkerModel())})
                  .join(QLatin1Char(' '))
                  .trimmed();
          },
          [](Scene &s) {
              invoke(s.models->activityListByMarkerModel(), "updateMarkers");
              invoke(s.models->activityListByMarkerModel(), "loadActivityCard", {0});
          }}},
        {"activityModel",
         {openActivityCard, activityCardHeld,
          [](Scene &s) {
              // The four calls act on the activity and event the card had open. No replies are set
              // for them: what is judged is whether a request names the first inspector's ids, not
              // whether the action succeeds.
              invoke(s.models->activityModel(), "competeEvent");
              invoke(s.models->activityModel(), "completeAction");
              invoke(s.models->activityModel(), "refreshActivityEvents");
              invoke(s.models->activityModel(), "refreshEventTasks");
          }}},
        {"injunctionsListModel",
         {loadInjunctions, [](Scene &s) { return marked(s.models->injunctionsListModel()); },
          [](Scene &s) { invoke(s.models->injunctionsListModel(), "selectInjunction", {0}); }}},
        {"injunctionModel",
         {openInjunction,
          [](Scene &s) {
              InjunctionModel *card = s.models->injunctionModel();
              QStringList held{invoke(card, "erknmKnmId").toString()};
              for (int i = 0; i < invoke(card, "violationsCount").toInt(); ++i)
                  held << invoke(card, "violationDescription", {i}).toString();
              return markedText(held.join(QLatin1Char(' ')));
          },
          [](Scene &s) {
              // Asking for the violations again needs the injunction the card was opened on, so an
              // id kept from before would appear as i86420 in the request.
              invoke(s.models->injunctionModel(), "loadViolations");
              invoke(s.models->injunctionModel(), "selectViolation", {0});
          }}},
        {"violationModel",
         {[](Scene &s) {
              // The violation's page is filled through the injunction's card, so the card must be
              // open before a violation can be chosen by its index.
              openInjunction(s);
              invoke(s.models->injunctionModel(), "selectViolation", {0});
              QVERIFY(s.models->violationModel()->violation());
          },
          [](Scene &s) {
              // The violation is optional. When it has been cleared, the row reports nothing held
              // and does not go on to ask for a description.
              const boost::optional<ServerViolationData> violation = s.models->violationModel()->violation();
              return violation ? markedText(violation->id + QLatin1Char(' ')
                                            + invoke(s.models->violationModel(), "description").toString())
                               : QString();
          },
          {}}},
        {"injunctionsFilterModel",
         {[](Scene &s) {
              loadInjunctions(s);
              invoke(s.models->injunctionsFilterModel(), "setInjunctionFilter", {kMark});
          },
          [](Scene &s) {
              return markedText(invoke(s.models->injunctionsFilterModel(), "searchFilter").toString() + QLatin1Char(' ')
                                + marked(s.models->injunctionsFilterModel()));
          },
          {}}},
        {"supportListModel",
         {loadSupportIssues,
          [](Scene &s) {
              QStringList held{marked(s.models->supportListModel())};
              // The interactor keeps issues of its own besides the rows of the list, so an emptied
              // list is not enough; the ids it still gives are read as well.
              for (const IssueItem &issue : s.fixture.root->supportInteractor()->issues())
                  held << markedText(QString::number(issue.id));
              held.removeAll(QString());
              return held.join(QLatin1Char(' '));
          },
          {}}},
        {"supportIssueViewModel",
         {[](Scene &s) {
              loadSupportIssues(s);
              s.reply(kGet, QStringLiteral("/api/v1/support/issues/") + kMark,
                      json(QJsonObject{{"id", kItem},
                                       {"ticket", QStringLiteral("T-") + kMark},
                                       {"description", QStringLiteral("Обращение ") + kMark},
                                       {"support_project_id", 1},
                                       {"support_topic_id", 10}}));
              invoke(s.models->supportIssueViewModel(), "loadIssue", {kItem});
              TRY_VERIFY(
                  invoke(s.models->supportIssueViewModel(), "description").toString().contains(kMark));
          },
          [](Scene &s) {
              return markedText(invoke(s.models->supportIssueViewModel(), "id").toString() + QLatin1Char(' ')
                                + invoke(s.models->supportIssueViewModel(), "description").toString());
          },
          {}}},
        {"supportCreateIssueViewModel",
         {[](Scene &s) {
              loadSupportIssues(s);
              SupportCreateIssueViewModel *issue = s.models->supportCreateIssueViewModel();
              QSignalSpy projects(issue, &SupportCreateIssueViewModel::issueProjectTypesUpdated);
              issue->updateData();
              TRY_VERIFY(issue->issueProjectTypeNames().join(QLatin1Char(' ')).contains(kMark));
              // The choices go by index, so they come after the project types have arrived. Index
              // 0 is the marked project, and the issue type is set second because topics belong to
              // a project.
              invoke(issue, "setIssueProjectType", {0});
              invoke(issue, "setIssueType", {0});
              invoke(issue, "setDescription", {QStringLiteral("Не входит ") + kMark});
              invoke(issue, "setEmail", {QStringLiteral("a%1@example.org").arg(kMark)});
          },
          [](Scene &s) {
              // Reads the project names alone. The description and the address typed by the first
              // inspector are caught by the action instead, as a marked body in the report it
              // sends.
              return markedText(s.models->supportCreateIssueViewModel()->issueProjectTypeNames().join(QLatin1Char(' ')));
          },
          // Sent as it stands: nothing the first inspector typed goes with it.
          [](Scene &s) { invoke(s.models->supportCreateIssueViewModel(), "sendReport"); }}},
        {"edsViewModel",
         {[](Scene &s) {
              EDSViewModel *eds = s.models->edsViewModel();
              s.reply(kPost, QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes"),
                      json(QJsonObject{{"id", kItem}}));
              // The search answers with envelope id 86420, and that id is the last part of this
              // path. A poll still running for the first inspector's search would thus be
              // recognised by its address.
              s.reply(kGet, QStringLiteral("/api/v1/actor/smev_converts/envelopes/") + kMark, R"({"result":null})");
              eds->setForComponent(5, QString(), {});
              eds->updateItems();
              eds->getSignRequestSigners(QString());
              QSignalSpy candidates(eds, &EDSViewModel::signSignersElementsChanged);
              eds->addSigner(QStringLiteral("Смирнов") + kMark, QStringLiteral("Сергей"), QStringLiteral("Петрович"),
                             QStringLiteral("4510"), QStringLiteral("123456"), QStringLiteral("01.02.2010"),
                             QStringLiteral("123-456-789 01"), QStringLiteral("7700"), QStringLiteral("+7900"),
                             QStringLiteral("s@example.org"));
              QVERIFY(candidates.wait(EventWait::limitMs));
          },
          [](Scene &s) {
              EDSViewModel *eds = s.models->edsViewModel();
              QStringList held;
              // The dialog has two lists, the candidates found or entered and the signers of the
              // request, and a name may remain in either.
              for (int i = 0; i < eds->getSignSignersListSize(); ++i)
                  held << eds->getSignSignerName(i);
              for (int i = 0; i < eds->getSignersListSize(); ++i)
                  held << eds->getSignerName(i);
              return markedText(held.join(QLatin1Char(' ')));
          },
          // The dialog's poll, as its page runs it.
          [](Scene &s) { s.models->edsViewModel()->updateSignersFindStatuses(); }}},
        {"currentUserModel",
         {[](Scene &s) {
              QSignalSpy reset(s.models->currentUserModel(), &CurrentUserModel::fullUserNameChanged);
              // Asks for the profile again, whose marked last name signIn() has already set as the
              // reply. That reply is replaced at the next sign-in, so a marked name seen
              // afterwards was kept by the model.
              invoke(s.models->currentUserModel(), "userProfileFromServer");
              TRY_VERIFY(
                  s.models->currentUserModel()->property("fullUserName").toString().contains(kMark));
          },
          [](Scene &s) { return marked(s.models->currentUserModel()); },
          {}}},
        {"taskModel",
         {[](Scene &s) {
              storeOwnTask(s);
              QVERIFY(invoke(s.models->taskModel(), "selectTask", {kItem}).toBool());
          },
          [](Scene &s) {
              // The id is written out as text so that it can be searched like the name: 86420 for
              // the first inspector's task, and 0 when the call gives no number.
              return markedText(invoke(s.models->taskModel(), "taskName").toString() + QLatin1Char(' ')
                                + QString::number(invoke(s.models->taskModel(), "executionId").toInt()));
          },
          {}}},
        {"taskDetailsViewModel",
         {[](Scene &s) {
              storeOwnTask(s);
              QVERIFY(invoke(s.models->taskModel(), "selectTask", {kItem}).toBool());
              // Takes its task from the task card, so selectTask() has to succeed first.
              invoke(s.models->taskDetailsViewModel(), "loadTaskFromTaskModel");
          },
          // The card shows the task card's task; what it holds of its own shows in what its button sends.
          {},
          [](Scene &s) { invoke(s.models->taskDetailsViewModel(), "onClickedExecuteButton"); }}},
        {"planningViewModel",
         {[](Scene &s) {
              s.models->planningViewModel()->setCurrentPlannedTask(ownTask());
              // Gives the Monday of next week, whatever day the test runs: dayOfWeek() is 1 for
              // Monday to 7 for Sunday, so a Monday moves on by 7 days, a Wednesday by 5 and a
              // Sunday by 1. The planned day is therefore always ahead and never today.
              const QDate monday = QDate::currentDate().addDays(8 - QDate::currentDate().dayOfWeek());
              invoke(s.models->planningViewModel(), "onDateSet", {monday.toString(QStringLiteral("dd.MM.yyyy"))});
              invoke(s.models->planningViewModel(), "onStartTimeSet", {QStringLiteral("10:00")});
              invoke(s.models->planningViewModel(), "onFinishTimeSet", {QStringLiteral("11:00")});
          },
          [](Scene &s) {
              // Only a task of the first inspector was ever being planned.
              return invoke(s.models->planningViewModel(), "isEverythingFilled").toBool()
                  ? QStringLiteral("the plan of ") + kMark
                  : QString();
          },
          [](Scene &s) { invoke(s.models->planningViewModel(), "onClickedSaveCurrentPlannedTask"); }}},
        {"taskProgressViewModel",
         {openAndType,
          [](Scene &s) {
              const boost::optional<int> open = s.fixture.root->executionContextInteractor()->executionId();
              QStringList held;
              if (open)
                  held << QStringLiteral("execution %1 open").arg(*open);
              // The chain's own name need not carry the mark, so the entry adds it, and a chain
              // left in place is reported whatever it is called. The open execution above is
              // reported by its id instead.
              for (const ChainProgressItem &chain : s.fixture.root->executionContextInteractor()->chains())
                  held << QStringLiteral("a chain of ") + kMark + QStringLiteral(": ") + chain.name;
              return markedText(held.join(QLatin1Char(' ')));
          },
          {}}},
        {"taskProgressFilterViewModel",
         {[](Scene &s) {
              openAndType(s);
              invoke(s.models->taskProgressFilterViewModel(), "setInProgressFilter", {true});
              invoke(s.models->taskProgressFilterViewModel(), "acceptFilter");
          },
          [](Scene &s) {
              TaskProgressFilterViewModel *filter = s.models->taskProgressFilterViewModel();
              // Only the first inspector chose a filter, over chains of that inspector's execution.
              QStringList held;
              // A chosen filter is a plain yes or no and the rows are a number, so neither can be
              // searched for the mark. Their mere presence is reported, since the next inspector
              // has opened no execution in this test.
              if (filter->inProgressFilter())
                  held << QStringLiteral("the filter chosen over ") + kMark;
              if (filter->rowCount() > 0)
                  held << QStringLiteral("%1 chains of ").arg(filter->rowCount()) + kMark;
              return held.join(QLatin1Char(' '));
          },
          {}}},
        {"componentsViewModel",
         {openAndType,
          [](Scene &s) {
              QStringList held;
              const int count = s.models->componentsViewModel()->componentModelsCount();
              if (count > 0)
                  held << QStringLiteral("%1 components of ").arg(count) + kMark;
              // What was typed, wherever it is stored now.
              held << markedText(storedText(s, kTypedComponent));
              held.removeAll(QString());
              return held.join(QLatin1Char(' '));
          },
          // The next inspector has the same task; the program ends in order.
          [](Scene &s) {
              QVERIFY(storeExecution(s));
              // The next inspector now has an execution with the same ids. A typed text still held
              // by the page would be saved into it here, and the reading of storedText() after the
              // action would find it.
              s.models->componentsViewModel()->saveTypedAnswers();
          }}},
        {"dailyTrackModel",
         {[](Scene &s) {
              // The point's latitude carries the mark, as a track has no names or ids to search
              // for. The row for the video track works in the same way.
              s.models->dailyTrackModel()->updateTrack(
                  GeoStamp(QDateTime::currentDateTime(), 55.864201, 37.864201, 5, 0));
          },
          [](Scene &s) {
              QStringList held;
              for (int i = 0; i < s.models->dailyTrackModel()->pointsCount(); ++i)
                  held << markedText(QString::number(s.models->dailyTrackModel()->latitude(i), 'g', 9));
              held.removeAll(QString());
              return held.join(QLatin1Char(' '));
          },
          {}}},
        {"videoTrackModel",
         {[](Scene &s) {
              s.models->videoTrackModel()->addPoint(
                  TrackPoint(0, ComponentIdItem(), 55.864201, 37.864201, 1700000000, 0, 5.0f, false));
          },
          [](Scene &s) {
              QStringList held;
              for (int i = 0; i < s.models->videoTrackModel()->pointsCount(); ++i)
                  held << markedText(QString::number(s.models->videoTrackModel()->latitude(i), 'g', 9));
              held.removeAll(QString());
              return held.join(QLatin1Char(' '));
          },
          {}}},
        {"vksModel",
         {[](Scene &s) {
              callWithAWaitingPerson(s);
          },
          [](Scene &s) {
              VKSModel *call = s.models->vksModel();
              QStringList held{markedText(call->waitingControlPersonFio()),
                               markedText(call->waitingControlPersonOrganization())};
              // The next inspector starts no call in this test, so a call still running or a
              // picture still given belongs to the first, although neither has the mark in it.
              if (call->isCallActive())
                  held << QStringLiteral("the call goes on");
              if (!call->requestImage(QString(), nullptr, QSize()).isNull())
                  held << QStringLiteral("the call's last picture");
              held.removeAll(QString());
              return held.join(QLatin1Char(' '));
          },
          {}}},
        {"subtitlesModel",
         {[](Scene &s) {
              s.models->subtitlesModel()->setSubtitles(
                  {SubtitleItem(1, QStringLiteral("00:00:01"), QStringLiteral("00:00:02"), QStringLiteral("Да ") + kMark)});
          },
          [](Scene &s) { return marked(s.models->subtitlesModel()); },
          {}}},
    };
    return table;
}

/** What the pages reach that holds nothing of an inspector's, and why. */
const QMap<QString, QString> &holdNothing()
{
    // The tests use just the names; the reasons are for the reader. A name listed here is left out
    // of the test that changes inspectors, so it should move to rows() as soon as the object
    // begins to keep something of an inspector's.
    static const QMap<QString, QString> table{
        {"globalRouter", "page names only; every sign-in and sign-out clears the stack"},
        {"infoConnectionsModel", "the messages and the busy indicator of the moment"},
        {"loginModel", "what is typed on the sign-in page for the sign-in under way, and the server list"},
        {"selfieViewModel", "the selfie of the sign-in under way, held by the sign-in itself"},
        {"systemModel", "the phone's services: the server address, the gallery, files opened for viewing"},
        {"logsModel", "the program's own log files, the phone's and not an inspector's"},
        {"audioPlayerModel", "the player of a file a page names, stopped when the session changes"},
        {"taskStateModel", "nothing of its own: it reads the counters of the data in place"},
    };
    return table;
}

} // namespace

// Another inspector's sign-in: no page shows or sends anything of the inspector signed in before.
class SignedInDataTest : public QObject
{
    Q_OBJECT

private slots:
    void everyObjectThePagesReachHasARow()
    {
        RootFixture fixture;
        QStringList names;
        for (const QPair<QString, QObject *> &entry : fixture.root->models()->contextObjects()) {
            names << entry.first;
            // Comparing the two answers with != demands that exactly one is true. An object
            // missing from both tables fails, and so does one that is listed in both.
            QVERIFY2(rows().contains(entry.first) != holdNothing().contains(entry.first),
                     qPrintable(entry.first + QStringLiteral(": needs exactly one row, or a reason it holds nothing")));
        }
        // The reverse direction: a name left in a table after the object was renamed or removed
        // fails here, so neither table can go stale unnoticed.
        for (const QString &name : rows().keys() + holdNothing().keys())
            QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(": no page reaches it")));
    }

    void theNextInspectorFindsAndSendsNothingOfThePrevious_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("signOutFirst");
        // Each name is tested twice, as in "vksModel after a sign-out" and "vksModel at once". The
        // second signs the next inspector in over the running session, so clearing the pages at
        // sign-out alone would not be enough to pass.
        for (const QString &name : rows().keys()) {
            QTest::newRow(qPrintable(name + QStringLiteral(" after a sign-out"))) << name << true;
            QTest::newRow(qPrintable(name + QStringLiteral(" at once"))) << name << false;
        }
    }

    void theNextInspectorFindsAndSendsNothingOfThePrevious()
    {
        QFETCH(QString, name);
        QFETCH(bool, signOutFirst);
        // rows() gives a const map, so this lookup adds nothing for an unknown name. It returns a
        // copy of the row, which the const reference keeps alive to the end of the test.
        const Row &row = rows()[name];
        Scene scene;
        QVERIFY(scene.signIn(First));
        row.fill(scene);
        // A QVERIFY that fails inside the fill leaves just the fill, so the failure has to be
        // looked up here to stop the test.
        if (QTest::currentTestFailed())
            return;
        const auto held = [&row, &scene] { return row.held ? row.held(scene) : QString(); };
        // Guards the empty comparisons further down: if the fill left no trace that held() can
        // see, they would pass without having tested anything. A row without held is exempt and is
        // judged by its requests.
        QVERIFY2(!row.held || !held().isEmpty(), "the first inspector's fill shows nothing of theirs");

        scene.refuseGivenReplies();
        if (signOutFirst)
            scene.models->currentUserModel()->logout();
        QVERIFY(scene.signIn(Next));
        // Counted after the next sign-in is complete. What was sent for the first inspector while
        // the session changed, such as work saved or sent at the sign-out, is thus not held
        // against the next one.
        const int before = scene.fixture.server.requests().size();
        QCOMPARE(held(), QString());
        if (row.act) {
            row.act(scene);
            // Long enough for a request it sent to have arrived.
            QTest::qWait(300);
            // Read a second time because an action can bring old data back, for instance by
            // reloading a list from a store that was not changed over.
            QCOMPARE(held(), QString());
        }
        // Also reached by rows without an action, where it covers whatever has been sent by itself
        // since the sign-in.
        QCOMPARE(scene.markedRequestsSince(before), QStringList());
    }

    void aListReadWhileTheStartPageOpensIsTheNextInspectors()
    {
        Scene scene;
        QVERIFY(scene.signIn(First));
        storeOwnTask(scene);
        scene.models->taskListModel()->update();
        // Shows that the list held the task before the switch. The extra update is connected only
        // after this point, so it runs at the next inspector's sign-in and not at the first one's.
        QCOMPARE(scene.models->taskListModel()->rowCount(), 1);
        // The start page reads its list as it opens, while the previous inspector's data may still be in place.
        QObject::connect(scene.models->loginViewModel(), &LoginViewModel::loggedIn,
                         [&scene] { scene.models->taskListModel()->update(); });
        QVERIFY(scene.signIn(Next));
        // By now the list was read at loggedIn, and signIn() has also waited for
        // loggedInSuccessful and the end of loading. Rows read too early must have been replaced
        // by then.
        QCOMPARE(marked(scene.models->taskListModel()), QString());
    }

    void theInjunctionsEntryFollowsTheInspectorWhoSignedIn_data()
    {
        // Status and body are what the server gives the next inspector; visible tells whether the
        // entry should come back. Of the three rows only the last has an injunction with a
        // violation still to fix, so only there is it true.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("visible");

        QTest::newRow("the next inspector's cannot be loaded")
            << 500 << QByteArray(R"({"message":"Сервис недоступен"})") << false;
        QTest::newRow("the next inspector has none to fix") << 200 << QByteArray(R"({"results":[]})") << false;
        QTest::newRow("the next inspector has one to fix")
            << 200
            << QByteArray(R"({"results":[{"id":"i2","erknm_knm_id":"i2","planned_fix_date":"2030-01-01",)"
                          R"("is_viewed":false,"have_not_fixed_violation":true}]})")
            << true;
    }

    void theInjunctionsEntryFollowsTheInspectorWhoSignedIn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, visible);
        const QString injunctionsPath = QStringLiteral("/api/v1/injunctions");
        Scene scene;
        InjunctionsListModel *list = scene.models->injunctionsListModel();
        QVERIFY(scene.signIn(First));
        // Set on the server directly and not through reply(), because this test replaces the reply
        // itself before the second sign-in and does not use the common refusal.
        scene.fixture.server.setReply(kGet, injunctionsPath, 200,
                                      R"({"results":[{"id":"i1","erknm_knm_id":"i1","planned_fix_date":"2030-01-01",)"
                                      R"("is_viewed":false,"have_not_fixed_violation":true}]})");
        QSignalSpy entry(list, &InjunctionsListModel::injunctionsVisibilityChanged);
        list->checkHasNotFixedInjunctions();
        TRY_COMPARE(entry.count(), 1);
        QCOMPARE(entry.last().first().toBool(), true);

        scene.fixture.server.setReply(kGet, injunctionsPath, status, reply);
        QVERIFY(scene.signIn(Next));
        // The last signal so far said true. It can read false here only if the change of inspector
        // has itself hidden the entry, before the page asks for the next one's injunctions.
        QCOMPARE(entry.last().first().toBool(), false);

        // The page asks again for the inspector now signed in.
        const int loads = scene.fixture.server.requests(kGet, injunctionsPath).size();
        list->checkHasNotFixedInjunctions();
        // Waits for exactly one more request than before, which proves that the page asked again
        // and did not settle for the answer it had for the first inspector.
        TRY_COMPARE(scene.fixture.server.requests(kGet, injunctionsPath).size(), loads + 1);
        // Only a list with something to fix changes the entry; the others leave it hidden.
        if (visible) {
            TRY_VERIFY(entry.last().first().toBool());
        } else {
            // When the entry stays hidden there may be no signal to wait for, so a fixed pause
            // gives the reply time to arrive before the value is read.
            QTest::qWait(100);
            QCOMPARE(entry.last().first().toBool(), false);
        }
    }

    void aValueNoRoadCouldStoreIsTheOwnersAtTheirNextOpening_data()
    {
        QTest::addColumn<bool>("nextBetween");
        QTest::newRow("a sign-out, then the same inspector") << false;
        QTest::newRow("a sign-out, the next inspector, then the first") << true;
    }

    void aValueNoRoadCouldStoreIsTheOwnersAtTheirNextOpening()
    {
        QFETCH(bool, nextBetween);
        Scene scene;
        // Gathers the messages shown from here to the end of the test. The checks below note its
        // length before a step and read only what was added, so older messages do not count.
        QStringList told;
        QObject::connect(scene.models->infoConnectionsModel(), &InfoConnectionsModel::showMessage,
                         [&told](const QString &text, InfoConnectionsModel::MessageType) { told << text; });
        QVERIFY(scene.signIn(First));
        // The typed field takes digits only; the inspector saved "1", then typed a text its rule refuses.
        const ComponentParamsData digitsOnly = ExecutionScreenSteps::digitsOnly(kItem, kTypedComponent);
        QVERIFY(storeExecution(scene, {digitsOnly}));
        openExecution(scene);
        BaseComponentViewModel *typed = shown(scene, kTypedComponent);
        QVERIFY(typed);
        // The value goes in through the property, as typing would, and is then saved. This gives
        // the store a good answer, "1", for the refused text to stand over without replacing it.
        typed->setProperty("answerLiveData", QStringLiteral("1"));
        invoke(typed, "save");
        QCOMPARE(storedText(scene, kTypedComponent), QStringLiteral("1"));
        const QString refused = QStringLiteral("набрано ") + kMark;
        // The text has letters and the field takes digits, so it cannot be stored. From here on
        // the field and the store differ, and the rest of the test follows both values.
        typed->setProperty("answerLiveData", refused);

        // The sign-out counts the execution as waiting for the inspector.
        const int beforeSignOut = told.size();
        scene.models->currentUserModel()->logout();
        const QStringList signOutWords = told.mid(beforeSignOut);
        // Exactly one message may say it, so both a missing and a repeated notice fail. The whole
        // list is printed on failure, because the wording alone would not show what was said
        // instead.
        QVERIFY2(signOutWords.filter(QStringLiteral("Не отправлено заданий: 1.")).size() == 1,
                 qPrintable(signOutWords.join(QLatin1String(" | "))));
        QVERIFY2(signOutWords.filter(QStringLiteral("Ждут ваших действий")).size() == 1,
                 qPrintable(signOutWords.join(QLatin1String(" | "))));

        if (nextBetween) {
            // The next inspector, on the same task, sees nothing of it.
            QVERIFY(scene.signIn(Next));
            // The same execution id, field and rule as the first inspector's. Nothing but the
            // inspector tells the two apart, so a value kept by execution id alone would turn up
            // here.
            QVERIFY(storeExecution(scene, {digitsOnly}));
            QVERIFY(!UnsentExecutions::waitingText(UnsentExecutions::waitingOf(kItem)).contains(kMark));
            QVERIFY(UnsentExecutions::waitingOf(kItem).waiting != UnsentExecutions::Waiting::ForInspector);
            openExecution(scene);
            BaseComponentViewModel *theirs = shown(scene, kTypedComponent);
            QVERIFY(theirs);
            // The three places where the refused text could surface are checked in turn: shown in
            // the field, held as not stored, and written as an answer.
            QCOMPARE(theirs->property("answerLiveData").toString(), QString());
            QVERIFY(!theirs->hasUnstoredValue());
            QCOMPARE(storedText(scene, kTypedComponent), QString());
            scene.models->currentUserModel()->logout();
        }

        QVERIFY(scene.signIn(First));
        // Its card names the field; its opening shows the value in it, waiting, over the answer it replaced.
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(kItem);
        // Asked before the execution is opened again, so the state must come from what was kept
        // over the sign-out and not from a field on screen.
        QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::ForInspector);
        QVERIFY2(UnsentExecutions::waitingText(waiting).contains(QStringLiteral("«component %1»").arg(kTypedComponent)),
                 qPrintable(UnsentExecutions::waitingText(waiting)));
        openExecution(scene);
        // Fetched anew, since the pointer from the first opening belongs to components that have
        // been rebuilt since.
        typed = shown(scene, kTypedComponent);
        QVERIFY(typed);
        QCOMPARE(typed->property("answerLiveData").toString(), refused);
        QVERIFY(typed->hasUnstoredValue());
        QCOMPARE(storedText(scene, kTypedComponent), QStringLiteral("1"));
        // The Send stops naming the field: the replaced "1" does not go.
        const int requests = scene.fixture.server.requests().size();
        const int beforeSend = told.size();
        // The refused text is still in the field, so the send has to stop at it. The messages must
        // name field 12 once, and the number of requests must not grow.
        scene.models->taskProgressViewModel()->sendAnswers();
        const QStringList sendWords = told.mid(beforeSend);
        QVERIFY2(sendWords.filter(QStringLiteral("«component %1»").arg(kTypedComponent)).size() == 1,
                 qPrintable(sendWords.join(QLatin1String(" | "))));
        QCOMPARE(scene.fixture.server.requests().size(), requests);
    }

    void whatThePreviousInspectorTypedIsTheirsAtTheirNextSignIn_data()
    {
        // The two ways of changing inspector are tested apart, because a direct sign-in does not
        // pass through logout(), and the typed text has to be stored on both.
        QTest::addColumn<bool>("signOutFirst");
        QTest::newRow("after a sign-out") << true;
        QTest::newRow("at once") << false;
    }

    void whatThePreviousInspectorTypedIsTheirsAtTheirNextSignIn()
    {
        QFETCH(bool, signOutFirst);
        Scene scene;
        QVERIFY(scene.signIn(First));
        openAndType(scene);
        if (QTest::currentTestFailed())
            return;
        if (signOutFirst)
            scene.models->currentUserModel()->logout();
        QVERIFY(scene.signIn(Next));
        // Gives the next inspector the same field and then saves what the page holds. If the first
        // one's text were still on it, it would be stored under the wrong person and the empty
        // comparison would fail.
        QVERIFY(storeExecution(scene));
        scene.models->componentsViewModel()->saveTypedAnswers();
        QCOMPARE(storedText(scene, kTypedComponent), QString());

        QVERIFY(scene.signIn(First));
        // Nobody saved this text explicitly, so it can be here only if the change of session
        // stored it in its owner's data. Unlike the refused text of the test before, it satisfies
        // the field's rules and comes back as a stored answer.
        QCOMPARE(storedText(scene, kTypedComponent), QStringLiteral("набрано ") + kMark);
    }
};

// Registers the class with the test program. The moc file is included after it because a Q_OBJECT
// class defined in a .cpp needs its generated code in the same translation unit.
TELVARION_TEST(SignedInDataTest)
#include "SignedInDataTest.moc"
