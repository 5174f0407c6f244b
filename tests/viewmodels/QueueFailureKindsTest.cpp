#include "AccountPage.h"
#include "EventWait.h"
#include "SendingFixture.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "InfoEvents.h"
#include "MessageCatcher.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include "interactors/progress/ProgressText.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/lists/TaskStateModel.h"
#include "viewmodels/lists/account/CurrentUserModel.h"
#include "viewmodels/progress/BackgroundSendingQueue.h"

#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

namespace {

QList<int> readyIds(LocalStorage *storage)
{
    QList<int> ids;
    for (const ExecutionData &execution : storage->getExecutionsReadyToSend())
        ids.append(execution.id);
    return ids;
}

/** How a failure is made on the way to the server, and taken away again. */
struct Outage
{
    QString failure;

    void begin(SendingFixture &fixture) const
    {
        if (failure == QLatin1String("refused connection")) {
            // The local server takes connections on 127.0.0.1 only.
            fixture.client.api->setServerHost(QStringLiteral("127.0.0.2"));
            return;
        }
        if (failure == QLatin1String("stall")) {
            TestHttpServer::Reply held;
            held.body = kAccepted;
            held.held = true;
            fixture.server().setReply(kPost, answersPath(6), held);
            fixture.client.transport.manager.setReplyTimeoutMs(300);
            return;
        }
        if (failure == QLatin1String("dropped link")) {
            // The link goes as the reply comes: the server has the answers, the phone does not know.
            TestHttpServer::Reply dropped;
            dropped.body = "{\"success\":true,\"padding\":\"" + QByteArray(400, 'x') + "\"}";
            dropped.dropAfter = 3;
            fixture.server().setReply(kPost, answersPath(6), dropped);
            return;
        }
        fixture.server().setReply(kPost, answersPath(6), status(), body());
    }

    void end(SendingFixture &fixture) const
    {
        fixture.client.api->setServerHost(QStringLiteral("127.0.0.1"));
        fixture.client.transport.manager.setReplyTimeoutMs(JsonNetworkManager::timeoutMs);
        fixture.accept(6);
        fixture.server().releaseHeld();
    }

    int status() const
    {
        bool number = false;
        const int value = failure.left(3).toInt(&number);
        return number ? value : 200;
    }

