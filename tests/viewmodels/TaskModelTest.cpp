/*
 * Checks what the task card shows and how it refuses or carries out its actions, with the clock
 * fixed so that relative dates come out the same on each run. Most tests go through show(), which
 * sets the clock, stores and selects the task and then puts the given item on the card; getters
 * are afterwards read by name, as a property or as a method. Tests that cancel a task first load
 * the reasons, because the choice is an index into that list. The remaining cases cover button
 * tasks, the connection check and the queue of unsent answers.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"

#include "engine/answers/text/StringAnswer.h"
#include "model/account/AgentDataHeader.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using MetaCall::invoke;

// Lets a TaskItem travel in a QVariant, which addColumn<TaskItem>() and QFETCH need. The macro has
// to stand outside any namespace and before the first such use.
Q_DECLARE_METATYPE(TaskItem)

namespace {

/** The local time the card tests run at: Saturday 10 February 2024, 12:00. */
QDateTime cardNow()
{
    // The expected texts below are worked out from this moment. Moving it changes, among others,
    // the rows that speak of today and the result of monthLengthIsTakenAtEachCall().
    return QDateTime(QDate(2024, 2, 10), QTime(12, 0));
}

const QString cancelPath = QStringLiteral("/api/v1/actor/executions/42/cancel");
const QString reasonsPath = QStringLiteral("/api/v1/executions/rejection_reasons");
// The ids 3 and 8 differ from the list indexes 0 and 1 and from the positions 1 and 2. A request
// that carried an index or a position in place of the id would therefore be noticed.
const QByteArray twoReasons = R"([{"id":3,"name":"Болею","position":1,"comment_required":false},
                                   {"id":8,"name":"Далеко","position":2,"comment_required":true}])";

// Label, value and attribute are what the tests vary. The attribute is 0 unless given, which marks
// a dimension that is not the registration number.
DimensionItem dimension(int id, const QString &label, const QString &value, int attribute = 0)
{
    return DimensionItem(id, 2, label, QStringLiteral("string"), 3, value, attribute);
}

} // namespace

class TaskModelTest : public QObject
{
    Q_OBJECT

private:
    // Created before the first test and released after the last one, since the expected times are
    // local ones.
    std::unique_ptr<FixedTimeZone> m_zone;

