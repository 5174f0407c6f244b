#include "EventWait.h"
#include "ExecutionScreenSteps.h"
#include "RequireWritten.h"
#include "RootFixture.h"
#include "SmallDisk.h"
#include "TestRegistry.h"
#include "../storage/ExecutionFixture.h"

#include "app/NotificationsController.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/constants/TaskKinds.h"
#include "common/pages/PageNames.h"
#include "model/tasks/notifications/NotificationItem.h"
#include "storage/database/KeptShownValues.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/repositories/NotificationRepository.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ExecutionScreenSteps;

namespace {

constexpr int shownId = 8520;
constexpr int otherId = 8521;
constexpr int textId = 11;
constexpr int pushId = 300;

const QString answersPath = QStringLiteral("/api/v1/executions/%1/answers").arg(shownId);
const QString notKept = QStringLiteral("ни оставить");

/** Points the temporary files (and with them the fixture's data folder) at a folder while it lives. */
class TemporaryFilesAt
{
public:
    explicit TemporaryFilesAt(const QString &path)
        : m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", path.toUtf8());
    }
    ~TemporaryFilesAt() { qputenv("TMPDIR", m_previous); }
    TemporaryFilesAt(const TemporaryFilesAt &) = delete;
    TemporaryFilesAt &operator=(const TemporaryFilesAt &) = delete;

private:
    QByteArray m_previous;
};

/** The roads out of the execution screen a page or the program takes. */
enum class Road
{
    Back,
    SignOut,
    ProgramEnd,
    Notice,
    Map,
};

/**
 * The program on a small disk of its own: task 8520 on the execution screen, its text saved as "1", and task 8521
 * that a notice or the map opens; every word the inspector is told, and every page pushed.
 */
struct DiskScene
{
    SmallDisk disk;
    std::unique_ptr<TemporaryFilesAt> temporary;
    std::unique_ptr<RootFixture> fixture;
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<NotificationsController> notices;
    QStringList told;
    QStringList pages;

    /** False when this machine cannot mount the disk; the scene is empty then. */
    bool start()
    {
        if (!disk.isMounted())
            return false;
        temporary = std::make_unique<TemporaryFilesAt>(disk.path());
        fixture = std::make_unique<RootFixture>();
        REQUIRE_WRITTEN(fixture->root->localStorage()->saveReserveData(ExecutionFixture::twoChains(shownId)));
        REQUIRE_WRITTEN(fixture->root->localStorage()->saveReserveData(ExecutionFixture::twoChains(otherId)));
        fixture->saveOwnTasks({shownId});
        // The other task is one the inspector has on the phone, as the map and a notice find it.
        TaskItem other;
        other.executionId = otherId;
        other.taskSource = QStringLiteral("OUR_TASKS");
        other.type = TaskListKinds::inProgress;
        REQUIRE_WRITTEN(fixture->root->taskRepository()->saveTasks({other}));
        fixture->storeSignedInInspector();
        fixture->server.setReply(QStringLiteral("POST"), answersPath, 200, R"({"success":true})");
        storePush();
        watch();
        openFirstQuestion(models(), shownId);
        QPointer<BaseComponentViewModel> typed = field();
        if (!typed)
            return false;
        typed->setProperty("answerLiveData", QStringLiteral("1"));
        QMetaObject::invokeMethod(typed, "save");
        return storedText() == QLatin1String("1");
    }

    /** A push about the other task, stored as the push client stores it; its tap consumes it. */
    void storePush()
    {
        NotificationItem push;
        push.id = pushId;
        push.executionId = otherId;
        push.title = QStringLiteral("Задание");
        REQUIRE_WRITTEN(fixture->root->notificationRepository()->savePushNotifications({push}));
    }

    /** What the inspector is told and which pages the program pushes, from now on. */
    void watch()
    {
        QObject::connect(models()->infoConnectionsModel(), &InfoConnectionsModel::showMessage,
                         [this](const QString &text, InfoConnectionsModel::MessageType) { told << text; });
        QObject::connect(fixture->root->globalRouter(), &GlobalRouter::push,
                         [this](const QString &page) { pages << page; });
    }

    Models *models() const { return fixture->root->models(); }
    TaskProgressViewModel *screen() const { return models()->taskProgressViewModel(); }
    ComponentsViewModel *page() const { return models()->componentsViewModel(); }
    BaseComponentViewModel *field() const { return fieldOf(page(), textId); }

    QString storedText() const
    {
        return fixture->root->localStorage()->getAnsweredComponent(shownId, 1, 0, textId).value(0).stringAnswer;
    }