    QByteArray body() const
    {
        if (failure == QLatin1String("no success"))
            return R"({"success":false})";
        if (failure.startsWith(QLatin1String("403")))
            return R"({"message":"Задание переназначено другому инспектору"})";
        if (failure.startsWith(QLatin1String("409")))
            return R"({"message":"Задание уже закрыто"})";
        if (failure.startsWith(QLatin1String("422")))
            return R"({"errors":[{"attribute":"answers","type":"invalid","details":{}}]})";
        if (failure.startsWith(QLatin1String("503")))
            return R"({"message":"перегрузка"})";
        return "{}";
    }
};

/**
 * A failure of the phone's own, made as the inspector's day makes it: what breaks the stored execution, the cause
 * it must be held for, and what the inspector does that mends it (none: the same failure comes again).
 */
struct OwnFailure
{
    QString name;
    NetworkFailure::Cause cause;
    bool mendedByTheInspector;
};

QList<OwnFailure> ownFailures()
{
    using F = NetworkFailure;
    return {
        {QStringLiteral("a file gone"), F::FileMissing, true},
        {QStringLiteral("a file row without its path"), F::FileMissing, false},
        {QStringLiteral("an activity without its stored appeal"), F::Unaddressable, false},
        {QStringLiteral("a source the queue cannot address"), F::Unaddressable, false},
        {QStringLiteral("no task row"), F::TaskGone, true},
        {QStringLiteral("an upload body that cannot be made"), F::Unsendable, false},
        {QStringLiteral("a downloader failure"), F::NotStored, true},
    };
}

QString fileOf(int executionId)
{
    return QStringLiteral("/files/%1.jpg").arg(executionId);
}

QString imagesPath(int executionId)
{
    return QStringLiteral("/api/v1/executions/%1/images").arg(executionId);
}

/** Stores a ready execution broken the way named; gives its id (0 when it could not) and its file, if it has one. */
int storeBroken(SendingFixture &fixture, const QString &name, QString *file)
{
    if (name == QLatin1String("an activity without its stored appeal")) {
        const int executionId = fixture.storeReadyActivity();
        if (executionId == -1)
            return 0;
        // The events road has not stored the step's appeal (or a refresh dropped it).
        QSqlQuery drop;
        if (!drop.exec(QStringLiteral("DELETE FROM activitytaskdbitem")))
            return 0;
        return executionId;
    }
    if (name == QLatin1String("a source the queue cannot address")) {
        fixture.storeReady(6, QStringLiteral("UNKNOWN_SOURCE"));
        return 6;
    }
    if (name == QLatin1String("no task row")) {
        fixture.storeReady(6);
        // Lost in a way no road of this release takes (every removal keeps a task with unsent work).
        const QList<TaskItem> stored = fixture.tasks->getTasksByExecutionId(6);
        QSqlQuery drop;
        if (stored.isEmpty() || !drop.exec(QStringLiteral("DELETE FROM taskdbitem WHERE executionId = 6")))
            return 0;
        fixture.tasks->removeTaskFromCache(stored.first());
        return fixture.tasks->getTasksByExecutionId(6).isEmpty() ? 6 : 0;
    }
    fixture.storeReady(6, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(6));
    *file = fixture.takePhoto(6);
    if (file->isEmpty())
        return 0;
    if (name == QLatin1String("a file gone")) {
        // Attached from the gallery and deleted there before the queue's send.
        return QFile::remove(*file) ? 6 : 0;
    }
    if (name == QLatin1String("an upload body that cannot be made")) {
        // A file row of a kind no upload is made for (written by an older or a newer release).
        QSqlQuery odd;
        return odd.exec(QStringLiteral("UPDATE fileattachmentdata SET type = 'no such kind' WHERE executionId = 6")) ? 6 : 0;
    }
    if (name == QLatin1String("a file row without its path")) {
        QSqlQuery blank;
        return blank.exec(QStringLiteral("UPDATE fileattachmentdata SET fileUrl = '' WHERE executionId = 6")) ? 6 : 0;
    }
    if (name == QLatin1String("a downloader failure")) {
        // The file is gone but the server has a copy; the place it would be fetched to cannot be written.
        QSqlQuery copy;
        copy.prepare(QStringLiteral("UPDATE fileattachmentdata SET serverUrl = :url WHERE executionId = 6"));
        copy.bindValue(QStringLiteral(":url"), fixture.server().url(fileOf(6)));
        if (!copy.exec() || !QFile::remove(*file))
            return 0;
        const AttachmentItem row = fixture.storage()->getFileAttachments(6).value(0);
        if (!QDir().mkpath(fixture.sender.fetchedFilePath(row)))
            return 0;
        fixture.server().setReply(QStringLiteral("GET"), fileOf(6), 200, MediaFiles::jpegWithExif());
        return 6;
    }
    return 0;
}

/** A run of the queue from its retry timer: false when one started and did not end. Held work starts none. */
bool tickRun(SendingFixture &fixture)
{
    QSignalSpy started(&fixture.model, &TaskProgressViewModel::showBackgroundSendNotify);
    QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
    if (!fixture.tick())
        return false;
    return started.isEmpty() || QTest::qWaitFor([&] { return hidden.count() > 0; }, EventWait::limitMs);
}

} // namespace

/**
 * What the queue does with each failure the transport reports, whichever way the next run comes (the retry
 * timer's tick, the network's return, the same inspector's sign-in): a failure a later try can mend keeps the
 * work queued and sends it once when the server is back; a refusal is given up after its third run, told with
 * the task's name and the server's reason, and shown as refused.
 */
class QueueFailureKindsTest : public QObject
{
    Q_OBJECT

