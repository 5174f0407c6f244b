#include "ActivityDayRoads.h"
#include "ActivityFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "engine/answers/text/StringAnswer.h"
#include "model/account/AgentDataHeader.h"
#include "model/tasks/TaskItem.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "viewmodels/tasks/TaskDetailsViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <tuple>

using MetaCall::invoke;

using namespace ActivityDayRoads;

/**
 * An activity's day driven as its pages drive it: the activity list's card, its events, each kind of step opened
 * from the entry the event page was handed, answered and sent from the screen or by the queue, the event and the
 * activity completed; with the card's control check list, a step the server stopped listing and an event the server
 * lists without an execution id. What the page lists, what is stored and what the server receives are compared.
 */
class ActivityDayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void eachStepOpensFromItsEntryAndIsSent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("road");
        for (const char *kind : {"document", "entity", "xsd tab", "check list"}) {
            for (const char *road : {"online", "offline, then Send once online", "offline, then the queue",
                                     "saved for offline work", "after the same inspector's sign-in"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kind, road))) << kind << road;
        }
    }

    void eachStepOpensFromItsEntryAndIsSent()
    {
        QFETCH(QString, kind);
        QFETCH(QString, road);
        const Kind listed = kindOf(kind);
        const QString guid = QStringLiteral("e1@@") + listed.type;
        const bool byQueue = road == QLatin1String("offline, then the queue");
        ActivityFixture fixture;
        if (byQueue)
            signIn(fixture);
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent()));
        fixture.server().setReply(GET, eventStepsPath(QStringLiteral("e1")), 200,
                                  eventSteps({std::make_tuple(listed, guid, QStringLiteral("Шаг"))}));

        if (road == QLatin1String("saved for offline work")) {
            QSignalSpy saved(&fixture.model, &ActivityModel::activityEventListChanged);
            invoke(&fixture.model, "saveEventTasks", {0});
            QVERIFY(saved.wait(EventWait::limitMs));
            QCOMPARE(invoke(&fixture.model, "downloadedEventsCount").toInt(), 1);
            QVERIFY(fixture.goOffline());
            QSignalSpy pushed(&fixture.router, &GlobalRouter::pushEvent);
            invoke(&fixture.model, "openSavedEventTask", {0});
            QCOMPARE(pushed.count(), 1);
        } else {
            QVERIFY(openEvent(fixture));
            if (road == QLatin1String("after the same inspector's sign-in")) {
                // The same inspector signs in again: the pages forget and load what is stored and listed anew.
                fixture.settings()->session()->renew();
                fixture.select("{}");
                QVERIFY(fixture.loadEvents(oneEvent()));
                QVERIFY(openEvent(fixture));
            }
        }
        // The page lists the step, and its entry names it.
        QCOMPARE(invoke(&fixture.model, listed.count).toInt(), 1);
        const QVariantList entry = invoke(&fixture.model, listed.info, {0}).toList();
        QCOMPARE(entry.value(1).toString(), QStringLiteral("Шаг"));
        QCOMPARE(entry.value(5).toString(), guid);

        const int stepId = openEntry(fixture, entry);
        QVERIFY2(stepId != 0, qPrintable(fixture.messages().join('\n')));
        QVERIFY(!fixture.messages().contains(QStringLiteral("ERROR: Форма не найдена на устройстве. Обновите список.")));
        QVERIFY(answer(fixture, stepId, QStringLiteral("ответ шага")));
        QVERIFY(UnsentExecutions::holdsUnsent(stepId));

        if (road == QLatin1String("online") || road == QLatin1String("after the same inspector's sign-in")) {
            QVERIFY(sendOnline(fixture));
        } else {
            if (road != QLatin1String("saved for offline work"))
                QVERIFY(fixture.goOffline());
            sendOffline(fixture);
            QCOMPARE(fixture.requests(PUT, updatePath).size(), 0);
            // Send pressed offline marks it ready for the queue.
            bool marked = false;
            for (const ExecutionData &ready : fixture.storage()->getExecutionsReadyToSend())
                marked = marked || ready.id == stepId;
            QVERIFY(marked);
            // Left to the queue, it holds back both completions, which name it and where it waits.
            const int shown = fixture.messages().size();
            QVERIFY(!completeEvent(fixture));
            QVERIFY(!completeActivity(fixture));
            QCOMPARE(shownSince(fixture, shown), refusalsNaming(QStringLiteral("Шаг")));
            if (byQueue) {
                // Nothing pressed: the queue sends it once the network is back, and says so.
                QVERIFY(networkBackForTheQueue(fixture));
                const QStringList sentTold = fixture.messages().filter(QStringLiteral("Отложенное задание"));
                QCOMPARE(sentTold.size(), 1);
                QVERIFY2(sentTold.first().startsWith(QStringLiteral("INFO: ")) && sentTold.first().endsWith(
                             QStringLiteral("успешно отправлено")), qPrintable(sentTold.first()));
                // Named as the inspector finds the step, never by the phone's own number.
                QVERIFY2(sentTold.first().contains(QStringLiteral("«Шаг»"))
                             && !sentTold.first().contains(QStringLiteral("№-")),
                         qPrintable(sentTold.first()));
            } else {
                QVERIFY(online(fixture));
                QVERIFY(runQueue(fixture));
            }
        }
        // The server has the step's answers at its appeal's steps, under its guid.
        QCOMPARE(sentGuids(fixture), QStringList{guid});
        QVERIFY2(sentBody(fixture).contains(QStringLiteral("ответ шага")), qPrintable(sentBody(fixture)));
        QCOMPARE(sentSubservices(fixture),
                 QStringList{listed.type == QLatin1String("checkLists") ? QString() : QStringLiteral("sg")});
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(stepId));
        for (const ExecutionData &ready : fixture.storage()->getExecutionsReadyToSend())
            QVERIFY(ready.id != stepId);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(stepId).value(0).type, QStringLiteral("executed"));

        // Nothing waits: the event and the activity complete.
        QVERIFY(completeEvent(fixture));
        QVERIFY(completeActivity(fixture));
        QVERIFY(fixture.messages().contains(QStringLiteral("INFO: Мероприятие успешно завершено")));
        TRY_VERIFY(fixture.busyBalanced());
        // Sent once, whoever sent it.
        QCOMPARE(sentGuids(fixture), QStringList{guid});
    }

    void theCardsControlCheckListHoldsTheActivityBackUntilSent_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("typed as a check list") << QStringLiteral("checkLists");
        QTest::newRow("an entry without a type") << QString();
    }

    void theCardsControlCheckListHoldsTheActivityBackUntilSent()
    {
        QFETCH(QString, type);
        ActivityFixture fixture;
        fixture.select("{}");
        const QJsonObject checkList = form(QStringLiteral("A1_cl1"), QStringLiteral("Лист осмотра"), type);
        const QJsonObject card{{"id", "A1"},
                               {"vask_id", "A1"},
                               {"control_check_lists",
                                QJsonArray{QJsonObject{{"object", QJsonObject{{"title", "Дом"}}},
                                                       {"check_lists", QJsonArray{checkList}}}}}};
        fixture.server().setReply(GET, cardPath, 200, QJsonDocument(card).toJson());
        fixture.server().setReply(GET, stepsPath, 200, oneEvent());
        QSignalSpy loaded(&fixture.model, &ActivityModel::loadEventListInfo);
        invoke(&fixture.model, "refreshActivityCard");
        QVERIFY(loaded.wait(EventWait::limitMs));

        // The conference page opens the card's check list by what the card lists.
        const QString guid = invoke(&fixture.model, "controlCheckListGuidByObjectAddressAndIndex", {"Дом", 0}).toString();
        const int standardEntityId =
            invoke(&fixture.model, "controlCheckListStdEntityIdByObjectAddressAndIndex", {"Дом", 0}).toInt();
        QCOMPARE(guid, QStringLiteral("A1_cl1"));
        invoke(&fixture.model, "setSelectedCheckListGuid", {guid, standardEntityId});
        const int listId = openEntry(fixture, QVariantList{QString(), QString(), true, type, false, guid, standardEntityId},
                                     true);
        QVERIFY2(listId != 0, qPrintable(fixture.messages().join('\n')));
        QVERIFY(answer(fixture, listId, QStringLiteral("ответ листа")));
        // Filled in the conference and left to the queue.
        QVERIFY(fixture.goOffline());
        sendOffline(fixture);
        QVERIFY(online(fixture));

        const int shown = fixture.messages().size();
        QVERIFY(!completeActivity(fixture));
        QCOMPARE(shownSince(fixture, shown),
                 QStringList{QStringLiteral("ERROR: ")
                             + UnsentWorkGate::activityWithUnsentStepsText(
                                 {waitingLine(QStringLiteral("Лист осмотра"), UnsentExecutions::Waiting::ForNetwork)})});
        QCOMPARE(fixture.requests(POST, activityCompletePath).size(), 0);

        // The queue sends it to its appeal's steps, as a check list: without the subservice.
        QVERIFY(runQueue(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{guid});
        QVERIFY2(sentBody(fixture).contains(QStringLiteral("ответ листа")), qPrintable(sentBody(fixture)));
        QCOMPARE(sentSubservices(fixture), QStringList{QString()});
        QVERIFY(!fixture.messages().contains(QStringLiteral("ERROR: Не удалось получить appeals из бд")));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(listId));
        QVERIFY(completeActivity(fixture));
    }

    /**
     * The card's control check list an older release stored without a type, filled and left to the queue (and held
     * by that release's queue for want of an event, or not yet tried), written so with plain SQL into the database
     * file; the program starts on it: the update types it, and the queue sends it to its appeal's steps as a check
     * list, with nothing told of appeals and nothing left held.
     */
    void theCardsCheckListAnOlderReleaseLeftUntypedGoesAfterTheUpdate_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("held by the older release's queue") << true;
        QTest::newRow("not tried yet") << false;
    }

    void theCardsCheckListAnOlderReleaseLeftUntypedGoesAfterTheUpdate()
    {
        QFETCH(bool, held);
        ActivityFixture fixture;
        signIn(fixture);
        fixture.select("{}");
        const QJsonObject card{
            {"id", "A1"},
            {"vask_id", "A1"},
            {"control_check_lists",
             QJsonArray{QJsonObject{{"object", QJsonObject{{"title", "Дом"}}},
                                    {"check_lists", QJsonArray{form(QStringLiteral("A1_cl1"), QStringLiteral("Лист осмотра"),
                                                                    QStringLiteral("checkLists"))}}}}}};
        fixture.server().setReply(GET, cardPath, 200, QJsonDocument(card).toJson());
        fixture.server().setReply(GET, stepsPath, 200, oneEvent());
        QSignalSpy loaded(&fixture.model, &ActivityModel::loadEventListInfo);
        invoke(&fixture.model, "refreshActivityCard");
        QVERIFY(loaded.wait(EventWait::limitMs));
        const QString guid = invoke(&fixture.model, "controlCheckListGuidByObjectAddressAndIndex", {"Дом", 0}).toString();
        const int standardEntityId =
            invoke(&fixture.model, "controlCheckListStdEntityIdByObjectAddressAndIndex", {"Дом", 0}).toInt();
        invoke(&fixture.model, "setSelectedCheckListGuid", {guid, standardEntityId});
        const int listId = openEntry(
            fixture, QVariantList{QString(), QString(), true, QString(), false, guid, standardEntityId}, true);
        QVERIFY(listId != 0);
        QVERIFY(answer(fixture, listId, QStringLiteral("ответ листа")));
        QVERIFY(fixture.goOffline());
        sendOffline(fixture);

        // The same file as the older release left it.
        const QStringList older{
            QStringLiteral("UPDATE taskdbitem SET vaskType = NULL WHERE sExecutionId = 'A1_cl1'"),
            held ? QStringLiteral("INSERT INTO heldexecution (executionId, revision, reason, cause) "
                                  "SELECT executionId, revision, 'Не удалось получить appeals из бд. Откройте задание, "
                                  "проверьте ответы и нажмите «Отправить».', 'Unaddressable' FROM executionrevision "
                                  "WHERE executionId = %1")
                           .arg(listId)
                 : QString(),
            QStringLiteral("ALTER TABLE dailytracklocationdata DROP COLUMN accountId"),
            QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN uuid"),
            QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN startTime"),
            QStringLiteral("ALTER TABLE selectedcomponentdata DROP COLUMN endTime"),
            QStringLiteral("ALTER TABLE attachmententitydata DROP COLUMN serverUrl"),
            QStringLiteral("INSERT INTO DbVersion (version, inserted_at) VALUES (16, 0)")};
        for (const QString &statement : older) {
            QSqlQuery query;
            QVERIFY2(statement.isEmpty() || query.exec(statement), qPrintable(statement));
        }
        QVERIFY(fixture.storage()->getVaskReserveData(listId, guid, standardEntityId).type != QLatin1String("checkLists"));
        QCOMPARE(UnsentExecutions::heldExecutions().contains(listId), held);

        // The program starts on it.
        DatabaseManager::openDatabase();
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        QCOMPARE(fixture.storage()->getVaskReserveData(listId, guid, standardEntityId).type, QStringLiteral("checkLists"));
        QVERIFY(!UnsentExecutions::heldExecutions().contains(listId));

        // The queue sends it once the network is back, to its appeal's steps as a check list.
        QVERIFY2(networkBackForTheQueue(fixture), qPrintable(fixture.messages().join('\n')));
        QCOMPARE(sentGuids(fixture), QStringList{guid});
        QVERIFY2(sentBody(fixture).contains(QStringLiteral("ответ листа")), qPrintable(sentBody(fixture)));
        QCOMPARE(sentSubservices(fixture), QStringList{QString()});
        QCOMPARE(fixture.messages().filter(QStringLiteral("appeals")), QStringList());
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(listId));
        QVERIFY(completeActivity(fixture));
    }

    void aStepTheServerStoppedListingStaysListedUntilSent()
    {
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent()));
        const Kind documents = kindOf(QStringLiteral("document"));
        fixture.server().setReply(GET, eventStepsPath(QStringLiteral("e1")), 200,
                                  eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d1"), QStringLiteral("Акт"))}));
        QVERIFY(openEvent(fixture));
        const int actId = openEntry(fixture, invoke(&fixture.model, "vaskDocumentInfo", {0}).toList());
        QVERIFY(actId != 0);
        QVERIFY(answer(fixture, actId, QStringLiteral("ответ акта")));
        QVERIFY(fixture.goOffline());
        sendOffline(fixture);
        QVERIFY(online(fixture));

        // The server reissues the step: it lists another in its place.
        fixture.server().setReply(
            GET, eventStepsPath(QStringLiteral("e1")), 200,
            eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d2"), QStringLiteral("Протокол"))}));
        const auto reload = [&fixture] {
            QSignalSpy reloaded(&fixture.model, &ActivityModel::loadTasksListInfo);
            invoke(&fixture.model, "refreshEventTasks");
            return reloaded.wait(EventWait::limitMs);
        };
        int shown = fixture.messages().size();
        QVERIFY(reload());
        const auto listedNames = [&fixture] {
            QStringList names;
            for (int i = 0; i < invoke(&fixture.model, "vaskDocumentsCount").toInt(); ++i)
                names << invoke(&fixture.model, "vaskDocumentInfo", {i}).toList().value(1).toString();
            return names;
        };
        QCOMPARE(listedNames(), (QStringList{"Протокол", "Акт"}));
        TaskItem act;
        act.executionId = actId;
        act.name = QStringLiteral("Акт");
        QCOMPARE(shownSince(fixture, shown),
                 QStringList{QStringLiteral("WARNING: ") + UnsentWorkGate::unlistedWithUnsentText({act})});
        // Its entry still opens it.
        QCOMPARE(invoke(&fixture.model, "vaskDocumentInfo", {1}).toList().value(5).toString(), QStringLiteral("e1@@d1"));

        // Both completions count it, and name it.
        shown = fixture.messages().size();
        QVERIFY(!completeEvent(fixture));
        QVERIFY(!completeActivity(fixture));
        QCOMPARE(shownSince(fixture, shown), refusalsNaming(QStringLiteral("Акт")));
        // A reload that keeps it again tells nothing new.
        shown = fixture.messages().size();
        QVERIFY(reload());
        QCOMPARE(listedNames(), (QStringList{"Протокол", "Акт"}));
        QCOMPARE(shownSince(fixture, shown), QStringList());

        // Sent, it goes at the next reload, and nothing holds the event back.
        QVERIFY(runQueue(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{"e1@@d1"});
        QVERIFY2(sentBody(fixture).contains(QStringLiteral("ответ акта")), qPrintable(sentBody(fixture)));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(actId));
        QVERIFY(reload());
        QCOMPARE(listedNames(), QStringList{"Протокол"});
        QVERIFY(completeEvent(fixture));
        QVERIFY(completeActivity(fixture));
    }

    /**
     * A step answered on the phone, reissued by the server (it lists another in its place), then the event listed
     * under another execution id: none where it had one, one where it had none (the event started), or another. The
     * step waiting stays listed on the event page and opens from its entry, neither completion passes over it and
     * both name it, and once sent from its entry it reaches the server and the event completes.
     */
    void aWaitingStepStaysTheEventsWhateverExecutionIdItIsListedUnder_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("markedReady");
        QTest::addColumn<QString>("completion");
        const QList<std::tuple<const char *, QString, QString>> listings{
            std::make_tuple("listed without an execution id", QStringLiteral("x1"), QString()),
            std::make_tuple("listed with one where it had none", QString(), QStringLiteral("x1")),
            std::make_tuple("listed with another", QStringLiteral("x1"), QStringLiteral("x2"))};
        for (const auto &listing : listings) {
            for (const bool ready : {true, false}) {
                for (const char *completion : {"competeEvent", "completeAction"}) {
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(QLatin1String(std::get<0>(listing)),
                                                      ready ? QStringLiteral("Send pressed offline")
                                                            : QStringLiteral("only answered"),
                                                      QLatin1String(completion))))
                        << std::get<1>(listing) << std::get<2>(listing) << ready << QString::fromLatin1(completion);
                }
            }
        }
    }

    void aWaitingStepStaysTheEventsWhateverExecutionIdItIsListedUnder()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, markedReady);
        QFETCH(QString, completion);
        const Kind documents = kindOf(QStringLiteral("document"));
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(eventListedUnder(before)));
        fixture.server().setReply(GET, eventStepsPath(QStringLiteral("e1")), 200,
                                  eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d1"), QStringLiteral("Акт"))}));
        QVERIFY(openEvent(fixture));
        const int actId = openEntry(fixture, listedDocument(fixture, QStringLiteral("Акт")));
        QVERIFY(actId != 0);
        QVERIFY(answer(fixture, actId, QStringLiteral("ответ акта")));
        if (markedReady) {
            QVERIFY(fixture.goOffline());
            sendOffline(fixture);
            QVERIFY(online(fixture));
        }
        QVERIFY(UnsentExecutions::holdsUnsent(actId));

        // The server reissues the step, then lists the event under another execution id.
        fixture.server().setReply(
            GET, eventStepsPath(QStringLiteral("e1")), 200,
            eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d2"), QStringLiteral("Протокол"))}));
        QVERIFY(openEvent(fixture));
        QCOMPARE(listedDocuments(fixture), (QStringList{"Протокол", "Акт"}));
        QVERIFY(fixture.loadEvents(eventListedUnder(after)));
        int shown = fixture.messages().size();
        QVERIFY(openEvent(fixture));
        // Still listed, told once already, and stored as the event's.
        QCOMPARE(listedDocuments(fixture), (QStringList{"Протокол", "Акт"}));
        QCOMPARE(shownSince(fixture, shown), QStringList());
        QVERIFY(storedStepsOfTheEvent().contains(actId));
        QCOMPARE(listedDocument(fixture, QStringLiteral("Акт")).value(5).toString(), QStringLiteral("e1@@d1"));

        // The completion refuses, naming it and where it waits; the server hears nothing of it.
        const QString line = waitingLine(QStringLiteral("Акт"), markedReady ? UnsentExecutions::Waiting::ForNetwork
                                                                             : UnsentExecutions::Waiting::ForSend);
        const bool ofTheEvent = completion == QLatin1String("competeEvent");
        shown = fixture.messages().size();
        QVERIFY(!(ofTheEvent ? completeEvent(fixture) : completeActivity(fixture)));
        QCOMPARE(shownSince(fixture, shown),
                 QStringList{QStringLiteral("ERROR: ")
                             + (ofTheEvent ? UnsentWorkGate::eventWithUnsentStepsText({line})
                                           : UnsentWorkGate::activityWithUnsentStepsText({line}))});
        QCOMPARE(fixture.requests(POST, eventCompletePath(QStringLiteral("e1"))).size(), 0);
        QCOMPARE(fixture.requests(POST, activityCompletePath).size(), 0);
        QVERIFY(UnsentExecutions::holdsUnsent(actId));

        // Opened from its entry and sent, it reaches the server; then nothing holds the event back.
        QCOMPARE(openEntry(fixture, listedDocument(fixture, QStringLiteral("Акт"))), actId);
        QVERIFY(sendOnline(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{"e1@@d1"});
        QVERIFY2(sentBody(fixture).contains(QStringLiteral("ответ акта")), qPrintable(sentBody(fixture)));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(actId));
        QVERIFY(openEvent(fixture));
        QCOMPARE(listedDocuments(fixture), QStringList{"Протокол"});
        QVERIFY(ofTheEvent ? completeEvent(fixture) : completeActivity(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{"e1@@d1"});
    }

    /**
     * A step answered and sent, then reissued by the server (it lists another in its place), so the event page opened
     * again lists it no more; its screen, still open, then gives it unsent work again: an answer changed, or the Send
     * pressed again offline. It is still the event's: the event page lists it again, neither completion passes over
     * it and both name it, and once sent from its entry the server holds its new answer and the event completes.
     */
    void aSentStepTheServerReplacedStaysTheEventsWhenItWaitsAgain_data()
    {
        QTest::addColumn<bool>("answeredAgain");
        QTest::addColumn<QString>("completion");
        for (const bool again : {true, false}) {
            for (const char *completion : {"competeEvent", "completeAction"}) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2")
                                             .arg(again ? QStringLiteral("answered again")
                                                        : QStringLiteral("Send pressed again offline"),
                                                  QLatin1String(completion))))
                    << again << QString::fromLatin1(completion);
            }
        }
    }

    void aSentStepTheServerReplacedStaysTheEventsWhenItWaitsAgain()
    {
        QFETCH(bool, answeredAgain);
        QFETCH(QString, completion);
        const Kind documents = kindOf(QStringLiteral("document"));
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent()));
        fixture.server().setReply(GET, eventStepsPath(QStringLiteral("e1")), 200,
                                  eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d1"), QStringLiteral("Акт"))}));
        QVERIFY(openEvent(fixture));
        const int actId = openEntry(fixture, listedDocument(fixture, QStringLiteral("Акт")));
        QVERIFY(actId != 0);
        QVERIFY(answer(fixture, actId, QStringLiteral("ответ акта")));
        QVERIFY(sendOnline(fixture));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(actId));

        // The server reissues the step; the event page opened again lists only the new one.
        fixture.server().setReply(
            GET, eventStepsPath(QStringLiteral("e1")), 200,
            eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d2"), QStringLiteral("Протокол"))}));
        QVERIFY(openEvent(fixture));
        QCOMPARE(listedDocuments(fixture), QStringList{"Протокол"});

        // The step's screen, still open, gives it unsent work again.
        if (answeredAgain) {
            QVERIFY(answer(fixture, actId, QStringLiteral("новый ответ акта")));
        } else {
            QVERIFY(fixture.goOffline());
            sendOffline(fixture);
            QVERIFY(online(fixture));
        }
        QVERIFY(UnsentExecutions::holdsUnsent(actId));

        // The completion refuses, naming it and where it waits; the server hears nothing of it.
        const QString line = waitingLine(QStringLiteral("Акт"), answeredAgain ? UnsentExecutions::Waiting::ForSend
                                                                               : UnsentExecutions::Waiting::ForNetwork);
        const bool ofTheEvent = completion == QLatin1String("competeEvent");
        int shown = fixture.messages().size();
        QVERIFY(!(ofTheEvent ? completeEvent(fixture) : completeActivity(fixture)));
        QCOMPARE(shownSince(fixture, shown),
                 QStringList{QStringLiteral("ERROR: ")
                             + (ofTheEvent ? UnsentWorkGate::eventWithUnsentStepsText({line})
                                           : UnsentWorkGate::activityWithUnsentStepsText({line}))});
        QCOMPARE(fixture.requests(POST, eventCompletePath(QStringLiteral("e1"))).size(), 0);
        QCOMPARE(fixture.requests(POST, activityCompletePath).size(), 0);

        // The event page opened again lists it, and tells that the server no longer does.
        shown = fixture.messages().size();
        QVERIFY(openEvent(fixture));
        QCOMPARE(listedDocuments(fixture), (QStringList{"Протокол", "Акт"}));
        TaskItem act;
        act.executionId = actId;
        act.name = QStringLiteral("Акт");
        QCOMPARE(shownSince(fixture, shown),
                 QStringList{QStringLiteral("WARNING: ") + UnsentWorkGate::unlistedWithUnsentText({act})});

        // Opened from its entry and sent, its answer reaches the server; then nothing holds the event back.
        QCOMPARE(openEntry(fixture, listedDocument(fixture, QStringLiteral("Акт"))), actId);
        QVERIFY(sendOnline(fixture));
        QCOMPARE(sentGuids(fixture), (QStringList{"e1@@d1", "e1@@d1"}));
        const QString held = answeredAgain ? QStringLiteral("новый ответ акта") : QStringLiteral("ответ акта");
        QVERIFY2(sentBody(fixture).contains(held), qPrintable(sentBody(fixture)));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(actId));
        QVERIFY(openEvent(fixture));
        QCOMPARE(listedDocuments(fixture), QStringList{"Протокол"});
        QVERIFY(ofTheEvent ? completeEvent(fixture) : completeActivity(fixture));
    }

    /**
     * An event saved for offline work by an older release that stored its steps under each execution id the event
     * was listed under: its later set and its earlier one, written so with plain SQL. Opened offline, the page lists
     * the later set's steps, and the earlier set's step only while it holds unsent work; the completion counts it.
     */
    void anOlderReleasesEarlierSetOfAnEventsStepsOpensOfflineWhileItWaits_data()
    {
        QTest::addColumn<bool>("waits");
        QTest::newRow("the earlier set's step answered") << true;
        QTest::newRow("the earlier set's step holding nothing") << false;
    }

    void anOlderReleasesEarlierSetOfAnEventsStepsOpensOfflineWhileItWaits()
    {
        QFETCH(bool, waits);
        const Kind documents = kindOf(QStringLiteral("document"));
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent()));
        fixture.server().setReply(GET, eventStepsPath(QStringLiteral("e1")), 200,
                                  eventSteps({std::make_tuple(documents, QStringLiteral("e1@@d1"), QStringLiteral("Акт")),
                                              std::make_tuple(documents, QStringLiteral("e1@@d2"),
                                                              QStringLiteral("Протокол"))}));
        QSignalSpy saved(&fixture.model, &ActivityModel::activityEventListChanged);
        invoke(&fixture.model, "saveEventTasks", {0});
        QVERIFY(saved.wait(EventWait::limitMs));
        QVERIFY(fixture.goOffline());
        invoke(&fixture.model, "openSavedEventTask", {0});
        const int actId = openEntry(fixture, listedDocument(fixture, QStringLiteral("Акт")));
        QVERIFY(actId != 0);
        if (waits)
            QVERIFY(answer(fixture, actId, QStringLiteral("ответ акта")));

        // As the older release left them: "Акт" stored when the event was listed under x1, "Протокол" since,
        // under x2.
        const QList<int> stored = storedStepsOfTheEvent();
        QCOMPARE(stored.size(), 2);
        const int protocolId = stored.at(0) == actId ? stored.at(1) : stored.at(0);
        for (const QString &statement :
             {QStringLiteral("UPDATE vaskReserveDataIds SET executionId = 'x1', id = 1001 WHERE vaskReserveDataId = %1")
                  .arg(actId),
              QStringLiteral("UPDATE vaskReserveDataIds SET executionId = 'x2', id = 1002 WHERE vaskReserveDataId = %1")
                  .arg(protocolId)}) {
            QSqlQuery query;
            QVERIFY2(query.exec(statement), qPrintable(statement));
        }

        // The same inspector signs in again, sees the card's events, and opens the saved event offline.
        fixture.settings()->session()->renew();
        fixture.select("{}");
        QVERIFY(online(fixture));
        QVERIFY(fixture.loadEvents(oneEvent()));
        QVERIFY(fixture.goOffline());
        invoke(&fixture.model, "openSavedEventTask", {0});
        QCOMPARE(listedDocuments(fixture), (waits ? QStringList{"Протокол", "Акт"} : QStringList{"Протокол"}));
        if (!waits)
            return;
        QCOMPARE(openEntry(fixture, listedDocument(fixture, QStringLiteral("Акт"))), actId);
        QVERIFY(online(fixture));
        const int shown = fixture.messages().size();
        QVERIFY(!completeEvent(fixture));
        QCOMPARE(shownSince(fixture, shown),
                 QStringList{QStringLiteral("ERROR: ")
                             + UnsentWorkGate::eventWithUnsentStepsText(
                                 {waitingLine(QStringLiteral("Акт"), UnsentExecutions::Waiting::ForSend)})});
        QVERIFY(sendOnline(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{"e1@@d1"});
        QVERIFY2(sentBody(fixture).contains(QStringLiteral("ответ акта")), qPrintable(sentBody(fixture)));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(actId));
        QVERIFY(completeEvent(fixture));
    }

    void anEventWithoutAnExecutionIdIsSavedFoundAndCounted()
    {
        ActivityFixture fixture;
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent(false)));
        fixture.server().setReply(
            GET, eventStepsPath(QStringLiteral("e1")), 200,
            eventSteps({std::make_tuple(kindOf(QStringLiteral("document")), QStringLiteral("e1@@d1"),
                                        QStringLiteral("Акт"))}));
        QSignalSpy saved(&fixture.model, &ActivityModel::activityEventListChanged);
        invoke(&fixture.model, "saveEventTasks", {0});
        QVERIFY(saved.wait(EventWait::limitMs));
        QCOMPARE(invoke(&fixture.model, "downloadedEventsCount").toInt(), 1);
        // A reload keeps it saved.
        QVERIFY(fixture.loadEvents(oneEvent(false)));
        QCOMPARE(invoke(&fixture.model, "downloadedEventsCount").toInt(), 1);
        QCOMPARE(invoke(&fixture.model, "availableEventsCount").toInt(), 0);

        // Opened offline, it lists its step, which opens and waits for the queue.
        QVERIFY(fixture.goOffline());
        invoke(&fixture.model, "openSavedEventTask", {0});
        QCOMPARE(invoke(&fixture.model, "vaskDocumentsCount").toInt(), 1);
        const int actId = openEntry(fixture, invoke(&fixture.model, "vaskDocumentInfo", {0}).toList());
        QVERIFY(actId != 0);
        QVERIFY(answer(fixture, actId, QStringLiteral("ответ акта")));
        sendOffline(fixture);
        QVERIFY(online(fixture));
        // The same inspector signs in again: the pages forget, and the saved event opened again lists its step from
        // what is stored under it, which holds back both completions.
        fixture.settings()->session()->renew();
        fixture.select("{}");
        QVERIFY(fixture.loadEvents(oneEvent(false)));
        invoke(&fixture.model, "openSavedEventTask", {0});
        QCOMPARE(invoke(&fixture.model, "vaskDocumentInfo", {0}).toList().value(5).toString(), QStringLiteral("e1@@d1"));
        const int shown = fixture.messages().size();
        QVERIFY(!completeEvent(fixture));
        QVERIFY(!completeActivity(fixture));
        QCOMPARE(shownSince(fixture, shown), refusalsNaming(QStringLiteral("Акт")));
        QCOMPARE(fixture.requests(POST, eventCompletePath(QStringLiteral("e1"))).size(), 0);
        QCOMPARE(fixture.requests(POST, activityCompletePath).size(), 0);

        QVERIFY(runQueue(fixture));
        QCOMPARE(sentGuids(fixture), QStringList{"e1@@d1"});
        QVERIFY2(sentBody(fixture).contains(QStringLiteral("ответ акта")), qPrintable(sentBody(fixture)));
        TRY_VERIFY(!UnsentExecutions::holdsUnsent(actId));
        QVERIFY(completeEvent(fixture));
        QVERIFY(completeActivity(fixture));
    }
};

TELVARION_TEST(ActivityDayTest)
#include "ActivityDayTest.moc"
