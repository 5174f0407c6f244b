/*
 * Checks that stored answers survive a killed process, a full disk and a refused row. The kill
 * tests run a helper program, FAULT_CHILD, in a process of its own, read the progress lines it
 * prints, kill it at a chosen or random moment and compare the database with what those lines
 * claimed. The other tests stay in this process and make writes fail by capping the database's
 * page count or by a trigger. Random choices come from a seed that the failure messages carry, so
 * a failing run can be repeated.
 */
#include "EventWait.h"
#include "TestFolders.h"
#include "../storage/DatabaseFixture.h"
#include "../viewmodels/ComponentFixture.h"
#include "FaultExecution.h"
#include "FaultSeed.h"
#include "MessageCatcher.h"
#include "PageCap.h"
#include "TemporaryDataFolder.h"
#include "TestHttpServer.h"
#include "TestRegistry.h"

#include "engine/answers/text/StringAnswer.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/MigrationManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <memory>

using namespace FaultExecution;

namespace {

/** What one run of the child said: the saves it committed and the one it had started. */
struct ChildRun
{
    // Iteration numbers, not answers: saveAt turns each one back into a component and a value.
    QList<int> committed;
    // Stays -1 when no "saving" line came after the last "committed" line.
    int inFlight = -1;
    QStringList failures;
    QByteArray output;
};

// Holds the number of the latest "saving" line until a "committed" line clears it. The lines
// "saving 7", "committed 7", "saving 8" give committed {7} and inFlight 8: save 8 may or may not
// have reached the database.
ChildRun parseRun(const QByteArray &output)
{
    ChildRun run;
    run.output = output;
    int started = -1;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        // The piece after the last newline is empty and counts as one word, so it is passed over
        // here like other lines that are not a word and a number.
        if (words.size() != 2)
            continue;
        if (words.at(0) == "saving") {
            started = words.at(1).toInt();
        } else if (words.at(0) == "committed") {
            run.committed.append(words.at(1).toInt());
            started = -1;
        } else if (words.at(0) == "failed") {
            // A failure does not clear started, but verifyAnswers fails on a non-empty list before
            // it looks at inFlight.
            run.failures.append(QString::fromLatin1(line));
        }
    }
    run.inFlight = started;
    return run;
}

// The child is given its mode first and its data folder second; what a mode needs beyond that
// follows in more.
QStringList childArguments(const QString &mode, const QString &folder, const QStringList &more = {})
{
    return QStringList{mode, folder} + more;
}

/** Runs the child to its end and gives its output. */
QByteArray runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QStringLiteral(FAULT_CHILD), arguments);
    // The result of the wait is not looked at: a child that hung or crashed shows up as output
    // without the line the caller searches for. One still running after 60 seconds is killed when
    // the QProcess is destroyed.
    child.waitForFinished(60000);
    return child.readAllStandardOutput();
}

/** Waits until the child has written a line starting with the word, reading as it goes. */
bool waitForLine(QProcess &child, QByteArray &output, const QByteArray &word)
{
    // The word is searched for in all the output so far, not at line starts, so a word split over
    // two reads is still found. On return the output may already hold later lines as well.
    while (!output.contains(word)) {
        // The 20 seconds start anew with each piece of output. False also comes back when the
        // child ends without writing more.
        if (!child.waitForReadyRead(20000))
            return false;
        output += child.readAllStandardOutput();
    }
    return true;
}