    /** One run of the queue, started the way given; false when none ended. */
    static bool runOnce(SendingFixture &fixture, FakeConnman &connman, const QString &wayOut)
    {
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        if (wayOut == QLatin1String("tick")) {
            // With nothing marked the tick starts no run: it sends nothing, which is what is checked after.
            if (readyIds(fixture.storage()).isEmpty()) {
                QTest::qWait(100);
                return fixture.tick();
            }
            if (!fixture.tick())
                return false;
        } else if (wayOut == QLatin1String("network")) {
            connman.setState(QStringLiteral("offline"));
            if (!QTest::qWaitFor([&] { return !fixture.parts.networkState.isNetworkAvailable(); }, EventWait::limitMs))
                return false;
            connman.setState(QStringLiteral("online"));
        } else {
            AccountPage page(fixture);
            page.signOut();
            fixture.signIn(QStringLiteral("first"));
            // As the sign-in page's own end starts it.
            emit fixture.model.restartBackgroundSending();
        }
        return QTest::qWaitFor([&] { return hidden.count() > 0; }, EventWait::limitMs);
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aFailureIsSentOnceMendedOrGivenUpWithItsReason_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("wayOut");
        QTest::addColumn<bool>("refused");
        // The reason the inspector is told; empty: whatever text the failure carries.
        QTest::addColumn<QString>("reason");
        const QList<QPair<QString, QString>> mendable = {
            {QStringLiteral("dropped link"), QString()},        {QStringLiteral("refused connection"), QString()},
            {QStringLiteral("stall"), QString()},               {QStringLiteral("503"), QString()},
            {QStringLiteral("429"), QString()},
        };
        const QList<QPair<QString, QString>> refusals = {
            {QStringLiteral("403"), QStringLiteral("Задание переназначено другому инспектору")},
            {QStringLiteral("404"), QStringLiteral("404. Запрашиваемый ресурс не найден.")},
            {QStringLiteral("409"), QStringLiteral("Задание уже закрыто")},
            {QStringLiteral("410"), QString()},
            {QStringLiteral("422"), QStringLiteral("422. Неверно заполненная форма.")},
            {QStringLiteral("no success"), ProgressText::unconfirmedText()},
        };
        for (const QString &wayOut : {QStringLiteral("tick"), QStringLiteral("network"), QStringLiteral("sign-in")}) {
            for (const auto &failure : mendable)
                QTest::newRow(qPrintable(failure.first + ", " + wayOut)) << failure.first << wayOut << false << QString();
            for (const auto &failure : refusals)
                QTest::newRow(qPrintable(failure.first + ", " + wayOut))
                    << failure.first << wayOut << true << failure.second;
        }
    }

    void aFailureIsSentOnceMendedOrGivenUpWithItsReason()
    {
        QFETCH(QString, failure);
        QFETCH(QString, wayOut);
        QFETCH(bool, refused);
        QFETCH(QString, reason);
        FakeConnman connman(QStringLiteral("online"));
        SendingFixture fixture;
        MessageCatcher quiet;
        QVERIFY(QTest::qWaitFor([&] { return fixture.parts.networkState.networkManager()->valid(); },
                                EventWait::limitMs));
        fixture.storeReady(6);
        MetaCall::invoke(&fixture.model, "leaveExecution");
        const QString name = fixture.sender.storedExecutionName(6);
        TaskStateModel list(&fixture.stateManager);
        const Outage outage{failure};
        outage.begin(fixture);

        // Three runs and one more, each the way given.
        for (int run = 1; run <= 4; ++run)
            QVERIFY2(runOnce(fixture, connman, wayOut), qPrintable(QStringLiteral("run %1").arg(run)));

        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(6);
        const QStringList givenUp = fixture.errors().filter(BackgroundSendingQueue::refusedText());
        if (!refused) {
            QCOMPARE(readyIds(fixture.storage()), QList<int>{6});
            QVERIFY2(givenUp.isEmpty(), qPrintable(givenUp.join('\n')));
            QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::ForNetwork);
            QCOMPARE(list.taskStateText(6), UnsentExecutions::waitingText(waiting));

            outage.end(fixture);
            const int before = fixture.server().requests(kPost, answersPath(6)).size();
            QVERIFY(runOnce(fixture, connman, wayOut));
            QCOMPARE(fixture.server().requests(kPost, answersPath(6)).size() - before, 1);
            QVERIFY(readyIds(fixture.storage()).isEmpty());
            QCOMPARE(UnsentExecutions::waitingOf(6).waiting, UnsentExecutions::Waiting::Nothing);
            QCOMPARE(fixture.tasks->getTasksByExecutionId(6).first().type, QStringLiteral("executed"));
            QCOMPARE(fixture.shown(QStringLiteral("Отложенное задание %1 успешно отправлено").arg(name)), 1);
            return;
        }