    /** Task 8521 selected and its page's Execute pressed, as the task page does once the notice or the map showed it. */
    void executeOtherTask(bool fromNotice)
    {
        QSignalSpy shown(models()->taskDetailsViewModel(), &TaskDetailsViewModel::readyToLoad);
        if (fromNotice) {
            // The notification tapped: the program comes forward and opens what it names.
            view = std::make_unique<QQuickView>();
            fixture->root->setupView(view.get());
            view->rootObject()->setProperty("currentPageFullHeight", false);
            notices = std::make_unique<NotificationsController>(nullptr, QStringList{QStringLiteral("/no-gui")},
                                                                fixture->root.get(), view.get(),
                                                                QStringLiteral("/nonexistent/applicationid"));
            notices->actionInvoked(pushId, QStringLiteral("default"));
            notices->showGui();
            QVERIFY2(pages.contains(PageNames::TaskDetails), qPrintable(pages.join(QLatin1String(", "))));
        } else {
            // The map's marker of the task tapped: its page shows the task the marker names.
            QVERIFY(models()->taskModel()->selectTask(otherId));
            models()->taskDetailsViewModel()->loadTaskFromTaskModel();
        }
        // The task page refreshes the task from the server first (which does not know it here).
        TRY_VERIFY(shown.count() > 0);
        models()->taskDetailsViewModel()->onClickedExecuteButton();
    }

    /** The road taken while the disk is full. */
    void takeRoad(Road road)
    {
        switch (road) {
        case Road::Back:
            screen()->leaveExecution();
            break;
        case Road::SignOut:
            models()->currentUserModel()->logout();
            TRY_VERIFY(!fixture->root->settingsStore()->hasAuthHeaders());
            break;
        case Road::ProgramEnd:
            QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            break;
        case Road::Notice:
        case Road::Map:
            executeOtherTask(road == Road::Notice);
            break;
        }
    }

    /** After the road, with room again: the inspector back on task 8520, as each road leaves the phone. */
    void backOnTheTask(Road road)
    {
        if (road == Road::SignOut) {
            // Signed in again, as a start finds the sign-in in the settings.
            fixture->storeSignedInInspector();
        } else if (road == Road::ProgramEnd) {
            // A start: the program of the next run on the same data.
            notices.reset();
            view.reset();
            fixture->root.reset();
            fixture->root = std::make_unique<CompositionRoot>();
            watch();
        }
        if (screen()->executionId() != shownId || !field())
            openFirstQuestion(models(), shownId);
    }

    /** The Send from task 8520's screen; the answer of the text it sent, empty when nothing went. */
    QString send()
    {
        QSignalSpy sent(screen(), &TaskProgressViewModel::sendAnswersIsSuccess);
        const int before = fixture->requestCount(QStringLiteral("POST"), answersPath);
        screen()->sendAnswers();
        if (!QTest::qWaitFor([&] { return sent.count() == 1; }, EventWait::limitMs))
            return QString();
        const QList<TestHttpServer::Request> bodies = fixture->server.requests(QStringLiteral("POST"), answersPath);
        if (bodies.size() != before + 1)
            return QString();
        return answerIn(bodies.last().body, textId).toString();
    }
};

const char *roadName(Road road)
{
    switch (road) {
    case Road::Back:
        return "the back";
    case Road::SignOut:
        return "a sign-out and the same inspector's sign-in";
    case Road::ProgramEnd:
        return "the program's end and its start";
    case Road::Notice:
        return "another task opened from a notice";
    case Road::Map:
        return "another task opened from the map";
    }
    return "";
}

} // namespace

Q_DECLARE_METATYPE(Road)

/**
 * The phone's disk is full while the execution screen shows a text. A text changed and typed back to the one stored
 * is no value of the inspector's: no road out stays for it, none keeps it, no word says a value is in danger, the
 * queue is not held off the task, and with room again the Send sends the stored text. A text that differs and can be
 * neither stored nor kept holds another task's opening from a notice or the map on the screen, as the back does,
 * with words naming the field; with room again the Send sends that text, never the one it replaced.
 */
class FullDiskRoadsOutTest : public QObject
{
    Q_OBJECT

private slots:
    void aValueTypedBackToTheStoredOneIsNoValueInDanger_data()
    {
        QTest::addColumn<Road>("road");
        for (Road road : {Road::Back, Road::SignOut, Road::ProgramEnd, Road::Notice, Road::Map})
            QTest::newRow(roadName(road)) << road;
    }

