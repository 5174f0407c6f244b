/*
 * Checks that times and date-times keep their moment when answers travel from phone to server and
 * back. The fake server's reply is built from a map of held answers; a phone takes the task, shows
 * the values and sends them, and what the server received becomes the held map of the next trip.
 * Each trip uses a new phone, so values can reach it only through the server. The whole run is
 * repeated in three time zones, with the displayed and the sent texts checked separately.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"
#include "TimeZoneGuard.h"

#include "viewmodels/components/ComponentViewModelMakers.h"
#include "viewmodels/components/ComponentsViewModel.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString taskPath = QStringLiteral("/api/v1/actor/executions/42");
const QString assignPath = QStringLiteral("/api/v1/actor/executions/42/assign");
const QString answersPath = QStringLiteral("/api/v1/executions/42/answers");

// The values are the component ids used in the JSON, and executionWith derives each position from
// them: 101 gives 1 and 104 gives 4.
enum Component { PickedTime = 101, PickedDateTime = 102, ServerDateTime = 103, ServerTime = 104 };

// Every loop over components uses this list, and take compares its size with the number of
// view-models built. A new component must be added here as well.
const QList<int> everyComponent{PickedTime, PickedDateTime, ServerDateTime, ServerTime};

QString kindOf(int componentId)
{
    // The two comparisons are joined before the choice is made, so 101 and 104 give "time" and the
    // other ids give "date_time".
    return componentId == PickedTime || componentId == ServerTime ? QStringLiteral("time")
                                                                  : QStringLiteral("date_time");
}

/**
 * Execution 42 as the server gives it to take: one chain whose question holds two times and two
 * date-times, with the answers the server holds for them (none for a component missing from held).
 */
