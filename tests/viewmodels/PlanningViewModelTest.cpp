/*
 * Drives the planning view model through its named methods, the way the page does, and checks what
 * reaches the screen, the local store and a test HTTP server. Each test function builds its own
 * TaskCardFixture, so tasks, messages and requests don't carry over between cases; only the time
 * zone object is shared. A typical case hands a task to the model, sets day, start and finish,
 * then checks the fields or sends the plan. Replies and signal spies are set up before the click,
 * because sending finishes later in the event loop.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

// The 7 is the execution id given to storedTask(7) in the tests below; change them together, or
// the prepared replies and request lookups no longer match.
const QString planPath = QStringLiteral("/api/v1/executions/7/plan");

/** The weekday of the coming week, at least two days ahead so that it is never today. */
QDate nextWeekday(int dayOfWeek)
{
    // The result lies 2 to 8 days ahead. Asked for Monday on a Saturday it is two days away; asked
    // on a Sunday, the search starts at Tuesday and ends eight days away.
    QDate day = QDate::currentDate().addDays(2);
    while (day.dayOfWeek() != dayOfWeek)
        day = day.addDays(1);
    return day;
}

QDate lastWeekday(int dayOfWeek)
{
    // Starts from yesterday, so the result is 1 to 7 days back and never today, even when today is
    // the requested weekday.
    QDate day = QDate::currentDate().addDays(-1);
    while (day.dayOfWeek() != dayOfWeek)
        day = day.addDays(-1);
    return day;
}