    void aValueTypedBackToTheStoredOneIsNoValueInDanger()
    {
        QFETCH(Road, road);
        DiskScene scene;
        if (!scene.disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        QVERIFY(scene.start());
        QPointer<BaseComponentViewModel> field = scene.field();
        field->setProperty("answerLiveData", QStringLiteral("набрано"));
        QVERIFY(field->hasUnstoredValue());
        field->setProperty("answerLiveData", QStringLiteral("1"));
        // Shown as stored: the queue has no value of the page's to leave the task alone for.
        QVERIFY(!field->hasUnstoredValue());
        QVERIFY(!scene.screen()->showsUnstoredValue());

        QVERIFY(scene.disk.fill());
        scene.told.clear();
        scene.takeRoad(road);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(scene.told.filter(notKept).isEmpty(), qPrintable(scene.told.join(QLatin1String(" | "))));
        QVERIFY2(scene.told.filter(QStringLiteral("«component 11»")).isEmpty(),
                 qPrintable(scene.told.join(QLatin1String(" | "))));
        if (road == Road::Back || road == Road::Notice || road == Road::Map) {
            // The road went: the screen left, or the other task open on it.
            QCOMPARE(scene.screen()->executionId(), road == Road::Back ? 0 : otherId);
            QCOMPARE(scene.pages.contains(PageNames::TaskChains), road != Road::Back);
        }
        // Nothing kept for the field, nothing waits for the inspector, and the stored text stays.
        QCOMPARE(scene.storedText(), QStringLiteral("1"));
        QCOMPARE(KeptShownValues::headersOf(shownId).value_or(QStringList{QStringLiteral("unreadable")}),
                 QStringList());
        QVERIFY(UnsentExecutions::waitingOf(shownId).waiting != UnsentExecutions::Waiting::ForInspector);

        scene.disk.free();
        scene.backOnTheTask(road);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(scene.field());
        QCOMPARE(scene.field()->property("answerLiveData").toString(), QStringLiteral("1"));
        QVERIFY(!scene.field()->hasUnstoredValue());
        scene.told.clear();
        QCOMPARE(scene.send(), QStringLiteral("1"));
        QVERIFY2(scene.told.contains(QStringLiteral("Данные успешно отправлены")),
                 qPrintable(scene.told.join(QLatin1String(" | "))));
        QCOMPARE(UnsentExecutions::waitingOf(shownId).waiting, UnsentExecutions::Waiting::Nothing);
    }

    void anOpeningThatCannotKeepTheValueStaysAsTheBackDoes_data()
    {
        QTest::addColumn<Road>("road");
        for (Road road : {Road::Back, Road::Notice, Road::Map})
            QTest::newRow(roadName(road)) << road;
    }

    void anOpeningThatCannotKeepTheValueStaysAsTheBackDoes()
    {
        QFETCH(Road, road);
        DiskScene scene;
        if (!scene.disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        QVERIFY(scene.start());
        QPointer<BaseComponentViewModel> field = scene.field();
        const QString typed = QStringLiteral("набрано, не сохранено");
        field->setProperty("answerLiveData", typed);
        QVERIFY(field->hasUnstoredValue());

        QVERIFY(scene.disk.fill());
        scene.told.clear();
        scene.pages.clear();
        scene.takeRoad(road);
        if (QTest::currentTestFailed())
            return;
        // Told once, naming the field; the screen stays on the task with the field showing what was typed.
        QCOMPARE(scene.told.filter(notKept),
                 QStringList{ComponentsViewModel::notKeptText({QStringLiteral("component 11")})});
        QCOMPARE(scene.screen()->executionId(), shownId);
        QVERIFY(!scene.pages.contains(PageNames::TaskChains));
        QCOMPARE(scene.field(), field.data());
        QCOMPARE(field->property("answerLiveData").toString(), typed);
        QVERIFY(field->hasUnstoredValue());
        QVERIFY(scene.screen()->showsUnstoredValue());
        QCOMPARE(scene.storedText(), QStringLiteral("1"));
        QCOMPARE(scene.fixture->requestCount(QStringLiteral("POST"), answersPath), 0);

        // Room again: the Send stores what the field shows and sends it, never the text it replaced.
        scene.disk.free();
        scene.told.clear();
        QCOMPARE(scene.send(), typed);
        QVERIFY2(scene.told.contains(QStringLiteral("Данные успешно отправлены")),
                 qPrintable(scene.told.join(QLatin1String(" | "))));
        QCOMPARE(scene.storedText(), typed);

        // And the road goes now.
        scene.storePush();
        scene.takeRoad(road);
        QCOMPARE(scene.screen()->executionId(), road == Road::Back ? 0 : otherId);
    }
};

TELVARION_TEST(FullDiskRoadsOutTest)
#include "FullDiskRoadsOutTest.moc"