/** Every table and index statement of a database file, read on a connection of its own. */
QStringList schemaOf(const QString &file, int *version = nullptr, QString *integrity = nullptr)
{
    QStringList schema;
    {
        // The connection has a name of its own so that the default one is left alone. It lives in
        // an inner block because the database and query objects must be gone before
        // removeDatabase, or Qt warns that the connection is still in use.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        database.setDatabaseName(file);
        // If the file cannot be opened, the list stays empty and version and integrity keep what
        // the caller put in them.
        if (database.open()) {
            QSqlQuery query(database);
            query.exec(QStringLiteral("PRAGMA integrity_check"));
            // A sound database gives the single row "ok"; otherwise the first row holds the first
            // problem found.
            if (integrity && query.next())
                *integrity = query.value(0).toString();
            // SQLite stores no text for the indexes it makes by itself, so the NULL filter drops
            // them. Ordering by name lets the lists of two files be compared item by item.
            query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"));
            while (query.next())
                schema.append(query.value(0).toString());
            if (version) {
                *version = 0;
                // The row added last counts, not the highest number. A missing or empty table
                // leaves the 0 set above, meaning that no migration has been recorded.
                if (query.exec(QStringLiteral("SELECT version FROM DbVersion ORDER BY rowid DESC LIMIT 1"))
                    && query.next())
                    *version = query.value(0).toInt();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return schema;
}

/** One migration as the child reported it: microseconds since it began opening the database. */
struct MigrationStep
{
    // Both times stay 0 until their line is read, so a migration cut short has a start and a
    // doneUs of 0.
    qint64 startUs = 0;
    qint64 doneUs = 0;
};

/** The migrations of a child's start, by version, from its "step <version> start|done <us>" lines. */
QMap<int, MigrationStep> migrationSteps(const QByteArray &output)
{
    QMap<int, MigrationStep> steps;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 4 || words.at(0) != "step")
            continue;
        // The first line of a version creates its entry and the second completes it: "step 3 start
        // 1500" and "step 3 done 4200" make one step of 2700 microseconds.
        MigrationStep &step = steps[words.at(1).toInt()];
        (words.at(2) == "start" ? step.startUs : step.doneUs) = words.at(3).toLongLong();
    }
    return steps;
}

// Runs on the default connection, so that must be open. Returns "ok", the first problem SQLite
// names, or the error of a query that could not run, so comparing the result with "ok" prints the
// reason.
QString integrityCheck()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next())
        return query.lastError().text();
    return query.value(0).toString();
}


} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the slot of the same name, which then runs once for each row.
class StorageCrashTest : public QObject
{
    Q_OBJECT

private:
    // Handed to the child and to saveAt alike. The parent works out a save again from seed,
    // iteration and this number, so both sides must use the same one or an iteration would mean a
    // different save to each.
    static constexpr int components = 2500;