QString dateText(const QDate &day)
{
    // An invalid date gives an empty string here, the same text the model shows for a missing day.
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

class PlanningViewModelTest : public QObject
{
    Q_OBJECT

private:
    // Kept alive for the whole run, so expected seconds and the model's own conversions of local
    // times happen under the same zone object.
    std::unique_ptr<FixedTimeZone> m_zone;

    /** Picks a day and the two times through the dialog, as the page does. */
    static void pick(PlanningViewModel &planning, const QDate &day, const QString &start, const QString &finish)
    {
        invoke(&planning, "onDateSet", {dateText(day)});
        invoke(&planning, "onStartTimeSet", {start});
        invoke(&planning, "onFinishTimeSet", {finish});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    void aTaskWithoutPlanShowsEmptyFields()
    {
        TaskCardFixture fixture;
        fixture.planningModel.setCurrentPlannedTask(storedTask(7));
        QCOMPARE(invoke(&fixture.planningModel, "dateAsString").toString(), QString());
        QCOMPARE(invoke(&fixture.planningModel, "startTimeAsString").toString(), QString());
        QCOMPARE(invoke(&fixture.planningModel, "endTimeAsString").toString(), QString());
        QCOMPARE(invoke(&fixture.planningModel, "isEverythingFilled").toBool(), false);

        // Times may be entered before the day: the start is shown at once, but the form counts as
        // filled only when a valid day joins both times.
        invoke(&fixture.planningModel, "onStartTimeSet", {QStringLiteral("9:00")});
        invoke(&fixture.planningModel, "onFinishTimeSet", {QStringLiteral("10:00")});
        QCOMPARE(invoke(&fixture.planningModel, "startTimeAsString").toString(), QStringLiteral("9:00"));
        QCOMPARE(invoke(&fixture.planningModel, "isEverythingFilled").toBool(), false);
        // February has no 31st, so well-formed text that names no real day must still leave the
        // form incomplete.
        invoke(&fixture.planningModel, "onDateSet", {QStringLiteral("31.02.2030")});
        QCOMPARE(invoke(&fixture.planningModel, "isEverythingFilled").toBool(), false);
        invoke(&fixture.planningModel, "onDateSet", {dateText(nextWeekday(Qt::Monday))});
        QCOMPARE(invoke(&fixture.planningModel, "isEverythingFilled").toBool(), true);
    }

    void aBadlyWrittenTimeLosesTheDayToo()
    {
        TaskCardFixture fixture;
        fixture.planningModel.setCurrentPlannedTask(storedTask(7));
        pick(fixture.planningModel, nextWeekday(Qt::Monday), QStringLiteral("9:00"), QStringLiteral("10:00"));
        MessageCatcher catcher;
        // Without a colon the text can't be split into hour and minute. The model then drops the
        // day along with the start, so the user has to pick the date again.
        invoke(&fixture.planningModel, "onStartTimeSet", {QStringLiteral("900")});
        QVERIFY(catcher.contains(QStringLiteral("Invalid time format")));
        QCOMPARE(invoke(&fixture.planningModel, "dateAsString").toString(), QString());
        QCOMPARE(invoke(&fixture.planningModel, "isEverythingFilled").toBool(), false);

        // A finish without its day would be sent as no moment at all.
        pick(fixture.planningModel, nextWeekday(Qt::Monday), QStringLiteral("9:00"), QStringLiteral("10:00"));
        invoke(&fixture.planningModel, "onFinishTimeSet", {QStringLiteral("1000")});
        // A correct finish brings back the time but not the day lost one call earlier, so the form
        // looks partly filled and checkFields must still refuse it.
        invoke(&fixture.planningModel, "onFinishTimeSet", {QStringLiteral("10:00")});
        QCOMPARE(invoke(&fixture.planningModel, "endTimeAsString").toString(), QStringLiteral("10:00"));
        QCOMPARE(invoke(&fixture.planningModel, "isEverythingFilled").toBool(), false);
        QCOMPARE(invoke(&fixture.planningModel, "checkFields").toBool(), false);
        // The exact list also shows that the malformed time itself put nothing in the user's
        // messages; its warning goes to the log only.
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Заполнены не все поля.")});
    }

    void rulesAreCheckedInOrder_data()
    {
        // A deadline of 0 means the task has none, and an empty message marks a row that must
        // pass.
        QTest::addColumn<qint64>("deadline");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("finish");
        QTest::addColumn<QString>("message");

        const QDate monday = nextWeekday(Qt::Monday);
        const qint64 mondayNoon = secondsOf(QDateTime(monday, QTime(12, 0)));
        QTest::newRow("nothing picked") << qint64(0) << QDate() << QString() << QString()
                                        << QStringLiteral("Заполнены не все поля.");
        // The day and hours are otherwise acceptable, so only the deadline, passed by 3600
        // seconds, can cause the refusal.
        QTest::newRow("finish an hour after the deadline")
            << mondayNoon << monday << QStringLiteral("10:00") << QStringLiteral("13:00")
            << QStringLiteral("Планируемая дата завершения не может быть позже даты заверешения задания.");
        QTest::newRow("saturday") << qint64(0) << nextWeekday(Qt::Saturday) << QStringLiteral("10:00")
                                  << QStringLiteral("12:00") << QStringLiteral("Нельзя запланировать на выходной день.");
        // Hour 18 counts in full: the 18:30 start is acceptable and the 19:30 finish is what
        // fails, while 18:59 passes in a later row.
        QTest::newRow("finish hour 19") << qint64(0) << monday << QStringLiteral("18:30") << QStringLiteral("19:30")
                                        << QStringLiteral("Рабочие часы: 8:00 - 18:00");
        QTest::newRow("start before eight") << qint64(0) << monday << QStringLiteral("7:59")
                                            << QStringLiteral("9:00") << QStringLiteral("Рабочие часы: 8:00 - 18:00");
        // A Wednesday keeps the weekend rule from answering first, and the hours are valid,
        // leaving the past date as the only reason.
        QTest::newRow("a past weekday")
            << qint64(0) << lastWeekday(Qt::Wednesday) << QStringLiteral("10:00") << QStringLiteral("11:00")
            << QStringLiteral("Планируемая дата начала не может быть раньше сегодняшнего дня.");
        QTest::newRow("18:59 is a working hour") << qint64(0) << monday << QStringLiteral("10:00")
                                                 << QStringLiteral("18:59") << QString();
        // A finish equal to the deadline is allowed; only a later one is refused.
        QTest::newRow("finish at the deadline") << mondayNoon << monday << QStringLiteral("10:00")
                                                << QStringLiteral("12:00") << QString();
    }

    void rulesAreCheckedInOrder()
    {
        QFETCH(qint64, deadline);
        QFETCH(QDate, day);
        QFETCH(QString, start);
        QFETCH(QString, finish);
        QFETCH(QString, message);

        TaskCardFixture fixture;
        TaskItem task = storedTask(7);
        task.deathTime = deadline;
        fixture.planningModel.setCurrentPlannedTask(task);
        // The row without a day leaves all three fields untouched instead of feeding empty texts
        // to the setters.
        if (day.isValid())
            pick(fixture.planningModel, day, start, finish);
        QCOMPARE(invoke(&fixture.planningModel, "checkFields").toBool(), message.isEmpty());
        QCOMPARE(fixture.messages(),
                 message.isEmpty() ? QStringList() : QStringList{QStringLiteral("ERROR: ") + message});
        // Checking is purely local: neither a pass nor a refusal may contact the server.
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);
    }

    void savingSendsThePickedTimes()
    {
        TaskCardFixture fixture;
        // The row has to exist in the store, because the end of this test reads the saved plan
        // back from it.
        fixture.store(storedTask(7));
        fixture.server().setReply(QStringLiteral("POST"), planPath, 200, "{}");
        fixture.planningModel.setCurrentPlannedTask(storedTask(7));
        const QDate monday = nextWeekday(Qt::Monday);
        pick(fixture.planningModel, monday, QStringLiteral("9:00"), QStringLiteral("11:30"));
        QSignalSpy sent(&fixture.planningModel, &PlanningViewModel::planningSended);
        invoke(&fixture.planningModel, "onClickedSaveCurrentPlannedTask");
        QVERIFY(sent.wait(EventWait::limitMs));
        const QList<TestHttpServer::Request> posts = fixture.requests(QStringLiteral("POST"), planPath);
        QCOMPARE(posts.size(), 1);
        // Times travel as whole seconds on the picked day; here finish minus start is 9000, two
        // and a half hours.
        QCOMPARE(fixture.bodyOf(posts.first()),
                 (QJsonObject{{"start", secondsOf(QDateTime(monday, QTime(9, 0)))},
                              {"finish", secondsOf(QDateTime(monday, QTime(11, 30)))}}));
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("INFO: Планирование успешно отправлено.")});
        QVERIFY(fixture.busyBalanced());
        // After a successful send the local row carries the new start too, without a fresh
        // download of the task.
        QCOMPARE(*fixture.tasks->getTasksByExecutionId(7).first().plannedStartTime,
                 secondsOf(QDateTime(monday, QTime(9, 0))));
    }

    void deletingThePlanReloadsTheCard()
    {
        TaskCardFixture fixture;
        TaskItem task = storedTask(7);
        const QDate monday = nextWeekday(Qt::Monday);
        task.plannedStartTime = secondsOf(QDateTime(monday, QTime(9, 0)));
        task.plannedFinishTime = secondsOf(QDateTime(monday, QTime(10, 0)));
        fixture.store(task);
        fixture.server().setReply(QStringLiteral("POST"), planPath, 200, "{}");
        QVERIFY(invoke(&fixture.taskModel, "selectTask", {7}).toBool());
        QVERIFY(!fixture.taskModel.planningTime().isEmpty());
        // The plan reaches the planning model through the task card here, not by a direct
        // setCurrentPlannedTask call, so the link between the two models is tested as well.
        invoke(&fixture.taskModel, "onClickedEditPlanning");
        QCOMPARE(invoke(&fixture.planningModel, "dateAsString").toString(), dateText(monday));

        // Created after the task is selected, so the signal waited for comes from the deletion and
        // not from opening the card.
        QSignalSpy reloaded(&fixture.taskModel, &TaskModel::planningTimeChanged);
        invoke(&fixture.planningModel, "onClickedDeleteCurrentPlannedTask");
        QVERIFY(reloaded.wait(EventWait::limitMs));
        const QList<TestHttpServer::Request> posts = fixture.requests(QStringLiteral("POST"), planPath);
        QCOMPARE(posts.size(), 1);
        // Deleting uses the same address as saving, with both times set to zero. Key order doesn't
        // matter in this comparison.
        QCOMPARE(fixture.bodyOf(posts.first()), (QJsonObject{{"finish", 0}, {"start", 0}}));
        QCOMPARE(fixture.messages(), QStringList{QStringLiteral("INFO: Планирование успешно удалено.")});
        QCOMPARE(fixture.taskModel.property("planningTime").toString(), QString());
        QVERIFY(fixture.busyBalanced());
    }

    void aRefusedSendKeepsTheFields()
    {
        TaskCardFixture fixture;
        fixture.server().setReply(QStringLiteral("POST"), planPath, 500, R"({"message":"Занято"})");
        fixture.planningModel.setCurrentPlannedTask(storedTask(7));
        pick(fixture.planningModel, nextWeekday(Qt::Monday), QStringLiteral("9:00"), QStringLiteral("10:00"));
        invoke(&fixture.planningModel, "onClickedSaveCurrentPlannedTask");
        // Polls for the message, since planningSended announces success and a refusal gives no
        // such signal to wait on. The server's own text ends up at the end of the message.
        TRY_COMPARE(fixture.messages(), QStringList{QStringLiteral("ERROR: Не удалось отправить. Ошибка: Занято")});
        // The entered start survives the refusal, so the user can try again without retyping it.
        QCOMPARE(invoke(&fixture.planningModel, "startTimeAsString").toString(), QStringLiteral("9:00"));
        QVERIFY(fixture.busyBalanced());
    }

    void withoutATaskNothingIsSent()
    {
        TaskCardFixture fixture;
        MessageCatcher catcher;
        invoke(&fixture.planningModel, "onClickedDeleteCurrentPlannedTask");
        QVERIFY(catcher.contains(QStringLiteral("Task id can not be null")));
        // Lets the event loop run briefly, so a request sent by mistake would have time to arrive
        // before the count is read.
        QTest::qWait(50);
        QCOMPARE(fixture.client.transport.server.requestCount(), 0);
        QVERIFY(fixture.events.isEmpty());
    }
};

TELVARION_TEST(PlanningViewModelTest)
#include "PlanningViewModelTest.moc"