QByteArray executionWith(const QMap<int, QString> &held)
{
    QJsonArray components;
    QJsonArray answers;
    // Each component is always part of the question, but an answer is added only for an id in the
    // map. The same id links the two, as the answers go into a separate branch of the reply.
    for (int id : everyComponent) {
        components.append(QJsonObject{{"id", id},
                                      {"type", kindOf(id)},
                                      {"position", id - 100},
                                      {"header", QStringLiteral("when %1").arg(id)},
                                      {"executionId", 42},
                                      {"questionId", 7},
                                      {"chainId", 40},
                                      {"stageId", 1}});
        if (held.contains(id))
            answers.append(QJsonObject{{"id", id}, {"type", kindOf(id)}, {"answer", held.value(id)}});
    }
    const QJsonObject question{{"id", 7}, {"title", "question"}, {"position", 1}, {"question_components", components}};
    QJsonObject reply{
        {"execution", QJsonObject{{"id", 42}, {"stage_id", 1}, {"firstChainId", 40}}},
        {"stages", QJsonArray{QJsonObject{{"id", 1}, {"name", "stage"}}}},
        {"question_chains", QJsonArray{QJsonObject{{"id", 40},
                                                    {"name", "chain"},
                                                    {"stage_id", 1},
                                                    {"position", 1},
                                                    {"sort_type", "default"},
                                                    {"executionId", 42},
                                                    {"questions", QJsonArray{question}}}}}};
    // Answers travel under selected_chains, apart from the questions themselves. With nothing held
    // the key is left out entirely instead of being sent as an empty list.
    if (!answers.isEmpty()) {
        reply.insert("selected_chains",
                     QJsonArray{QJsonObject{{"id", 40},
                                            {"selected_chain_id", 40},
                                            {"position", 1},
                                            {"execution_id", 42},
                                            {"name", "chain"},
                                            {"questions", QJsonArray{QJsonObject{{"id", 7},
                                                                                  {"question_components", answers}}}}}});
    }
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

/** The answers of the components a body sent, by component id. */
QMap<int, QString> answersIn(const QByteArray &body)
{
    // Parsing is lenient: a body that is not JSON, or has no chains, makes the loops run zero
    // times and gives an empty map.
    QMap<int, QString> answers;
    for (const QJsonValue &chain : QJsonDocument::fromJson(body).object().value("question_chains").toArray()) {
        for (const QJsonValue &question : chain.toObject().value("questions").toArray()) {
            for (const QJsonValue &component : question.toObject().value("question_components").toArray()) {
                const QJsonValue answer = component.toObject().value("answer");
                // A component whose answer is missing or null is left out of the map, so a later
                // lookup gives an empty string and the comparison fails.
                if (answer.isString())
                    answers.insert(component.toObject().value("id").toInt(), answer.toString());
            }
        }
    }
    return answers;
}

/** A phone with a fresh database: the task card that takes the task, the execution page and its components list. */
struct Phone : TaskCardFixture
{
    // Built after the fixture base, whose members it points to, and destroyed before it.
    ComponentsViewModel components{&progressInteractor, &taskStates, nullptr, nullptr, &contextInteractor,
                                   nullptr, &info, nullptr, &router, geoManager.get()};

    // The makers have to be registered before reloadAll, which needs them to create the
    // view-models.
    Phone() { addComponentViewModelMakers(components.factory()); }

    /** The inspector takes task 42, which the server gives with what it holds, and opens its question. */
    bool take(const QMap<int, QString> &held)
    {
        // The task is stored locally and both replies are set before selectTask, so any request
        // made from then on finds its answer. Each step that fails or times out returns false,
        // leaving the caller to report the trip.
        TaskItem task = storedTask(42, QStringLiteral("new"));
        store(task);
        server().setReply(QStringLiteral("GET"), taskPath, 200, R"({"execution_id":42})");
        server().setReply(QStringLiteral("PUT"), assignPath, 200, executionWith(held));
        if (!invoke(&taskModel, "selectTask", {42}).toBool())
            return false;
        // The spy is connected before the load starts; otherwise a signal sent at once would be
        // missed and the wait would run to its limit.
        QSignalSpy ready(&detailsModel, &TaskDetailsViewModel::readyToLoad);
        invoke(&detailsModel, "loadTaskFromTaskModel");
        if (!QTest::qWaitFor([&] { return ready.count() == 1; }, EventWait::limitMs))
            return false;
        QSignalSpy pushed(&router, &GlobalRouter::push);
        invoke(&detailsModel, "onClickedExecuteButton");
        if (!QTest::qWaitFor([&] { return pushed.count() == 1; }, EventWait::limitMs))
            return false;
        // The test has no real page to follow the push, so it moves to the first position itself
        // and then loads the components from there.
        context.setPosition(0, 0);
        components.reloadAll();
        // A component without a view-model is caught here, before any values are compared.
        return components.componentModelsCount() == everyComponent.size();
    }

    // Searches by component id, so the tests don't depend on the order of the list. Null means the
    // component isn't shown.
    BaseComponentViewModel *shown(int componentId)
    {
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = components.getComponentModel(i);
            if (viewModel->componentItem().key.componentId == componentId)
                return viewModel;
        }
        return nullptr;
    }

    /**
     * What the page shows: a time as its hour and minute, whatever the form it is kept in; a date-time by
     * the two halves its pickers show.
     */
    QMap<int, QString> shownValues()
    {
        QMap<int, QString> values;
        for (int id : everyComponent) {
            BaseComponentViewModel *viewModel = shown(id);
            // A missing component gets no entry, so its comparison fails on an empty value instead
            // of crashing here.
            if (!viewModel)
                continue;
            if (kindOf(id) == QLatin1String("time")) {
                const QString text = viewModel->property("answerLiveData").toString();
                // A server time such as "07:30:00" fits the first format, a picked "9:05" only the
                // second. Both are written back without a leading zero, so 07:30:00 becomes 7:30.
                QTime time = QTime::fromString(text, QStringLiteral("H:mm:ss"));
                if (!time.isValid())
                    time = QTime::fromString(text, QStringLiteral("H:mm"));
                // Text that fits neither format is kept behind a question mark, so a failed
                // comparison shows what the page really held.
                values.insert(id, time.isValid() ? time.toString(QStringLiteral("H:mm")) : QStringLiteral("?") + text);
            } else {
                values.insert(id, viewModel->property("date").toString() + QLatin1Char(' ')
                                      + viewModel->property("time").toString());
            }
        }
        return values;
    }

    /** The page's send; the answers the server received, empty when none arrived. */
    QMap<int, QString> send()
    {
        // The reply is set and the spy connected before sending, as the success signal is the only
        // sign that the exchange is over.
        server().setReply(QStringLiteral("POST"), answersPath, 200, "{\"success\":true}");
        QSignalSpy sent(&progressModel, &TaskProgressViewModel::sendAnswersIsSuccess);
        invoke(&progressModel, "sendAnswers");
        if (!QTest::qWaitFor([&] { return sent.count() == 1; }, EventWait::limitMs))
            return {};
        // Takes the latest matching request, so if the page sent more than once, the final answers
        // are the ones compared.
        const QList<TestHttpServer::Request> posts = requests(QStringLiteral("POST"), answersPath);
        return posts.isEmpty() ? QMap<int, QString>() : answersIn(posts.last().body);
    }
};

} // namespace

class TimeAnswersRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void timesKeepTheirMomentThroughTheServer_data()
    {
        // Column names and types must match the QFETCH lines of the test, since Qt Test looks them
        // up by name at run time.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("pickedTimeSent");
        QTest::addColumn<QString>("pickedDateTimeSent");
        QTest::addColumn<QString>("serverTimeShown");
        QTest::addColumn<QString>("serverDateTimeShown");

        // POSIX zones, whose sign is the other way round: "MSK-3" is three hours ahead of UTC.
        QTest::newRow("UTC+3") << QByteArray("MSK-3") << QStringLiteral("06:05:00")
                               << QStringLiteral("2024-03-05T06:05:00Z") << QStringLiteral("10:30")
                               << QStringLiteral("05.03.2024 10:30");
        QTest::newRow("UTC") << QByteArray("UTC0") << QStringLiteral("09:05:00")
                             << QStringLiteral("2024-03-05T09:05:00Z") << QStringLiteral("7:30")
                             << QStringLiteral("05.03.2024 7:30");
        // Picked times are local and go out in UTC: 9:05 becomes 6:05 at UTC+3 and 14:05 at UTC-5.
        // Server times go the other way, so 7:30 is shown as 10:30 or 2:30. In each row the date
        // stays 5 March.
        QTest::newRow("UTC-5") << QByteArray("EST5") << QStringLiteral("14:05:00")
                               << QStringLiteral("2024-03-05T14:05:00Z") << QStringLiteral("2:30")
                               << QStringLiteral("05.03.2024 2:30");
    }

    /**
     * A time and a date-time picked at 9:05 on 5 March, and a server time and date-time the inspector
     * leaves as they came, sent; the server gives the execution back with what it got, and each phone that
     * takes it shows the same and sends the same again.
     */
    void timesKeepTheirMomentThroughTheServer()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, pickedTimeSent);
        QFETCH(QString, pickedDateTimeSent);
        QFETCH(QString, serverTimeShown);
        QFETCH(QString, serverDateTimeShown);
        // Set before any phone exists and kept for all three trips, so picking, showing and
        // sending share one zone.
        const TimeZoneGuard guard(zone);

        // The picked components are absent, so they start without an answer and get one only on
        // the first trip.
        QMap<int, QString> held{{ServerDateTime, QStringLiteral("2024-03-05T07:30:00Z")},
                                {ServerTime, QStringLiteral("07:30:00")}};
        // A copy is needed because held is replaced after each trip, while the server's own values
        // must still equal these first texts.
        const QMap<int, QString> firstHeld = held;
        QMap<int, QString> shownBefore;
        // Trip 0 picks and sends, trip 1 takes those answers back, and trip 2 takes what an
        // untouched phone sent. A conversion made in one direction only would shift the values
        // again on each trip.
        for (int trip = 0; trip < 3; ++trip) {
            Phone phone;
            QVERIFY2(phone.take(held), qPrintable(QStringLiteral("trip %1").arg(trip)));
            if (trip == 0) {
                QCOMPARE(phone.shownValues().value(ServerTime), serverTimeShown);
                QCOMPARE(phone.shownValues().value(ServerDateTime), serverDateTimeShown);
                // Picked only once: later phones must show these values from the server's answers
                // alone.
                invoke(phone.shown(PickedTime), "onTimePick", {QStringLiteral("9:05")});
                invoke(phone.shown(PickedDateTime), "onDateAndTimePick",
                       {QStringLiteral("05.03.2024"), QStringLiteral("9:05")});
            }
            const QMap<int, QString> shown = phone.shownValues();
            if (trip == 0) {
                QCOMPARE(shown.value(PickedTime), QStringLiteral("9:05"));
                QCOMPARE(shown.value(PickedDateTime), QStringLiteral("05.03.2024 9:05"));
            } else {
                // Compares all four components with the previous trip, so a shift in any of them
                // is seen.
                QCOMPARE(shown, shownBefore);
            }
            shownBefore = shown;

            const QMap<int, QString> received = phone.send();
            QCOMPARE(received.value(ServerDateTime), firstHeld.value(ServerDateTime));
            QCOMPARE(received.value(ServerTime), firstHeld.value(ServerTime));
            // The expected text is the same on every trip. At UTC+3 a repeated conversion would
            // turn 06:05:00 into 03:05:00 on the second.
            QCOMPARE(received.value(PickedTime), pickedTimeSent);
            QCOMPARE(received.value(PickedDateTime), pickedDateTimeSent);
            // From here on the server holds all four answers, including the two picked ones,
            // exactly as they were received.
            held = received;
        }
    }
};

TELVARION_TEST(TimeAnswersRoundTripTest)
#include "TimeAnswersRoundTripTest.moc"