    /**
     * Stores the task and selects it on a card whose clock stands at cardNow(); the card then holds
     * the task exactly as given, also the values the task cache keeps elsewhere.
     */
    static void show(TaskCardFixture &fixture, const TaskItem &task)
    {
        // The clock is replaced before the task is selected, because selecting already announces
        // planning time and expiry to listeners.
        fixture.taskModel.setClock([] { return cardNow(); });
        fixture.store(task);
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {task.executionId}).toBool());
        fixture.taskModel.setCurrentTask(task);
    }

    /** Loads the two reasons as the cancel page does. */
    static void loadReasons(TaskCardFixture &fixture)
    {
        // The reply has to be in place before the request goes out. After reasonPageReady the list
        // is in the model, and onCancelTaskButtonClicked can be given an index into it.
        fixture.server().setReply(QStringLiteral("GET"), reasonsPath, 200, twoReasons);
        QSignalSpy ready(&fixture.taskModel, &TaskModel::reasonPageReady);
        invoke(&fixture.taskModel, "getRejectedReasons");
        QVERIFY(ready.wait(EventWait::limitMs));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    // "ID42" finds execution 42 and announces planning time and expiry once each.
    void selectsByTheTextOfATaskNumber()
    {
        TaskCardFixture fixture;
        fixture.store(storedTask(42));
        QSignalSpy planning(&fixture.taskModel, &TaskModel::planningTimeChanged);
        QSignalSpy expired(&fixture.taskModel, &TaskModel::isExpiredPlanTimeChanged);
        QCOMPARE(invoke(&fixture.taskModel, "selectTask", {QStringLiteral("ID42")}).toBool(), true);
        QCOMPARE(invoke(&fixture.taskModel, "executionId").toInt(), 42);
        QCOMPARE(invoke(&fixture.taskModel, "taskId").toString(), QStringLiteral("№ 42"));
        QCOMPARE(planning.count(), 1);
        QCOMPARE(expired.count(), 1);

        MessageCatcher catcher;
        // The bare text "42" is refused, though show() selects by the plain number. The warning is
        // logged, the earlier selection stays and no further signal is emitted.
        QCOMPARE(invoke(&fixture.taskModel, "selectTask", {QStringLiteral("42")}).toBool(), false);
        QVERIFY(catcher.contains(QStringLiteral("Empty task list")));
        QCOMPARE(invoke(&fixture.taskModel, "executionId").toInt(), 42);
        QCOMPARE(planning.count(), 1);
    }

    // Each row names a getter and the value it should give for its task. The rows start from
    // copies of one plain task and change only the fields they are about.
    void cardShowsTheTaskAsTexts_data()
    {
        QTest::addColumn<TaskItem>("task");
        QTest::addColumn<QByteArray>("method");
        // A QVariant column lets texts, numbers and truth values share one table.
        QTest::addColumn<QVariant>("expected");

        const QDateTime now = cardNow();
        const TaskItem task = storedTask(42);

        TaskItem daysLeft = task;
        // The deadline is 13 February at 12:00, three full days after the fixed clock, and its
        // type asks for a count of days instead of a date.
        daysLeft.deathTime = secondsOf(now.addDays(3));
        daysLeft.deathTimeType = DeathTimeType(DeathTimeType::One);
        QTest::newRow("deadline in days") << daysLeft << QByteArray("deathTime") << QVariant("Осталось дней - 3");
        TaskItem todayAtSix = task;
        todayAtSix.deathTime = secondsOf(QDateTime(now.date(), QTime(18, 0)));
        todayAtSix.deathTimeType = DeathTimeType(DeathTimeType::DateTime);
        QTest::newRow("deadline today") << todayAtSix << QByteArray("deathTime") << QVariant("Сегодня, 18:00");
        QTest::newRow("no deadline") << task << QByteArray("deathTime") << QVariant(QString());

        TaskItem overdue = task;
        // The deadline is 11:59 on the same day, one minute before the fixed clock, which is
        // enough to count as expired.
        overdue.deathTime = secondsOf(now.addSecs(-60));
        QTest::newRow("past deadline expired") << overdue << QByteArray("isExpiredExecuteBeforeDate") << QVariant(true);
        // The copy keeps the overdue deadline and changes only the connection type, so the
        // differing result can come from nothing else.
        TaskItem overdueMeeting = overdue;
        overdueMeeting.mediaConnectionType = QStringLiteral("vc");
        QTest::newRow("a meeting never expires") << overdueMeeting << QByteArray("isExpiredExecuteBeforeDate")
                                                 << QVariant(false);
        QTest::newRow("meeting task") << overdueMeeting << QByteArray("isVksTask") << QVariant(true);
        // With the deadline one minute past, the expected answer is false; the row fixes this side
        // of the limit.
        QTest::newRow("a day ago is not yet a day past")
            << overdue << QByteArray("isLessThan24HoursTillDeathTime") << QVariant(false);

        TaskItem plannedToday = task;
        plannedToday.plannedStartTime = secondsOf(QDateTime(now.date(), QTime(9, 0)));
        plannedToday.plannedFinishTime = secondsOf(QDateTime(now.date(), QTime(11, 30)));
        // Hours carry no leading zero, so 09:00 is shown as 9:00. The date is built with QLocale
        // because the name of the month depends on the locale of the run.
        QTest::newRow("planned today")
            << plannedToday << QByteArray("planningTime")
            << QVariant(QLocale().toString(now.date(), QStringLiteral("dd MMM yyyy"))
                        + QStringLiteral(", 9:00 - 11:30 (Сегодня)"));
        QTest::newRow("the planned day itself is expired") << plannedToday << QByteArray("isExpiredPlanTime")
                                                           << QVariant(true);
        TaskItem plannedTomorrow = plannedToday;
        // Only the start moves, to 11 February at 12:00; the finish stays at 11:30 on the 10th.
        // The plan still counts as not expired, so the start decides.
        plannedTomorrow.plannedStartTime = secondsOf(now.addDays(1));
        QTest::newRow("a later day is not") << plannedTomorrow << QByteArray("isExpiredPlanTime") << QVariant(false);
        TaskItem finishZero = plannedToday;
        // A finish of 0 means that none is set. The start at 9:00 is then not shown alone: the
        // whole text is empty.
        finishZero.plannedFinishTime = 0;
        QTest::newRow("half a plan is none") << finishZero << QByteArray("planningTime") << QVariant(QString());

        TaskItem inProgress = storedTask(42, QStringLiteral("TYPE_TESTS_IN_PROGRESS"));
        QTest::newRow("taken tests are loaded") << inProgress << QByteArray("taskStatus") << QVariant("Загружено");
        QTest::newRow("offered tasks are in the cloud") << task << QByteArray("taskStatus") << QVariant("В облаке");

        TaskItem withDimensions = task;
        // The registration number stands second in the list and is the one with a non-zero
        // attribute, so a getter that simply took the first value would return the street address.
        withDimensions.dimensions = {dimension(1, QStringLiteral("Адрес"), QStringLiteral("Тверская, 1")),
                                     dimension(2, QStringLiteral("ОГРН"), QStringLiteral("1027700132195"), 69061)};
        QTest::newRow("registration number") << withDimensions << QByteArray("taskDimensionOgrn")
                                             << QVariant("1027700132195");
        QTest::newRow("no registration number") << task << QByteArray("taskDimensionOgrn") << QVariant(QString());
        QTest::newRow("dimension count property") << withDimensions << QByteArray("taskDimensionSize") << QVariant(2);

        TaskItem placed = task;
        // Coordinates are stored as latitude, then longitude.
        placed.coord = {55.1, 37.2};
        QTest::newRow("latitude") << placed << QByteArray("latitudeValue") << QVariant(55.1);
        QTest::newRow("without a current position") << placed << QByteArray("distance") << QVariant("-");
        TaskItem halfPlaced = task;
        // With one coordinate the place is incomplete: the distance reads "Н/П" and the longitude
        // falls back to 0. This differs from the "-" above, where the place is known but the
        // current position is not.
        halfPlaced.coord = {55.1};
        QTest::newRow("one coordinate") << halfPlaced << QByteArray("distance") << QVariant("Н/П");
        QTest::newRow("one coordinate, no longitude") << halfPlaced << QByteArray("longitudeValue") << QVariant(0.0);

        TaskItem meeting = task;
        // The meeting is 9000 seconds ahead, which is 150 minutes. minuteBeforeVksStart gives
        // these 150, while timeBeforeVksStart counts to ten minutes before the meeting: 140
        // minutes, or 2 hours 20 minutes.
        meeting.planTime = secondsOf(now.addSecs(2 * 3600 + 30 * 60));
        QTest::newRow("meeting in two and a half hours")
            << meeting << QByteArray("timeBeforeVksStart") << QVariant("2 часа 20 минут");
        QTest::newRow("minutes before the meeting") << meeting << QByteArray("minuteBeforeVksStart") << QVariant(150);
        QTest::newRow("meeting today") << meeting << QByteArray("planTime")
                                       << QVariant(QLocale().toString(now.date(), QStringLiteral("dd MMM yyyy"))
                                                   + QStringLiteral(" (Сегодня)"));
        TaskItem soon = task;
        // 31 minutes less the ten make 21, a number that needs the singular form "минуту" in
        // Russian.
        soon.planTime = secondsOf(now.addSecs(31 * 60));
        QTest::newRow("21 minutes") << soon << QByteArray("timeBeforeVksStart") << QVariant("21 минуту");
        TaskItem threeHours = task;
        // 190 minutes less ten are exactly 3 hours. The part for minutes is left out, and the
        // blank after the hours stays in the text.
        threeHours.planTime = secondsOf(now.addSecs(3 * 3600 + 10 * 60));
        QTest::newRow("3 hours keep their blank") << threeHours << QByteArray("timeBeforeVksStart")
                                                  << QVariant("3 часа ");
        TaskItem dayAndHour = task;
        dayAndHour.planTime = secondsOf(now.addSecs(25 * 3600));
        QTest::newRow("25 hours ahead") << dayAndHour << QByteArray("isMoreThanOneDayTillStartingTime")
                                        << QVariant(true);
        TaskItem oneDay = task;
        // Exactly 24 hours is the limit and does not count as more than one day; the row before
        // it, with 25 hours, does.
        oneDay.planTime = secondsOf(now.addSecs(24 * 3600));
        QTest::newRow("24 hours ahead") << oneDay << QByteArray("isMoreThanOneDayTillStartingTime") << QVariant(false);

        TaskItem requested = task;
        requested.vksMeetingRequest.status = QStringLiteral("request");
        // Time comes first and then the date, both with leading zeros: 10:15 on 12 February gives
        // "10:15 12.02.2024".
        requested.vksMeetingRequest.meetingTime = secondsOf(QDateTime(QDate(2024, 2, 12), QTime(10, 15)));
        QTest::newRow("a new time asked") << requested << QByteArray("isRequestedVksNewTime") << QVariant(true);
        QTest::newRow("the asked time") << requested << QByteArray("vksSuggestedTime")
                                        << QVariant("10:15 12.02.2024");
    }

    void cardShowsTheTaskAsTexts()
    {
        QFETCH(TaskItem, task);
        QFETCH(QByteArray, method);
        QFETCH(QVariant, expected);

        TaskCardFixture fixture;
        show(fixture, task);
        // Some names in the table are properties and others are invokable methods.
        // indexOfProperty() returns -1 for a name that is no property, and the value is then
        // fetched by a call.
        const int property = fixture.taskModel.metaObject()->indexOfProperty(method.constData());
        const QVariant value = property >= 0 ? fixture.taskModel.property(method.constData())
                                             : invoke(&fixture.taskModel, method.constData());
        QCOMPARE(value, expected);
    }

    // The meeting less ten minutes is 1 March at 12:00. Seen from 31 January at 12:00 that is 30
    // days: one month of 29 days, the length of February 2024, and one day. The first call is made
    // with the clock in February, so the second must not lean on anything remembered from it.
    void monthLengthIsTakenAtEachCall()
    {
        TaskCardFixture fixture;
        TaskItem meeting = storedTask(42);
        meeting.planTime = secondsOf(QDateTime(QDate(2024, 3, 1), QTime(12, 10)));
        show(fixture, meeting);
        invoke(&fixture.taskModel, "timeBeforeVksStart");
        fixture.taskModel.setClock([] { return QDateTime(QDate(2024, 1, 31), QTime(12, 0)); });
        QCOMPARE(invoke(&fixture.taskModel, "timeBeforeVksStart").toString(), QStringLiteral("1 месяц 1 день "));
    }

    void withoutATaskGettersAnswerEmpty()
    {
        TaskCardFixture fixture;
        // The values that count as empty. The loop checks that a getter answers with one of them,
        // not which one, so the types of the getters are not tested here.
        const QVariantList empty{QString(), 0, false, qint64(0), 0.0};
        const QList<QByteArray> getters{"isTaskExists",        "taskName",
                                        "taskId",              "taskPriority",
                                        "executionId",         "taskType",
                                        "taskStatus",          "planTime",
                                        "planTimeTimeStamp",   "completionTime",
                                        "isExpiredPlanTime",   "isExpiredExecuteBeforeDate",
                                        "deathTime",           "isLessThan24HoursTillDeathTime",
                                        "isVksTask",           "taskMeasuresSize",
                                        "taskDimensionSize",   "taskDimensionOgrn",
                                        "latitudeValue",       "longitudeValue",
                                        "distance",            "taskDetailsFilesSize",
                                        "minuteBeforeVksStart", "timeBeforeVksStart",
                                        "startTimeStr",        "isRequestedVksNewTime",
                                        "vksSuggestedTime",    "vksFilesSize",
                                        "documentFilesSize",   "isMoreThanOneDayTillStartingTime",
                                        "isCanCancelTask",     "planningTime",
                                        "taskLink"};
        // Reads properties and methods in the same way as the table test. The getter's name is the
        // failure message, since the loop would not tell otherwise which one failed.
        for (const QByteArray &getter : getters) {
            const QVariant value = fixture.taskModel.metaObject()->indexOfProperty(getter.constData()) >= 0
                ? fixture.taskModel.property(getter.constData())
                : invoke(&fixture.taskModel, getter.constData());
            QVERIFY2(empty.contains(value), getter.constData());
        }
        QCOMPARE(invoke(&fixture.taskModel, "taskMeasuresLabel", {0}).toString(), QString());
        QCOMPARE(invoke(&fixture.taskModel, "taskDetailsFileName", {0}).toString(), QString());
        QVERIFY(!invoke(&fixture.taskModel, "startTime").toDateTime().isValid());
        // The list goes in with one row. Without a current task the call must answer false and
        // leave that row alone, not empty the list.
        QList<TaskItem> rows{storedTask(1)};
        QCOMPARE(fixture.taskModel.tasksOfCurrentExecution(rows), false);
        QCOMPARE(rows.size(), 1);
        QVERIFY(fixture.events.isEmpty());
    }

    void indexesOutsideTheListsGiveNothing()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.measures = {MeasureItem(1, 2, QStringLiteral("Площадь"), QString(), 3, QStringLiteral("12"), QString())};
        show(fixture, task);
        QCOMPARE(invoke(&fixture.taskModel, "taskMeasuresLabel", {0}).toString(), QStringLiteral("Площадь"));
        QCOMPARE(invoke(&fixture.taskModel, "taskMeasuresValue", {0}).toString(), QStringLiteral("12"));
        // Installed after the two valid reads, so it counts only what the four wrong indexes below
        // cause.
        MessageCatcher catcher;
        QCOMPARE(invoke(&fixture.taskModel, "taskMeasuresValue", {1}).toString(), QString());
        QCOMPARE(invoke(&fixture.taskModel, "taskDimensionLabel", {-1}).toString(), QString());
        QCOMPARE(invoke(&fixture.taskModel, "rejectedReasonString", {0}).toString(), QString());
        QCOMPARE(invoke(&fixture.taskModel, "updateVksFileSubtitles", {0}).toBool(), false);
        // One warning for each of the four calls: an index past the only measure, a negative
        // index, a list of reasons that was not loaded and a task without files.
        QCOMPARE(catcher.count(QtWarningMsg), 4);
    }

    void locationAndLink()
    {
        TaskCardFixture fixture;
        show(fixture, storedTask(42));
        QSignalSpy moved(&fixture.taskModel, &TaskModel::itemLocationUpdated);
        // The list holds latitude, then longitude, so 37.5 is read back as the longitude. The
        // signal is emitted once for the pair.
        invoke(&fixture.taskModel, "updateItemLocation", {QVariant::fromValue(QList<double>{55.5, 37.5})});
        QCOMPARE(moved.count(), 1);
        QCOMPARE(invoke(&fixture.taskModel, "longitudeValue").toDouble(), 37.5);
        QCOMPARE(invoke(&fixture.taskModel, "taskLink").toString(),
                 QStringLiteral("http://127.0.0.1/execution/42"));
        // The default latitude is separate from the task's place and stays the same after the
        // update to 55.5.
        QCOMPARE(invoke(&fixture.taskModel, "defaultLatitude").toDouble(), 55.7542);
    }

    // Goes through the three outcomes of the create button: an error when there are no button
    // tasks, a direct load when they share one name, and a list of names to choose from when they
    // do not.
    void buttonTasksPickTheNewestOfAName()
    {
        TaskCardFixture fixture;
        const auto button = [](int id, const QString &name) {
            TaskItem task = storedTask(id);
            // The field taskType makes it a button task; the separate field type is left as
            // storedTask() sets it.
            task.taskType = QStringLiteral("button");
            task.name = name;
            return task;
        };
        QCOMPARE(invoke(&fixture.taskModel, "isButtonsExists").toBool(), false);
        invoke(&fixture.taskModel, "onClickedCreateButton");
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Нет заданий с типом button")});

        fixture.store(button(7, QStringLiteral("Осмотр")));
        // Two tasks share one name, so there is nothing to choose. The one with the higher number,
        // 9, is selected and loaded without showing names.
        fixture.store(button(9, QStringLiteral("Осмотр")));
        QSignalSpy load(&fixture.taskModel, &TaskModel::loadTaskFromTaskModel);
        QSignalSpy names(&fixture.taskModel, &TaskModel::showStageNames);
        invoke(&fixture.taskModel, "onClickedCreateButton");
        QCOMPARE(invoke(&fixture.taskModel, "executionId").toInt(), 9);
        QCOMPARE(load.count(), 1);
        QCOMPARE(names.count(), 0);

        fixture.store(button(3, QStringLiteral("Акт")));
        invoke(&fixture.taskModel, "onClickedCreateButton");
        QCOMPARE(names.count(), 1);
        // Three tasks are stored, but the shared name is listed once, and "Акт" comes first
        // although its task was stored last.
        QCOMPARE(names.first().first().toStringList(), (QStringList{QStringLiteral("Акт"), QStringLiteral("Осмотр")}));
        invoke(&fixture.taskModel, "setButtonWithName", {QStringLiteral("Акт")});
        QCOMPARE(invoke(&fixture.taskModel, "executionId").toInt(), 3);
        // The count rises from 1 to 2 only through setButtonWithName(). The click that showed the
        // names loaded nothing by itself.
        QCOMPARE(load.count(), 2);
    }

    // Lists the refusals, with the message each should give. An index of -1 stands for no choice,
    // and 5 lies beyond the two loaded reasons.
    void cancellingNeedsAReasonFromTheList_data()
    {
        QTest::addColumn<bool>("reasons");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");

        const QString choose = QStringLiteral("Выберите причину для отмены задания.");
        QTest::newRow("no reasons") << false << false << 0
                                    << QStringLiteral("Отсутствуют причины для отмены задания. Обратитесь к администратору.");
        QTest::newRow("none chosen") << true << false << -1 << choose;
        QTest::newRow("beyond the list") << true << false << 5 << choose;
        // Here everything is missing at once: network, reasons and choice. Only the network
        // message may appear, so that check comes first.
        QTest::newRow("offline wins") << false << true << -1 << NetworkStateInteractor::noNetworkMessage();
    }

    void cancellingNeedsAReasonFromTheList()
    {
        QFETCH(bool, reasons);
        QFETCH(bool, offline);
        QFETCH(int, index);
        QFETCH(QString, message);

        TaskCardFixture fixture;
        show(fixture, storedTask(42));
        // The reasons are loaded before the connection is dropped, because loading them needs the
        // server.
        if (reasons)
            loadReasons(fixture);
        if (offline)
            QVERIFY(fixture.goOffline());
        QSignalSpy cancelled(&fixture.taskModel, &TaskModel::taskCancelledSuccessfully);
        invoke(&fixture.taskModel, "onCancelTaskButtonClicked", {QString(), index});
        // A refusal has no closing signal to wait for. The short wait gives an unwanted request or
        // signal time to show up before the counts are checked.
        QTest::qWait(50);
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: ") + message});
        QVERIFY(fixture.requests(QStringLiteral("PUT"), cancelPath).isEmpty());
        QCOMPARE(cancelled.count(), 0);
        QVERIFY(fixture.busyBalanced());
    }

    // Index 1 selects the second reason, and its id 8 is what the request must carry, together
    // with the comment.
    void cancellingSendsTheChosenReason()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.canCancel = true;
        show(fixture, task);
        QCOMPARE(invoke(&fixture.taskModel, "isCanCancelTask").toBool(), true);
        fixture.server().setReply(QStringLiteral("PUT"), cancelPath, 200, R"({"actor_id":7})");
        // The list and filter replies are empty and are set before the cancellation, so a refresh
        // that follows finds answers and does not bring task 42 back.
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/executions"), 200,
                                  R"({"executions_available":[],"executions_assigned":[]})");
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 200,
                                  R"({"filters":[],"global_filters":[]})");
        loadReasons(fixture);
        QCOMPARE(invoke(&fixture.taskModel, "rejectedReasonsSize").toInt(), 2);
        QCOMPARE(invoke(&fixture.taskModel, "rejectedReasonString", {1}).toString(), QStringLiteral("Далеко"));

        QSignalSpy cancelled(&fixture.taskModel, &TaskModel::taskCancelledSuccessfully);
        invoke(&fixture.taskModel, "onCancelTaskButtonClicked", {QStringLiteral("далеко ехать"), 1});
        QVERIFY(cancelled.wait(EventWait::limitMs));
        const QList<TestHttpServer::Request> puts = fixture.requests(QStringLiteral("PUT"), cancelPath);
        QCOMPARE(puts.size(), 1);
        QCOMPARE(fixture.bodyOf(puts.first()),
                 (QJsonObject{{"comment", QStringLiteral("далеко ехать")}, {"rejection_reason_id", 8}}));
        // The local row must be gone by the time taskCancelledSuccessfully has been received. The
        // busy state is awaited separately, as it may end later than the signal.
        QVERIFY(fixture.tasks->getTasksByExecutionId(42).isEmpty());
        TRY_VERIFY(fixture.busyBalanced());
        QCOMPARE(fixture.messages(), QStringList());
    }

    /**
     * A task whose answers wait in the queue is not given back: the server would drop the task and, with it,
     * what the inspector wrote. The cancellation is not sent, the inspector is told why, and the queue sends
     * the answers as before.
     */
    void aTaskWithAQueuedSendIsNotGivenBack()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.canCancel = true;
        // The chains of execution 42 are stored before the task is shown, because the progress
        // model builds them from storage a few lines below.
        QVERIFY(fixture.storage()->saveReserveData(ExecutionFixture::twoChains(42)));
        show(fixture, task);
        fixture.taskStates.addTask(42, 0);
        fixture.progressModel.loadDataAndBuildChains(42, QStringLiteral("my"));
        // Answered with a photo while offline, and left ready to send.
        const ComponentIdItem key(11, 1, 0, 101, 42);
        QVERIFY(fixture.storage()->saveAnswer(
            key, QSharedPointer<StringAnswer>::create(QStringLiteral("before the cancel"), ValidationItem())));
        const QString photo = fixture.progressInteractor.newPhotoFilePath(key);
        // QFile::open() does not create missing folders, so the folder of the photo is made first.
        QDir().mkpath(QFileInfo(photo).absolutePath());
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(MediaFiles::jpegWithExif());
        // Closing writes out the buffered bytes, so the photo is complete on disk before its row
        // is stored.
        file.close();
        AttachmentItem row;
        row.fileUrl = photo;
        row.type = ComponentType(ComponentType::Photo);
        row.executionId = 42;
        row.componentId = 11;
        QVERIFY(fixture.storage()->addFileAttachment(row) > 0);
        // Marks the execution as ready to send. This puts it in the queue and is what the
        // cancellation has to respect.
        QVERIFY(fixture.progressInteractor.updateExecutionState(42, true));

        // The server would accept the cancellation. That no PUT arrives is therefore the model's
        // own decision and not the result of a failing request.
        fixture.server().setReply(QStringLiteral("PUT"), cancelPath, 200, R"({"actor_id":7})");
        loadReasons(fixture);
        QSignalSpy cancelled(&fixture.taskModel, &TaskModel::taskCancelledSuccessfully);
        // The choice is valid: the first reason is loaded and needs no comment, and the network is
        // up. Only the queued work is left as a ground for refusing.
        invoke(&fixture.taskModel, "onCancelTaskButtonClicked", {QString(), 0});
        TRY_VERIFY(fixture.busyBalanced());
        QCOMPARE(cancelled.count(), 0);
        QVERIFY(fixture.requests(QStringLiteral("PUT"), cancelPath).isEmpty());
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: ") + UnsentWorkGate::rejectionWithUnsentText(
                                                     {UnsentExecutions::Waiting::ForNetwork, QString(), 0})});

        // The refusal must change nothing on the device: the task, its place in the queue, the
        // answer, the attachment row and the photo file are checked one after another.
        QCOMPARE(fixture.tasks->getTasksByExecutionId(42).size(), 1);
        QCOMPARE(fixture.storage()->getExecutionsReadyToSend().size(), 1);
        QCOMPARE(fixture.storage()->getAnsweredComponent(42, 1, 0, 11).value(0).stringAnswer,
                 QStringLiteral("before the cancel"));
        QCOMPARE(fixture.storage()->getFileAttachments(42).size(), 1);
        QVERIFY(QFileInfo::exists(photo));

        // The next queue run, for a signed-in inspector, sends them.
        REQUIRE_WRITTEN(fixture.settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("u"))));
        // Both replies are set before the run starts: the photo goes up as an image of its own,
        // and the answers are posted to a different path.
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/42/images"), 200,
                                  "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":12}");
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/42/answers"), 200,
                                  R"({"success":true})");
        QSignalSpy hidden(&fixture.progressModel, &TaskProgressViewModel::hideBackgroundSendNotify);
        // The signal starts the queue run. The spy is created before it so that the end of the run
        // cannot be missed, and a single answers request shows that nothing was sent twice.
        emit fixture.progressModel.restartBackgroundSending();
        TRY_COMPARE(hidden.count(), 1);
        QCOMPARE(fixture.requests(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/42/answers")).size(), 1);
    }

    // Unlike a refused selectTask(), a form that is not found drops the earlier selection: task 42
    // is no longer current and the number reads 0. Listeners are told once so that they can clear
    // what they show, and the user gets an error.
    void aFormWithoutAStoredRowSelectsNothing()
    {
        TaskCardFixture fixture;
        show(fixture, storedTask(42));
        QSignalSpy changed(&fixture.taskModel, &TaskModel::planningTimeChanged);
        invoke(&fixture.taskModel, "selectVaskTask", {QStringLiteral("missing@@form"), -1});
        QVERIFY(!fixture.taskModel.currentTask());
        QCOMPARE(invoke(&fixture.taskModel, "executionId").toInt(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(fixture.messages(),
                 QStringList{QStringLiteral("ERROR: Форма не найдена на устройстве. Обновите список.")});
    }

    void reasonsAreEmptiedBeforeTheyReload()
    {
        TaskCardFixture fixture;
        loadReasons(fixture);
        TestHttpServer::Reply slow;
        slow.body = "[]";
        // The reply is held back for 200 ms, so the size read right after the call is taken before
        // it arrives. The 0 then comes from the call emptying the list, not from the empty reply.
        slow.delayMs = 200;
        fixture.server().setReply(QStringLiteral("GET"), reasonsPath, slow);
        QSignalSpy ready(&fixture.taskModel, &TaskModel::reasonPageReady);
        invoke(&fixture.taskModel, "getRejectedReasons");
        QCOMPARE(invoke(&fixture.taskModel, "rejectedReasonsSize").toInt(), 0);
        // Waits for the delayed reply, so that the request is finished before the fixture is
        // destroyed.
        QVERIFY(ready.wait(EventWait::limitMs));
    }

    // The expected result has four parts: whether the speed suffices, the text for it, whether the
    // media server is reachable and the text for that.
    void connectionCheck_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("fastEnough");
        QTest::addColumn<QString>("checkError");
        QTest::addColumn<QVariantList>("result");
        QTest::addColumn<bool>("libraryAsked");

        // Shared by two rows, since being offline and a failed check look the same to the user.
        // They differ only in whether the library was asked.
        const QVariantList unreachable{false, QStringLiteral("Нет возможности проверить скорость соединения"), false,
                                       QStringLiteral("Медиасервер недоступен, повторите проверку позже")};
        QTest::newRow("offline") << true << true << QString() << unreachable << false;
        QTest::newRow("fast enough")
            << false << true << QString()
            << QVariantList{true,
                            QStringLiteral("Скорость интернет соединения соответствует минимально допустимым "
                                           "параметрам проведения ВКС"),
                            true, QStringLiteral("Медиасервер доступен.")}
            << true;
        QTest::newRow("too slow")
            << false << false << QString()
            << QVariantList{false,
                            QStringLiteral("Скорость интернет соединения не соотвествует минимально допустимым "
                                           "параметрам для проведения ВКС. Необходимо использовать более скоростное "
                                           "интернет-соединение"),
                            true, QStringLiteral("Медиасервер доступен.")}
            << true;
        // fastEnough is true here, yet the error decides: both answers become false, and the
        // library's own error text does not appear in the result.
        QTest::newRow("server unreachable") << false << true << QStringLiteral("нет ответа") << unreachable << true;
    }

    void connectionCheck()
    {
        QFETCH(bool, offline);
        QFETCH(bool, fastEnough);
        QFETCH(QString, checkError);
        QFETCH(QVariantList, result);
        QFETCH(bool, libraryAsked);

        TaskCardFixture fixture;
        TaskItem task = storedTask(42);
        task.mediaServerUrl = QStringLiteral("wss://media.example");
        show(fixture, task);
        fixture.vksApi->checkResult = fastEnough;
        fixture.vksApi->checkError = checkError;
        if (offline)
            QVERIFY(fixture.goOffline());
        QSignalSpy results(&fixture.taskModel, &TaskModel::resultCheckingVksConnection);
        invoke(&fixture.taskModel, "checkVksConnection");
        TRY_COMPARE(results.count(), 1);
        QCOMPARE(results.first(), result);
        QStringList calls;
        for (const LoopbackVksApi::Call &call : fixture.vksApi->calls())
            calls << call.name;
        QCOMPARE(calls.contains(QStringLiteral("checkVksConnection")), libraryAsked);
        // A check that was started must also be stopped, and one that was not started must not be;
        // hence the same flag for both calls.
        QCOMPARE(calls.contains(QStringLiteral("stopCheckVksConnection")), libraryAsked);
    }

    // Each row has one bad part: 31 February does not exist although 9:30 is readable, and "930"
    // has no colon although its date is fine.
    void anUnreadableMeetingTimeIsNotSent_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("no such day") << QStringLiteral("31.02.2025") << QStringLiteral("9:30");
        QTest::newRow("no colon") << QStringLiteral("05.03.2025") << QStringLiteral("930");
    }

    void anUnreadableMeetingTimeIsNotSent()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        TaskCardFixture fixture;
        show(fixture, storedTask(42));
        invoke(&fixture.taskModel, "suggestVksMeetingPlan", {date, time});
        // Gives a request time to reach the server before the count is compared with 0. The task
        // was selected without one, so a proposal that went out would be the first.
        QTest::qWait(50);
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Неверный формат даты или времени")});
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);
    }
};

// The generated .moc code is included after this line because the Q_OBJECT class is defined in
// this source file and not in a header.
TELVARION_TEST(TaskModelTest)
#include "TaskModelTest.moc"