    /**
     * Checks every answer against what the child reported and every answer's rows against each
     * other; the answer of the save in flight may be the old or the new one, and becomes expected.
     */
    void verifyAnswers(LocalStorage &storage, QMap<int, int> &expected, QMap<int, QSet<int>> &tracks,
                       const ChildRun &run, quint32 seed, const QString &context)
    {
        const auto fail = [&](const QString &what) {
            // A byte array, not qPrintable: the text must outlive this lambda.
            return QStringLiteral("%1 (seed %2): %3").arg(context).arg(seed).arg(what).toLocal8Bit();
        };
        QCOMPARE(integrityCheck(), QStringLiteral("ok"));
        QVERIFY2(run.failures.isEmpty(), fail(run.failures.join(QLatin1Char(';'))).constData());

        // Brings the expectation up to date before anything is compared. A track component keeps
        // each of its saves, so their values gather in a set, while another component holds just
        // its newest value: if iterations 4 and 6 save 5 and then 8 to component 9, expected[9]
        // ends as 8.
        for (const int iteration : run.committed) {
            const Save save = saveAt(seed, iteration, components);
            if (kindOf(save.componentIndex) == Kind::Track)
                tracks[save.componentIndex].insert(save.value);
            else
                expected[save.componentIndex] = save.value;
        }

        // Keyed by component index, the row's id less firstComponentId. The count is checked right
        // after, because stored[index] further down would quietly add an empty row in place of a
        // missing one.
        QMap<int, AnsweredComponentData> stored;
        for (const AnsweredComponentData &row : storage.getChainAnsweredComponents(executionId, chainId, 0))
            stored.insert(row.id - firstComponentId, row);
        QCOMPARE(stored.size(), components);
        QMap<int, QString> files;
        for (const AttachmentItem &file : storage.getFileAttachments(executionId))
            files.insert(file.id, file.fileUrl);
        // The points of one track save share its value as their speed, so a group of equal
        // component and speed is one save. Fewer than trackPointsPerSave points mean that part of
        // a save was stored; two saves of the same value to one component would fail the check
        // too.
        QMap<int, QSet<int>> storedTracks;
        for (const QVariantList &group : DatabaseFixture::rows(QStringLiteral(
                 "SELECT componentId, speed, COUNT(*) FROM answeredtrackpointdata GROUP BY componentId, speed"))) {
            QVERIFY2(group.at(2).toInt() == trackPointsPerSave, fail(QStringLiteral("track save cut short")).constData());
            storedTracks[group.at(0).toInt() - firstComponentId].insert(group.at(1).toInt());
        }
        // Each group holds the component, the number of its points and their smallest and largest
        // start time. Equal times show that the points come from a single save.
        QMap<int, QVariantList> polygons;
        for (const QVariantList &group : DatabaseFixture::rows(QStringLiteral("SELECT componentId, COUNT(*), MIN(startTime), "
                                                             "MAX(startTime) FROM answeredgeopointdata GROUP BY "
                                                             "componentId")))
            polygons.insert(group.at(0).toInt() - firstComponentId, group);

        // The value a component holds, as far as the rows agree with each other; -1 when they do not.
        const auto storedValue = [&](int index) -> int {
            const AnsweredComponentData &row = stored[index];
            switch (kindOf(index)) {
            case Kind::Text:
                // The value is the second word of the text, so "answer 42 more" would give 42. An
                // empty text gives 0, which stands for a component that was never saved.
                return row.stringAnswer.isEmpty() ? 0 : row.stringAnswer.section(QLatin1Char(' '), 1, 1).toInt();
            case Kind::Number:
                return row.numericAnswer ? int(*row.numericAnswer) : 0;
            case Kind::Polygon: {
                const QVariantList group = polygons.value(index);
                // Without points the row must not carry a timeline either; a timeline alone is
                // half a save.
                if (group.isEmpty())
                    return row.geoValue.timeline == 0 ? 0 : -1;
                // A polygon save touches both the points and the component's own row. It is whole
                // when all polygonPoints points are there, share one start time, and that time
                // equals the timeline in the row.
                const bool whole = group.at(1).toInt() == polygonPoints && group.at(2) == group.at(3)
                                   && group.at(2).toLongLong() == row.geoValue.timeline;
                return whole ? int(row.geoValue.timeline) : -1;
            }
            case Kind::Photo:
            case Kind::Video:
            case Kind::Audio:
            case Kind::Document: {
                if (row.listAnswer.isEmpty())
                    return 0;
                // Each file is added to the answer: the last one is the newest save.
                const QString url = files.value(row.listAnswer.last().toInt());
                // The value follows the prefix of the component's kind: the prefix and then "17"
                // gives 17. A url with another beginning belongs to a different kind of save and
                // gives -1.
                const QString prefix = filePrefixOf(kindOf(index));
                return url.startsWith(prefix) ? url.mid(prefix.size()).toInt() : -1;
            }
            // Tracks are compared as sets in the loop below, which does not call this function for
            // them.
            case Kind::Track:
                return 0;
            }
            return -1;
        };

        // A file row that no answer names would be uploaded with nothing to show it: a kill between
        // storing the row and adding it to the answer must leave neither, whatever the file's kind.
        QSet<int> named;
        for (int index = 0; index < components; ++index) {
            if (isFileKind(kindOf(index))) {
                for (const QVariant &id : stored[index].listAnswer)
                    named.insert(id.toInt());
            }
        }
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            QVERIFY2(named.contains(file.key()),
                     fail(QStringLiteral("file row %1 (%2) named by no answer").arg(file.key()).arg(file.value()))
                         .constData());

        // Component index -1 matches none in the loop, so with no save in flight each component
        // must hold exactly what was committed.
        const Save inFlight = run.inFlight >= 0 ? saveAt(seed, run.inFlight, components) : Save{-1, 0};
        for (int index = 0; index < components; ++index) {
            if (kindOf(index) == Kind::Track) {
                QSet<int> allowed = tracks.value(index);
                QSet<int> found = storedTracks.value(index);
                // The child can be killed after the database has committed but before its
                // "committed" line is out, so both outcomes are right. With {3, 5} committed and 8
                // in flight, {3, 5} and {3, 5, 8} pass while {3, 8} fails. A value that is found
                // joins tracks, so later kills must not lose it.
                if (index == inFlight.componentIndex && found.contains(inFlight.value)) {
                    tracks[index].insert(inFlight.value);
                    allowed.insert(inFlight.value);
                }
                QVERIFY2(found == allowed, fail(QStringLiteral("track of component %1").arg(index)).constData());
                continue;
            }
            const int value = storedValue(index);
            // A component without a committed save is expected to hold 0, the value storedValue
            // gives for an empty answer.
            const int wanted = expected.value(index, 0);
            // If the new value did get in, it is expected from now on; if not, the check below
            // demands the old one. A mixture of both gives -1 and fails.
            if (index == inFlight.componentIndex && value == inFlight.value) {
                expected[index] = value;
                continue;
            }
            QVERIFY2(value == wanted, fail(QStringLiteral("component %1 holds %2, committed %3")
                                              .arg(index)
                                              .arg(value)
                                              .arg(wanted))
                                         .constData());
        }
    }

private slots:
    // Puts one database through twenty kills in a row. The expected values are carried from kill
    // to kill, so an answer lost or damaged by a later run is noticed even if it was saved in the
    // first.
    void killedMidSaveKeepsEveryCommittedAnswer()
    {
        TemporaryDataFolder folder;
        // Read after TemporaryDataFolder is constructed, so that the child works in the test's
        // folder.
        const QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        QVERIFY(runChild(childArguments(QStringLiteral("prepare"), base, {QString::number(components)}))
                    .contains("prepared"));

        MessageCatcher quiet;
        // Opened once the preparing child has ended, and kept open through all the kills while the
        // children write through connections of their own.
        DatabaseManager database;
        StateDataRepository states(&database);
        LocalStorage storage(&database, &states);

        const quint32 seed = faultSeed();
        QRandomGenerator random(seed);
        QMap<int, int> expected;
        QMap<int, QSet<int>> tracks;
        int committed = 0;
        for (int kill = 0; kill < 20; ++kill) {
            QProcess child;
            child.start(QStringLiteral(FAULT_CHILD),
                        childArguments(QStringLiteral("save"), base,
                                       {QString::number(components), QString::number(seed),
                                        QString::number(kill * 100000)}));
            QByteArray output;
            QVERIFY2(waitForLine(child, output, "ready"), qPrintable(QStringLiteral("seed %1").arg(seed)));
            // Between 20 and 249 milliseconds, as the upper bound is exclusive. The time counts
            // from the "ready" line, so a slow start of the child does not use it up.
            QThread::msleep(random.bounded(20, 250));
            child.kill();
            child.waitForFinished(10000);
            // Lines written just before the kill may still wait in the pipe. Without them a
            // committed save would be missing from the expectation and its value would look wrong.
            output += child.readAllStandardOutput();
            const ChildRun run = parseRun(output);
            committed += run.committed.size();
            verifyAnswers(storage, expected, tracks, run, seed, QStringLiteral("kill %1").arg(kill + 1));
            // A failed check inside verifyAnswers returns from that function alone, so the loop
            // has to stop itself before the next kill.
            if (QTest::currentTestFailed())
                return;
        }
        std::printf("20 kills survived, %d saves committed, seed %u\n", committed, seed);
        // Without a single committed save the comparisons would have had nothing to lose.
        QVERIFY(committed > 0);
    }