        // Given up after its third run, with its name and the server's reason; the fourth sends nothing.
        QCOMPARE(fixture.server().requests(kPost, answersPath(6)).size(), 3);
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::Refused);
        QVERIFY(!waiting.reason.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(waiting.reason, reason);
        QCOMPARE(givenUp,
                 QStringList{messageOf(InfoConnectionsModel::ERROR, BackgroundSendingQueue::refusedText()
                                                                        + "\nЗадание " + name + ": " + waiting.reason)});
        QCOMPARE(list.taskStateText(6), UnsentExecutions::waitingText(waiting));
        QVERIFY(list.taskStateText(6).contains(waiting.reason));
        // The answers stay on the phone.
        QCOMPARE(fixture.storage()->getAnsweredComponent(6, 1, 0, 11).value(0).stringAnswer,
                 SendingFixture::answerOf(6));
        // The server back, nothing goes by itself.
        outage.end(fixture);
        QVERIFY(runOnce(fixture, connman, wayOut));
        QCOMPARE(fixture.server().requests(kPost, answersPath(6)).size(), 3);
    }

    void aFailureOfThePhonesOwnWaitsForTheInspector_data()
    {
        QTest::addColumn<int>("cause");
        QTest::addColumn<bool>("mendedByTheInspector");
        for (const OwnFailure &failure : ownFailures())
            QTest::newRow(qPrintable(failure.name)) << int(failure.cause) << failure.mendedByTheInspector;
    }

    /**
     * A failure of the phone's own: told once with the task's name and what to do, across runs and sign-ins; the
     * card, the list and the sign-out say it waits for the inspector and promise nothing; nothing goes again until
     * the inspector writes to the execution, and then it goes once.
     */
    void aFailureOfThePhonesOwnWaitsForTheInspector()
    {
        QFETCH(int, cause);
        QFETCH(bool, mendedByTheInspector);
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        SendingFixture fixture;
        MessageCatcher quiet;
        QString file;
        const int id = storeBroken(fixture, row, &file);
        QVERIFY(id != 0);
        MetaCall::invoke(&fixture.model, "leaveExecution");
        fixture.accept(id);
        fixture.acceptPhotos(id);
        TaskStateModel list(&fixture.stateManager);
        const QString name = fixture.sender.storedExecutionName(id);
        const auto sentToServer = [&] {
            return fixture.server().requests(kPost, answersPath(id)).size()
                + fixture.server().requests(kPost, imagesPath(id)).size()
                + fixture.server().requests(QStringLiteral("PUT"), ActivityStep::kStepPath).size();
        };
        const auto fetched = [&] { return fixture.server().requests(QStringLiteral("GET"), fileOf(id)).size(); };

        for (int run = 1; run <= 3; ++run)
            QVERIFY2(tickRun(fixture), qPrintable(QStringLiteral("run %1").arg(run)));

        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(id);
        QVERIFY2(waiting.waiting == UnsentExecutions::Waiting::ForInspector,
                 qPrintable(QStringLiteral("waits %1, sent %2; told: %3")
                                .arg(int(waiting.waiting))
                                .arg(sentToServer())
                                .arg(fixture.parts.told().join(QLatin1Char('|')))));
        QCOMPARE(fixture.sender.heldExecutions().value(id),
                 QString::fromLatin1(QMetaEnum::fromType<NetworkFailure::Cause>().valueToKey(cause)));
        // Told once, with the task's name and what to do.
        const QString told = messageOf(InfoConnectionsModel::ERROR, BackgroundSendingQueue::heldText(name, waiting.reason));
        QCOMPARE(fixture.errors(), QStringList{told});
        QVERIFY2(waiting.reason.contains(QStringLiteral("нажмите")) || waiting.reason.contains(QStringLiteral("Обновите")),
                 qPrintable(waiting.reason));
        // The card and the list say it waits for the inspector, and promise nothing.
        QCOMPARE(list.taskStateText(id), UnsentExecutions::waitingText(waiting));
        QVERIFY(!list.taskStateText(id).contains(QStringLiteral("само, когда")));
        QVERIFY(list.taskStateText(id).contains(waiting.reason));
        // Nothing went, and the first run's try was the only one.
        QCOMPARE(sentToServer(), 0);
        QCOMPARE(fetched(), row == QLatin1String("a downloader failure") ? 1 : 0);
        QCOMPARE(readyIds(fixture.storage()), QList<int>{id});

        // The sign-out promises nothing of it; the same inspector's next sign-in tries nothing and tells nothing.
        fixture.parts.events.clear();
        {
            AccountPage page(fixture);
            page.signOut();
        }
        QCOMPARE(fixture.parts.told(),
                 QStringList{messageOf(InfoConnectionsModel::WARNING,
                                       "Не отправлено заданий: 1. Они сохранены на этом телефоне.\n"
                                       "Ждут ваших действий (причина указана в задании) и сами отправлены не будут: 1.")});
        fixture.parts.events.clear();
        fixture.signIn(QStringLiteral("first"));
        emit fixture.model.restartBackgroundSending();
        QVERIFY(tickRun(fixture));
        QVERIFY(fixture.errors().isEmpty());
        QCOMPARE(fetched(), row == QLatin1String("a downloader failure") ? 1 : 0);
        QCOMPARE(sentToServer(), 0);

        // The inspector acts: the file back in place, the task listed again, the place free; then a write.
        if (row == QLatin1String("a file gone")) {
            QFile back(file);
            QVERIFY(back.open(QIODevice::WriteOnly));
            back.write(MediaFiles::jpegWithExif());
        } else if (row == QLatin1String("no task row")) {
            TaskItem task;
            task.executionId = id;
            task.taskSource = QStringLiteral("OUR_TASKS");
            task.type = QStringLiteral("my");
            QVERIFY(fixture.tasks->saveTask(task));
        } else if (row == QLatin1String("a downloader failure")) {
            const AttachmentItem stored = fixture.storage()->getFileAttachments(id).value(0);
            QVERIFY(QDir(fixture.sender.fetchedFilePath(stored)).removeRecursively());
        }
        if (row == QLatin1String("an activity without its stored appeal")) {
            // The inspector changes an answer of the step: its chains are written again.
            QSqlQuery touch;
            touch.prepare(QStringLiteral("UPDATE answeredchaindata SET executionId = executionId WHERE executionId = :id"));
            touch.bindValue(QStringLiteral(":id"), id);
            QVERIFY(touch.exec() && touch.numRowsAffected() > 0);
        } else if (row != QLatin1String("no task row"))
            QVERIFY(fixture.storage()->saveAnswer(
                ComponentIdItem(12, 1, 0, 101, id), QSharedPointer<StringAnswer>::create(QStringLiteral("7"), ValidationItem())));
        QVERIFY(tickRun(fixture));
        if (mendedByTheInspector) {
            QCOMPARE(fixture.server().requests(kPost, answersPath(id)).size(), 1);
            QCOMPARE(readyIds(fixture.storage()), QList<int>{});
            QCOMPARE(UnsentExecutions::waitingOf(id).waiting, UnsentExecutions::Waiting::Nothing);
            QVERIFY(fixture.errors().isEmpty());
        } else {
            // Tried once more after the write, failed the same way, and told again once.
            QCOMPARE(sentToServer(), 0);
            QCOMPARE(UnsentExecutions::waitingOf(id).waiting, UnsentExecutions::Waiting::ForInspector);
            QCOMPARE(fixture.errors().size(), 1);
            QVERIFY(tickRun(fixture));
            QCOMPARE(fixture.errors().size(), 1);
        }
    }

    /**
     * The Send on the screen meets a photo gone from the phone: the page says what to do and promises nothing, and
     * the queue, which the mark leaves the execution to, does not try it again until the inspector acts.
     */
    void aSendFromTheScreenThatMeetsAFileGoneWaitsForTheInspector()
    {
        SendingFixture fixture;
        MessageCatcher quiet;
        const QString photo = fixture.openReadyOwnTaskWithPhoto();
        QVERIFY(QFile::remove(photo));
        TaskStateModel list(&fixture.stateManager);

        MetaCall::invoke(&fixture.model, "sendAnswers");
        TRY_COMPARE(fixture.errors().size(), 1);
        const UnsentExecutions::WaitingWork waiting = UnsentExecutions::waitingOf(5);
        QCOMPARE(waiting.waiting, UnsentExecutions::Waiting::ForInspector);
        QCOMPARE(fixture.errors(), QStringList{messageOf(InfoConnectionsModel::ERROR,
                                                         "Возникла ошибка при отправке задачи на сервер: "
                                                             + waiting.reason)});
        QVERIFY(waiting.reason.contains(QStringLiteral("Прикрепите файл заново")));
        QCOMPARE(list.taskStateText(5), UnsentExecutions::waitingText(waiting));
        QCOMPARE(readyIds(fixture.storage()), QList<int>{5});

        // Left, the execution is the queue's: its ticks neither try it nor tell of it again.
        MetaCall::invoke(&fixture.model, "leaveExecution");
        for (int run = 1; run <= 3; ++run)
            QVERIFY(tickRun(fixture));
        QCOMPARE(fixture.errors().size(), 1);
        QCOMPARE(fixture.server().requests(kPost, imagesPath(5)).size(), 0);
        QCOMPARE(fixture.server().requests(kPost, answersPath(5)).size(), 0);
        QCOMPARE(UnsentExecutions::waitingOf(5).waiting, UnsentExecutions::Waiting::ForInspector);
    }

    // A cause only the inspector can mend that no row above makes would reach the queue untested.
    void everyFailureOfThePhonesOwnHasARow()
    {
        QSet<int> made;
        for (const OwnFailure &failure : ownFailures())
            made.insert(failure.cause);
        const QMetaEnum causes = QMetaEnum::fromType<NetworkFailure::Cause>();
        QStringList missing;
        for (int index = 0; index < causes.keyCount(); ++index) {
            const auto cause = NetworkFailure::Cause(causes.value(index));
            if (NetworkFailure::kindOf(cause) == NetworkFailure::ForInspector && !made.contains(cause))
                missing << QString::fromLatin1(causes.key(index));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no row for: ") + missing.join(QStringLiteral(", "))));
    }

    /**
     * The sign-out tells how much waits in each way and promises only what the next sign-in does; the list shows
     * each task's state; the same inspector's next sign-in sends what waits for the network, and only that.
     */
    void theSignOutPromisesOnlyWhatTheNextSignInSends()
    {
        SendingFixture fixture;
        MessageCatcher quiet;
        // 6 waits for the network, 7 for the inspector's Send, 8 was refused at three runs.
        fixture.storeReady(6);
        fixture.storeReady(7);
        QVERIFY(fixture.sender.updateExecutionState(7, false));
        fixture.storeReady(8);
        MetaCall::invoke(&fixture.model, "leaveExecution");
        fixture.server().setReply(kPost, answersPath(6), 503, R"({"message":"перегрузка"})");
        fixture.server().setReply(kPost, answersPath(8), 410, R"({"message":"Задание закрыто"})");
        // 8 goes first at every run while 6 waits behind each outage.
        for (int run = 1; run <= 6 && UnsentExecutions::waitingOf(8).waiting != UnsentExecutions::Waiting::Refused;
             ++run)
            QVERIFY(fixture.tickAndWait());

        TaskStateModel list(&fixture.stateManager);
        using W = UnsentExecutions::Waiting;
        QCOMPARE(list.taskStateText(6), UnsentExecutions::waitingText({W::ForNetwork, QString(), 0}));
        QCOMPARE(list.taskStateText(7), UnsentExecutions::waitingText({W::ForSend, QString(), 0}));
        QCOMPARE(list.taskStateText(8), UnsentExecutions::waitingText({W::Refused, QStringLiteral("Задание закрыто"), 410}));
        QVERIFY(list.taskStateText(8).contains(QStringLiteral("Задание закрыто")));

        fixture.parts.events.clear();
        {
            AccountPage page(fixture);
            page.signOut();
        }
        QCOMPARE(fixture.parts.told(),
                 QStringList{messageOf(InfoConnectionsModel::WARNING,
                                       "Не отправлено заданий: 3. Они сохранены на этом телефоне.\n"
                                       "Отправятся сами при следующем входе этой же учётной записи на этом телефоне: 1.\n"
                                       "Ждут кнопки «Отправить» на экране задания после следующего входа: 1.\n"
                                       "Не приняты сервером и сами отправлены не будут: 1.")});

        // The next sign-in does what was promised: 6 goes, 7 and 8 do not.
        fixture.accept(6);
        fixture.accept(7);
        fixture.accept(8);
        QHash<int, int> before;
        for (int executionId : {6, 7, 8})
            before.insert(executionId, fixture.server().requests(kPost, answersPath(executionId)).size());
        QSignalSpy hidden(&fixture.model, &TaskProgressViewModel::hideBackgroundSendNotify);
        fixture.signIn(QStringLiteral("first"));
        emit fixture.model.restartBackgroundSending();
        TRY_VERIFY(hidden.count() > 0);
        QTest::qWait(200);
        QCOMPARE(fixture.server().requests(kPost, answersPath(6)).size() - before.value(6), 1);
        QCOMPARE(fixture.server().requests(kPost, answersPath(7)).size() - before.value(7), 0);
        QCOMPARE(fixture.server().requests(kPost, answersPath(8)).size() - before.value(8), 0);
        QVERIFY(!list.taskStateText(6).startsWith(QStringLiteral("Не отправлено")));
        QCOMPARE(UnsentExecutions::waitingOf(6).waiting, W::Nothing);
        QCOMPARE(UnsentExecutions::waitingOf(7).waiting, W::ForSend);
        QCOMPARE(UnsentExecutions::waitingOf(8).waiting, W::Refused);
    }

    /**
     * Forty tasks through an outage of several runs: every run leaves its untried tasks to go first at the next,
     * nothing is given up, and once the server is back every task is sent once.
     */
    void fortyTasksThroughAnOutageAreEachSentOnce()
    {
        SendingFixture fixture;
        MessageCatcher quiet;
        QList<int> all;
        for (int executionId = 6; executionId < 46; ++executionId) {
            fixture.storeReady(executionId);
            fixture.server().setReply(kPost, answersPath(executionId), 503, R"({"message":"перегрузка"})");
            all.append(executionId);
        }
        MetaCall::invoke(&fixture.model, "leaveExecution");

        const int outageRuns = 5;
        for (int run = 1; run <= outageRuns; ++run)
            QVERIFY(fixture.tickAndWait());
        // Each run's attempts went to tasks not tried before: no task spent a second attempt while another had none.
        int tried = 0;
        for (int executionId : all) {
            const int attempts = fixture.server().requests(kPost, answersPath(executionId)).size();
            QVERIFY2(attempts <= 1, qPrintable(QStringLiteral("%1 tried %2 times").arg(executionId).arg(attempts)));
            tried += attempts;
        }
        QVERIFY(tried >= outageRuns);
        QCOMPARE(readyIds(fixture.storage()).size(), all.size());
        QVERIFY(fixture.errors().isEmpty());

        for (int executionId : all)
            fixture.accept(executionId);
        QHash<int, int> before;
        for (int executionId : all)
            before.insert(executionId, fixture.server().requests(kPost, answersPath(executionId)).size());
        QVERIFY(fixture.tickAndWait());
        for (int executionId : all) {
            QCOMPARE(fixture.server().requests(kPost, answersPath(executionId)).size() - before.value(executionId), 1);
            QCOMPARE(fixture.tasks->getTasksByExecutionId(executionId).first().type, QStringLiteral("executed"));
        }
        QVERIFY(readyIds(fixture.storage()).isEmpty());
        QVERIFY(fixture.errors().isEmpty());
    }
};

TELVARION_TEST(QueueFailureKindsTest)
#include "QueueFailureKindsTest.moc"