    // Each kill gets a new folder. A first child is killed during a chosen migration, a copy of
    // its file shows how far it came, and a second child on the same folder must then reach the
    // schema of an undisturbed start.
    void killedDuringTheFirstMigrationMigratesOnTheNextStart()
    {
        // A reference start: the schema every start must end with, and how long each migration takes.
        QTemporaryDir referenceDir;
        const QByteArray referenceRun = runChild(childArguments(QStringLiteral("open"), referenceDir.path()));
        QVERIFY(referenceRun.contains("opened"));
        const QString fileInFolder = QStringLiteral("/team.brisamontech/Telvarion/Vendrolix/db_name.sqlite");
        const QStringList reference = schemaOf(referenceDir.path() + fileInFolder);
        QVERIFY(!reference.isEmpty());
        const QMap<int, MigrationStep> steps = migrationSteps(referenceRun);
        // The kills pick their target and their delay from these steps, so a migration the child
        // did not report would never be tried.
        QCOMPARE(steps.size(), MigrationManager::migrations.size());

        const quint32 seed = faultSeed();
        QRandomGenerator random(seed);
        // QMap gives its keys in ascending order, which is what makes the neighbour to the left
        // the previous version further down.
        const QList<int> versions = steps.keys();
        const int kills = 12;
        int inside = 0;
        for (int kill = 0; kill < kills; ++kill) {
            // Killed a random part of the way into a random migration.
            const int version = versions.at(random.bounded(versions.size()));
            const MigrationStep &step = steps.value(version);
            // The delay stays below the time the migration took in the reference run: 2700
            // microseconds give 0 to 2699. The limit is raised to at least 1, since bounded needs
            // a positive one, and held to at most one second.
            const int delayUs = random.bounded(int(qBound<qint64>(1, step.doneUs - step.startUs, 1000000)));
            QTemporaryDir dir;
            QProcess child;
            child.start(QStringLiteral(FAULT_CHILD), childArguments(QStringLiteral("open"), dir.path()));
            QByteArray output;
            QVERIFY(waitForLine(child, output, QByteArray("step ") + QByteArray::number(version) + " start"));
            // The child runs on while its line travels through the pipe, so a short migration can
            // be over before the kill arrives. That is why the kills that landed inside are
            // counted instead of taken for granted.
            QThread::usleep(static_cast<unsigned long>(delayUs));
            child.kill();
            child.waitForFinished(10000);
            output += child.readAllStandardOutput();

            // Inside, when the version before it is the last one recorded: read on a copy, so that the
            // restart finds the files as the kill left them.
            int versionAtKill = -1;
            {
                QTemporaryDir copy;
                const QString killed = dir.path() + fileInFolder;
                QVERIFY(QFile::copy(killed, copy.filePath(QStringLiteral("db.sqlite"))));
                // SQLite looks for a journal under the database's name with "-journal" added, so
                // the copy's journal is renamed to match. Without it the copy would be read with
                // half-written pages instead of being rolled back.
                if (QFile::exists(killed + QStringLiteral("-journal")))
                    QVERIFY(QFile::copy(killed + QStringLiteral("-journal"), copy.filePath(QStringLiteral("db.sqlite-journal"))));
                schemaOf(copy.filePath(QStringLiteral("db.sqlite")), &versionAtKill);
            }
            // With versions 1, 2 and 3, a kill aimed at 3 was inside if the copy records 2, and
            // too late if it records 3. For the first version the previous one is 0, which is also
            // what schemaOf reports when nothing is recorded.
            const int previous = versions.indexOf(version) > 0 ? versions.at(versions.indexOf(version) - 1) : 0;
            if (versionAtKill == previous)
                ++inside;

            const QByteArray restart = runChild(childArguments(QStringLiteral("open"), dir.path()));
            const QString context = QStringLiteral("kill %1 in migration %2 after %3 us (seed %4)")
                                        .arg(kill + 1)
                                        .arg(version)
                                        .arg(delayUs)
                                        .arg(seed);
            QVERIFY2(restart.contains(QByteArray("opened ") + QByteArray::number(MigrationManager::latestVersion())),
                     qPrintable(context + QStringLiteral(": ") + QString::fromUtf8(restart)));
            int storedVersion = 0;
            QString integrity;
            // The statements are compared as text with the reference, so a table left half-changed
            // or an index not created shows as a difference even when the recorded version is
            // right.
            QCOMPARE(schemaOf(dir.path() + fileInFolder, &storedVersion, &integrity), reference);
            QCOMPARE(storedVersion, MigrationManager::latestVersion());
            QCOMPARE(integrity, QStringLiteral("ok"));
        }
        std::printf("%d of %d kills landed inside a migration, seed %u\n", inside, kills, seed);
        // Kills that all came after the migrations would prove nothing about a torn one.
        QVERIFY2(inside > 0, qPrintable(QStringLiteral("no kill landed inside a migration (seed %1)").arg(seed)));
    }

    // Freezes the database at its present size, so that a text of 1 MiB finds no room, and then
    // looks at the old answer, the failed one and the connection itself.
    void fullDiskFailsTheSaveAndLeavesNoTransactionOpen()
    {
        TemporaryDataFolder folder;
        MessageCatcher quiet;
        DatabaseManager database;
        StateDataRepository states(&database);
        LocalStorage storage(&database, &states);
        QVERIFY(storage.saveReserveData(content(20)));
        QVERIFY(storage.saveAnsweredChain({answeredChain()}, {answeredQuestion()}, answeredRows(20)));
        const ValidationItem rule;
        const auto text = [&](const QString &value) { return QSharedPointer<Answer>(new StringAnswer(value, rule)); };
        QVERIFY(storage.saveAnswer(keyOf(0), text(QStringLiteral("kept"))));

        QSqlQuery pragma;
        QVERIFY(pragma.exec(QStringLiteral("PRAGMA page_count")) && pragma.next());
        const int pages = pragma.value(0).toInt();
        // SQLite keeps this limit for the connection that sets it, not in the file. It works here
        // because the storage writes through the same default connection.
        QVERIFY(pragma.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
        const QString large(1 << 20, QLatin1Char('y'));
        QVERIFY(!storage.saveAnswer(keyOf(5), text(large)));

        const auto stored = [&](int index) {
            // value(0) gives an empty component when no row comes back, so a missing row reads as
            // an empty answer instead of going out of range.
            return storage.getAnsweredComponent(executionId, chainId, 0, keyOf(index).componentId).value(0).stringAnswer;
        };
        QCOMPARE(stored(0), QStringLiteral("kept"));
        QVERIFY(stored(5).isEmpty());
        // A transaction still open would refuse a new one.
        QSqlDatabase connection = QSqlDatabase::database();
        QVERIFY(connection.transaction());
        QVERIFY(connection.rollback());

        QVERIFY(pragma.exec(QStringLiteral("PRAGMA max_page_count = 1073741823")));
        // The same save must go through once there is room: the failed attempt may leave nothing
        // behind that blocks it.
        QVERIFY(storage.saveAnswer(keyOf(5), text(large)));
        QCOMPARE(stored(5), large);
        QCOMPARE(integrityCheck(), QStringLiteral("ok"));
    }

    // The same failure seen from the page: one error message, no saved signal, and the stored
    // answer, the view model's state and the chains as they were before.
    void aScreenSaveOnAFullDiskTellsThePageAndKeepsTheOldAnswer()
    {
        ComponentFixture fixture;
        fixture.show();
        MessageCatcher quiet;
        BaseComponentViewModel *text = fixture.shown(11);
        QVERIFY(text);
        ComponentFixture::typeAndSave(text, QStringLiteral("kept"));
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("kept"));
        const QString state = text->state();
        const QList<AnsweredChainData> chains = fixture.storage()->getAnsweredChains(5, 1, {0});
        // The messages are cleared and the spy is made after the first save, so the counts below
        // belong to the failing save alone.
        fixture.messages.clear();
        QSignalSpy saved(text, &BaseComponentViewModel::saved);

        const QString large(1 << 20, QLatin1Char('y'));
        PageCap cap;
        QVERIFY(cap.isCapped());
        ComponentFixture::typeAndSave(text, large);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(fixture.messages.first().startsWith(QStringLiteral("%1: ").arg(int(InfoConnectionsModel::ERROR))),
                 qPrintable(fixture.messages.first()));
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("kept"));
        QCOMPARE(text->state(), state);
        QCOMPARE(fixture.storage()->getAnsweredChains(5, 1, {0}), chains);
        // What the inspector typed stays on the page, to be saved once there is space.
        QCOMPARE(text->property("answerLiveData").toString(), large);
        QCOMPARE(integrityCheck(), QStringLiteral("ok"));

        cap.lift();
        // Saves without typing again, so the large text can only come from what the page kept.
        call(text, "save");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(fixture.stored(11).stringAnswer, large);
    }

    // An answer and the chain it opens must be stored together or not at all. The answer itself
    // fits under the cap and the chain's rows do not, so the failure comes from the second part of
    // the save.
    void aScreenSaveWhoseChainsAreNotStoredKeepsTheOldAnswer()
    {
        // Chain 2, with many components, opens once component 11 says "open".
        ReserveData reserve = ComponentFixture::numbers();
        reserve.chainToChains[0].conditionString = QStringLiteral(
            R"({"chain_comparisons":{"operator":"==","operand":{"type":"answer","value":{"find_by":)"
            R"({"question_component_id":11}}},"other_operand":{"type":"value","value":"open"}}})");
        for (int index = 0; index < 300; ++index)
            reserve.components << ExecutionFixture::component(3000 + index, ComponentType::InputString, 2, 201,
                                                              index + 2);
        ComponentFixture fixture;
        fixture.show(reserve);
        MessageCatcher quiet;
        const auto chainTwoRows = [] {
            return DatabaseFixture::rows(QStringLiteral("SELECT COUNT(*) FROM answeredcomponentdata WHERE chainId = 2"))
                .value(0).value(0).toInt();
        };
        BaseComponentViewModel *text = fixture.shown(11);
        QVERIFY(text);
        // Does not meet the condition, so chain 2 stays closed, and it is as long as "open", which
        // lets the later answer take its place without a new page.
        ComponentFixture::typeAndSave(text, QStringLiteral("shut"));
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("shut"));
        QCOMPARE(chainTwoRows(), 0);
        fixture.messages.clear();
        QSignalSpy saved(text, &BaseComponentViewModel::saved);

        // The answer of the same size fits where the old one was; the chain it opens needs new pages.
        QSqlQuery vacuum;
        // Rebuilds the file without free pages. Pages left free by earlier writes could otherwise
        // take in the chain's rows in spite of the cap, so this has to come before it.
        QVERIFY(vacuum.exec(QStringLiteral("VACUUM")));
        PageCap cap;
        QVERIFY(cap.isCapped());
        ComponentFixture::typeAndSave(text, QStringLiteral("open"));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(fixture.messages.first().startsWith(QStringLiteral("%1: ").arg(int(InfoConnectionsModel::ERROR))),
                 qPrintable(fixture.messages.first()));
        // The page said "not saved": storage holds neither the answer nor the chain it opens.
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("shut"));
        QCOMPARE(chainTwoRows(), 0);
        QCOMPARE(integrityCheck(), QStringLiteral("ok"));

        cap.lift();
        fixture.messages.clear();
        call(text, "save");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("open"));
        // The 300 components added above and one more that chain 2 has without them.
        QCOMPARE(chainTwoRows(), 301);
        QVERIFY(fixture.messages.isEmpty());
    }

    void aBatchIsKeptWholeOrNotAtAll_data()
    {
        QTest::addColumn<bool>("fullDisk");
        // SQLite itself takes back the whole transaction on a full disk; a refused row leaves that to us.
        QTest::newRow("the disk is full") << true;
        QTest::newRow("a trigger refuses a row") << false;
    }

    // Offers the same forty rows in two kinds of write, expects neither to leave a row, then
    // removes the obstacle and expects all forty.
    void aBatchIsKeptWholeOrNotAtAll()
    {
        QFETCH(bool, fullDisk);
        TemporaryDataFolder folder;
        MessageCatcher quiet;
        DatabaseManager database;
        StateDataRepository states(&database);
        LocalStorage storage(&database, &states);
        QVERIFY(storage.saveReserveData(content(40)));
        const auto storedRows = [&] {
            return DatabaseFixture::rows(QStringLiteral("SELECT COUNT(*) FROM answeredcomponentdata")).value(0).value(0).toInt();
        };

        // Forty rows, the twenty-first refused: the rows before it must not stay.
        QList<AnsweredComponentData> rows = answeredRows(40);
        // A pointer, because just one of the two cases needs a cap and because resetting it lifts
        // the cap before the last save.
        std::unique_ptr<PageCap> cap;
        QSqlQuery refuse;
        if (fullDisk) {
            // Too large for the space left.
            rows[20].stringAnswer = QString(1 << 20, QLatin1Char('z'));
            cap = std::make_unique<PageCap>();
            QVERIFY(cap->isCapped());
        } else {
            // RAISE(ABORT) undoes the refused statement but leaves the transaction open with the
            // twenty rows before it, so they go only if the storage code rolls back. A temporary
            // trigger lives in its connection and is not written to the database file.
            QVERIFY(refuse.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_row BEFORE INSERT ON answeredcomponentdata "
                                               "WHEN NEW.id = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(rows.at(20).id)));
        }
        // The chain with its rows as one write, and the rows alone as a batch of their own.
        QVERIFY(!storage.saveAnsweredChain({answeredChain()}, {answeredQuestion()}, rows));
        QCOMPARE(storedRows(), 0);
        QVERIFY(storage.getAnsweredChains(executionId, chainId, {0}).isEmpty());
        QVERIFY(!storage.saveAnsweredComponents(rows));
        QCOMPARE(storedRows(), 0);
        QCOMPARE(integrityCheck(), QStringLiteral("ok"));

        cap.reset();
        if (!fullDisk)
            QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_row")));
        // In the full-disk case the twenty-first row still carries its 1 MiB text, so this also
        // shows that the cap is gone.
        QVERIFY(storage.saveAnsweredChain({answeredChain()}, {answeredQuestion()}, rows));
        QCOMPARE(storedRows(), 40);
    }

    void aSendCutShortByAKillIsSentOnceAfterTheRestart_data()
    {
        // The path whose reply is held back, and so the point of the send at which the child dies.
        QTest::addColumn<QString>("heldPath");
        QTest::newRow("killed during the upload") << QStringLiteral("/api/v1/executions/5/images");
        QTest::newRow("killed during the answers POST") << QStringLiteral("/api/v1/executions/5/answers");
    }

    // The child is killed while it waits for a reply. A second child on the same folder must then
    // find the execution still marked as ready and send its answers one time.
    void aSendCutShortByAKillIsSentOnceAfterTheRestart()
    {
        QFETCH(QString, heldPath);
        TemporaryDataFolder folder;
        const QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        const QString post = QStringLiteral("POST");
        const QString answersPath = QStringLiteral("/api/v1/executions/5/answers");
        const QString imagesPath = QStringLiteral("/api/v1/executions/5/images");
        // Has to reply without this thread's event loop, because runChild blocks the thread while
        // the second child is sending.
        TestHttpServer server;
        TestHttpServer::Reply accepted;
        accepted.body = "{\"success\":true}";
        TestHttpServer::Reply uploaded;
        uploaded.body = "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":7}";
        // The held request never gets its reply before the child is killed: it is let go only afterwards.
        TestHttpServer::Reply held = heldPath == imagesPath ? uploaded : accepted;
        held.held = true;
        server.setNextReply(post, heldPath, held);
        server.setReply(post, answersPath, accepted);
        server.setReply(post, imagesPath, uploaded);

        QProcess child;
        child.start(QStringLiteral(FAULT_CHILD), childArguments(QStringLiteral("send"), base,
                                                                {QString::number(server.port())}));
        QByteArray output;
        QVERIFY2(waitForLine(child, output, "sending"), output.constData());
        // Once the held request has arrived, the child is known to be in the middle of the send,
        // so no guess at a delay is needed.
        QVERIFY2(QTest::qWaitFor([&] { return server.requests(post, heldPath).size() == 1; }, EventWait::limitMs),
                 (output + child.readAllStandardOutput()).constData());
        child.kill();
        child.waitForFinished(10000);
        server.releaseHeld();
        // When the answers POST is the held one, the server has it in its list already. The later
        // check therefore asks for one more than this number and not for a fixed count.
        const int postsBefore = server.requests(post, answersPath).size();
        {
            // The block closes this process's storage again before the second child opens the same
            // database.
            MessageCatcher quiet;
            DatabaseManager database;
            StateDataRepository states(&database);
            LocalStorage storage(&database, &states);
            const QList<ExecutionData> ready = storage.getExecutionsReadyToSend();
            QCOMPARE(ready.size(), 1);
            QCOMPARE(ready.first().id, 5);
        }

        // The restarted program's queue sends it, once, and is done with it.
        const QByteArray next = runChild(childArguments(QStringLiteral("queue"), base, {QString::number(server.port())}));
        QVERIFY2(next.contains("queue done"), next.constData());
        const QList<TestHttpServer::Request> posts = server.requests(post, answersPath);
        QCOMPARE(posts.size(), postsBefore + 1);
        QVERIFY(posts.last().body.contains("sent once"));
        // The quoted name is optional in the pattern: both "№5" alone and a name in «» followed by
        // "(№5)" are accepted.
        QVERIFY2(QString::fromUtf8(next).contains(
                     QRegularExpression(QStringLiteral("message Отложенное задание («[^»]*» \\()?№5\\)? успешно отправлено"))),
                 next.constData());
        MessageCatcher quiet;
        DatabaseManager database;
        StateDataRepository states(&database);
        LocalStorage storage(&database, &states);
        // Read from the database by new objects, so the mark must have been cleared in storage and
        // not just in the child's memory.
        QVERIFY(storage.getExecutionsReadyToSend().isEmpty());
    }

    // The restart here is an orderly one: the first set of storage objects is destroyed at the end
    // of the inner block, and a second set on the same folder must find both the mark and the
    // answer.
    void readyToSendMarkSurvivesARestart()
    {
        TemporaryDataFolder folder;
        MessageCatcher quiet;
        {
            DatabaseManager database;
            StateDataRepository states(&database);
            LocalStorage storage(&database, &states);
            QVERIFY(storage.saveReserveData(content(10)));
            QVERIFY(storage.saveAnsweredChain({answeredChain()}, {answeredQuestion()}, answeredRows(10)));
            QVERIFY(storage.saveAnswer(keyOf(0), QSharedPointer<Answer>(new StringAnswer(QStringLiteral("sent soon"),
                                                                                         ValidationItem()))));
            QVERIFY(storage.setExecutionReadyToSend(executionId, true));
        }
        DatabaseManager database;
        StateDataRepository states(&database);
        LocalStorage storage(&database, &states);
        const QList<ExecutionData> ready = storage.getExecutionsReadyToSend();
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.first().id, executionId);
        QCOMPARE(storage.getAnsweredComponent(executionId, chainId, 0, keyOf(0).componentId).value(0).stringAnswer,
                 QStringLiteral("sent soon"));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in a .cpp file and not
// in a header.
TELVARION_TEST(StorageCrashTest)
#include "StorageCrashTest.moc"
