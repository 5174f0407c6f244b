#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "TestRegistry.h"

#include "common/utils/FileUtils.h"
#include "engine/answers/choice/MultiChoiceAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/repositories/TaskRepository.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

using namespace DatabaseFixture;
using namespace ExecutionFixture;

namespace {

/** What a row stores for execution 5 before the count. */
enum Stored : int {
    Received = 1,        // the content, nothing answered
    Answered = 2,        // an answer given on the phone
    Accepted = 4,        // an accepted reply acknowledged everything written before
    Ready = 8,           // marked ready to send
    FileNotSent = 16,    // a photo not uploaded
    FileSent = 32,       // a photo uploaded
    FileFromServer = 64, // a file the server gave
    Signed = 128,        // a signing of the answered document
    DailyPoint = 256,    // a daily-track point
    Choice = 512,        // a choice answer, nothing else
    Polygon = 1024,      // a plot outline's points, the answer row's values empty
    Route = 2048,        // a recorded route's fixes, the answer row's values empty
    Produced = 4096,     // a chain a chain manager produced
    Cleared = 8192,      // an answer cleared
    ChangedSince = 16384, // an answer written after the acceptance
    ExecutedList = 32768, // every cached task of it in the server's completed list, nothing accepted
    Opened = 65536,      // opened: its answered chain and question written from what the server gave
};

/** The tables whose rows are the inspector's work, each with the row kinds below that write to it. */
const QList<QPair<QString, int>> workTables = {
    {QStringLiteral("answeredcomponentdata"), Answered | Choice | Cleared},
    {QStringLiteral("answeredchaindata"), Produced},
    {QStringLiteral("answeredquestiondata"), Answered},
    {QStringLiteral("answeredgeopointdata"), Polygon},
    {QStringLiteral("answeredtrackpointdata"), Route},
    {QStringLiteral("fileattachmentdata"), FileNotSent},
    {QStringLiteral("signrequests"), Signed},
};

} // namespace

/** What counts as unsent when another inspector signs in, and the set-aside's own round trip. */
class AccountDataShelfTest : public QObject
{
    Q_OBJECT

private:
    Facade m_facade;
    LocalStorage *m_storage = &m_facade.storage;
    TaskRepository m_tasks{&m_facade.database};

    void store(int stored)
    {
        if (stored & ~DailyPoint)
            QVERIFY(m_storage->saveReserveData(twoChains()));
        TaskItem task;
        task.executionId = 5;
        task.type = (stored & (Accepted | ExecutedList)) ? QStringLiteral("executed") : QStringLiteral("my");
        if (stored & ~DailyPoint)
            QVERIFY(m_tasks.saveTask(task));
        if (stored & (Opened | Answered | Signed | Choice | Polygon | Route | Produced | Cleared | ChangedSince)) {
            AnsweredComponentData row;
            row.id = 11;
            row.chainId = 1;
            row.questionId = 101;
            row.executionId = 5;
            row.isVisible = true;
            QVERIFY(m_storage->saveAnsweredChain(
                {AnsweredChainData(1, 0, 1, 5, QStringLiteral("chain"), QString(), QString(), 0, QString())},
                {AnsweredQuestionData(101, 1, 0, 5, QString(), QString(), false, 1, QString())}, {row}));
            // The chain and question rows above are what opening writes: the server holds them.
            QVERIFY(UnsentExecutions::keepTaken(5, UnsentExecutions::Standing{true, false}));
            if (stored & (Answered | Signed | Cleared))
                QVERIFY(m_storage->saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                              QSharedPointer<StringAnswer>::create(QStringLiteral("a"), ValidationItem())));
        }
        if (stored & Choice)
            QVERIFY(m_storage->saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                          QSharedPointer<MultiChoiceAnswer>::create(QVariantList{3, 4},
                                                                                    QList<EntityValueData>())));
        if (stored & Polygon)
            QVERIFY(exec(QStringLiteral("INSERT INTO answeredgeopointdata (executionId, chainId, answeredPosition, "
                                        "questionId, componentId, latitude, longitude, position) "
                                        "VALUES (5, 1, 0, 101, 11, 55.5, 37.5, 0)")));
        if (stored & Route)
            QVERIFY(m_storage->saveAnsweredTrackPoints(ComponentIdItem(11, 1, 0, 101, 5),
                                                       {{55.5, 37.5, 1000.0}, {55.6, 37.6, 2000.0}}, 1.0f));
        // A chain manager's new chain, written as the chain manager writes the chains it makes.
        if (stored & Produced)
            QVERIFY(m_storage->saveAnsweredChain(
                {AnsweredChainData(2, 1, 2, 5, QStringLiteral("produced"), QString(), QString(), 0, QString())}, {},
                {}));
        if (stored & Cleared)
            QVERIFY(m_storage->deleteAnsweredComponents(5, QString(), 1, 0));
        if (stored & Signed)
            QVERIFY(m_storage->addSignRequest(SignRequestDbItem(70, QStringLiteral("signed"), 5, 11, 1, 101, 0)));
        if (stored & Ready)
            QVERIFY(m_storage->setExecutionReadyToSend(5, true));
        for (int kind : {FileNotSent, FileSent, FileFromServer}) {
            if (!(stored & kind))
                continue;
            AttachmentItem file;
            file.fileUrl = QStringLiteral("/photo.jpg");
            file.type = ComponentType(ComponentType::Photo);
            file.executionId = 5;
            file.componentId = 11;
            file.fromServer = kind == FileFromServer;
            file.id = m_storage->addFileAttachment(file);
            QVERIFY(file.id > 0);
            if (kind == FileSent) {
                // As the upload road records what the server took.
                file.serverId = 900;
                file.serverUrl = QStringLiteral("https://files.example/900");
                QVERIFY(m_storage->recordUploadedFile(file));
            }
        }
        if (stored & DailyPoint)
            QVERIFY(exec(QStringLiteral("INSERT INTO dailytracklocationdata (lat, lon, time) VALUES (55.5, 37.5, 1)")));
        // As the send records a reply the server accepted: everything written up to its body.
        if (stored & Accepted)
            QVERIFY(UnsentExecutions::recordAccepted(5, m_storage->executionRevision(5).value_or(0)));
        if (stored & ChangedSince)
            QVERIFY(m_storage->saveAnswer(ComponentIdItem(11, 1, 0, 101, 5),
                                          QSharedPointer<StringAnswer>::create(QStringLiteral("b"), ValidationItem())));
    }

    /** A photo of execution 5 in the media folder, holding "jpeg"; its path, empty when it cannot be written. */
    static QString storePhoto()
    {
        const QString photo = QDir(writableDataDir(QStringLiteral("media/5/photo/uploads")).path()).filePath("p.jpg");
        QFile file(photo);
        return file.open(QIODevice::WriteOnly) && file.write("jpeg") == 4 ? photo : QString();
    }

private slots:
    void init() { freshDatabase(); }

    void countsWhatTheAccountHasNotSent_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("executions");
        QTest::addColumn<int>("trackPoints");

        QTest::newRow("nothing") << 0 << 0 << 0;
        QTest::newRow("received, nothing answered") << int(Received) << 0 << 0;
        QTest::newRow("received and opened, nothing answered") << int(Opened) << 0 << 0;
        QTest::newRow("a choice answered, not sent") << int(Choice) << 1 << 0;
        QTest::newRow("a polygon drawn, not sent") << int(Polygon) << 1 << 0;
        QTest::newRow("a route recorded, not sent") << int(Route) << 1 << 0;
        QTest::newRow("a chain produced, not sent") << int(Produced) << 1 << 0;
        QTest::newRow("an answer cleared, not sent") << int(Cleared) << 1 << 0;
        QTest::newRow("in the completed list, nothing accepted") << (Answered | ExecutedList) << 1 << 0;
        QTest::newRow("a polygon accepted") << (Polygon | Accepted) << 0 << 0;
        QTest::newRow("a route accepted") << (Route | Accepted) << 0 << 0;
        QTest::newRow("a choice accepted") << (Choice | Accepted) << 0 << 0;
        QTest::newRow("accepted, then answered again") << (Answered | Accepted | ChangedSince) << 1 << 0;
        QTest::newRow("answered, not sent") << int(Answered) << 1 << 0;
        QTest::newRow("answered and accepted") << (Answered | Accepted) << 0 << 0;
        QTest::newRow("marked ready without answers") << int(Ready) << 1 << 0;
        QTest::newRow("marked ready though accepted") << (Answered | Accepted | Ready) << 1 << 0;
        QTest::newRow("a file not uploaded") << int(FileNotSent) << 1 << 0;
        QTest::newRow("a file uploaded, accepted") << (FileSent | Accepted) << 0 << 0;
        QTest::newRow("a file of the server, accepted") << (FileFromServer | Accepted) << 0 << 0;
        QTest::newRow("a signed document, not accepted") << int(Signed) << 1 << 0;
        QTest::newRow("a signed document, accepted") << (Signed | Accepted) << 0 << 0;
        QTest::newRow("a daily-track point") << int(DailyPoint) << 0 << 1;
        QTest::newRow("everything of one execution counts once")
            << (Answered | Ready | FileNotSent | Signed | DailyPoint) << 1 << 1;
    }

    void countsWhatTheAccountHasNotSent()
    {
        QFETCH(int, stored);
        QFETCH(int, executions);
        QFETCH(int, trackPoints);
        store(stored);
        const UnsentWork work = AccountDataShelf::unsentWork();
        QVERIFY(!work.unreadable);
        QCOMPARE(work.executions, executions);
        QCOMPARE(work.trackPoints, trackPoints);
        QCOMPARE(work.any(), executions + trackPoints > 0);
    }

    /** Every table of the inspector's work has a row above that writes to it, and that row counts. */
    void everyKindOfWorkHasARow()
    {
        QStringList revised;
        QSqlQuery triggers;
        QVERIFY(triggers.exec(QStringLiteral("SELECT DISTINCT tbl_name FROM sqlite_master WHERE type = 'trigger' "
                                             "AND sql LIKE '%revision = revision + 1%'")));
        while (triggers.next())
            revised << triggers.value(0).toString();
        QVERIFY(!revised.isEmpty());
        for (const QString &table : revised) {
            const auto row = std::find_if(workTables.cbegin(), workTables.cend(),
                                          [&table](const QPair<QString, int> &entry) { return entry.first == table; });
            QVERIFY2(row != workTables.cend(), qPrintable(table + QStringLiteral(" has no row")));
        }
    }

    void aTableThatCannotBeReadCountsAsUnsent()
    {
        QVERIFY(exec(QStringLiteral("DROP TABLE takenrevision")));
        const UnsentWork work = AccountDataShelf::unsentWork();
        QVERIFY(work.unreadable);
        QVERIFY(work.any());
    }

    void accountsAreKeptApart_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("by id") << 7 << "a@example.org" << "7";
        QTest::newRow("by name, whatever its case") << 0 << " A@Example.org" << "a@example.org";
    }

    void accountsAreKeptApart()
    {
        QFETCH(int, id);
        QFETCH(QString, email);
        QFETCH(QString, sameAs);
        const QString key = AccountDataShelf::accountKey(id, email);
        QVERIFY(!key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('@')));
        if (id > 0)
            QCOMPARE(key, sameAs);
        else
            QCOMPARE(key, AccountDataShelf::accountKey(0, sameAs));
        QVERIFY(AccountDataShelf::accountKey(0, QString()).isEmpty());
    }

    /** Set aside and given back: the same rows and files, and nothing left of either step behind. */
    void whatIsSetAsideComesBackWhole()
    {
        store(Answered | Ready);
        const QString photo = storePhoto();
        QVERIFY(!photo.isEmpty());

        QString error;
        QVERIFY2(AccountDataShelf::setAside(QStringLiteral("7"), &error), qPrintable(error));
        QVERIFY(AccountDataShelf::holds(QStringLiteral("7")));
        QVERIFY(!QFileInfo::exists(photo));
        // Set aside twice, the first is not overwritten.
        QVERIFY(!AccountDataShelf::setAside(QStringLiteral("7"), &error));
        QVERIFY(!error.isEmpty());

        freshDatabase();
        QVERIFY(m_tasks.getTasksByExecutionId(5).isEmpty());
        // Given back only in place of removed data.
        QVERIFY(!AccountDataShelf::bringBack(QStringLiteral("7"), &error));
        QVERIFY(DatabaseManager::removeDatabase());
        QVERIFY2(AccountDataShelf::bringBack(QStringLiteral("7"), &error), qPrintable(error));
        DatabaseManager::openDatabase();
        QCOMPARE(m_tasks.getTasksByExecutionId(5).size(), 1);
        QCOMPARE(AccountDataShelf::unsentWork().executions, 1);
        QVERIFY(QFile(photo).open(QIODevice::ReadOnly));
        QVERIFY(!AccountDataShelf::holds(QStringLiteral("7")));
        QVERIFY(QDir(AccountDataShelf::shelfPath()).isEmpty());
        // Nothing set aside: nothing to give back, and nothing fails.
        QVERIFY(AccountDataShelf::bringBack(QStringLiteral("8"), &error));
    }

    /**
     * A giving back that a kill cut short after the database went back: the next one puts the media back in
     * place of a media folder that holds nothing, and never over one that holds something.
     */
    void aBringingBackCutShortGoesOn_data()
    {
        QTest::addColumn<QString>("liveMedia");
        QTest::addColumn<bool>("given");
        QTest::newRow("no media folder") << QString() << true;
        QTest::newRow("an empty media folder") << QStringLiteral("empty") << true;
        QTest::newRow("a media folder holding a file") << QStringLiteral("file") << false;
    }

    void aBringingBackCutShortGoesOn()
    {
        QFETCH(QString, liveMedia);
        QFETCH(bool, given);
        const auto clearFolders = [] {
            QDir(AccountDataShelf::shelfPath()).removeRecursively();
            QDir(writableDataDir(QStringLiteral("media")).absolutePath()).removeRecursively();
        };
        clearFolders();
        store(Answered | Ready);
        const QString photo = storePhoto();
        QVERIFY(!photo.isEmpty());
        QString error;
        QVERIFY2(AccountDataShelf::setAside(QStringLiteral("7"), &error), qPrintable(error));
        // The database went back as a giving back moves it; then the program ended.
        const QString kept = QDir(AccountDataShelf::shelfPath()).filePath(QStringLiteral("7"));
        QVERIFY(DatabaseManager::removeDatabase());
        QVERIFY(QFile::rename(QDir(kept).filePath(QStringLiteral("db_name.sqlite")), DatabaseManager::databasePath()));
        DatabaseManager::openDatabase();
        const QString media = writableDataDir(QStringLiteral("media")).absolutePath();
        if (liveMedia.isEmpty())
            QVERIFY(QDir(media).removeRecursively());
        const QString other = QDir(media).filePath(QStringLiteral("other.jpg"));
        if (liveMedia == QLatin1String("file")) {
            QFile otherFile(other);
            QVERIFY(otherFile.open(QIODevice::WriteOnly) && otherFile.write("other") == 5);
        }

        QCOMPARE(AccountDataShelf::bringBack(QStringLiteral("7"), &error), given);
        QCOMPARE(m_tasks.getTasksByExecutionId(5).size(), 1);
        QCOMPARE(QFileInfo::exists(photo), given);
        QCOMPARE(AccountDataShelf::holds(QStringLiteral("7")), !given);
        if (!given) {
            QVERIFY(QFileInfo::exists(QDir(kept).filePath(QStringLiteral("media/5/photo/uploads/p.jpg"))));
            QVERIFY(QFileInfo::exists(other));
        }
        clearFolders();
    }

    /**
     * A set-aside a kill cut short after it moved the media: the next one first puts that media back, also
     * among files made in a media folder since, and keeps every file.
     */
    void aSetAsideCutShortKeepsEveryFile_data()
    {
        QTest::addColumn<bool>("madeAnew");
        QTest::newRow("no media folder since") << false;
        QTest::newRow("a media folder made anew, with a file of its own") << true;
    }

    void aSetAsideCutShortKeepsEveryFile()
    {
        QFETCH(bool, madeAnew);
        QDir(AccountDataShelf::shelfPath()).removeRecursively();
        QDir(writableDataDir(QStringLiteral("media")).absolutePath()).removeRecursively();
        store(Answered | Ready);
        const QString media = writableDataDir(QStringLiteral("media")).absolutePath();
        const QString photo = writeFile(QDir(media).filePath(QStringLiteral("5/photo/uploads/p.jpg")), "jpeg");
        // What the kill left: the media moved into the unfinished set-aside.
        const QString partial = QDir(AccountDataShelf::shelfPath()).filePath(QStringLiteral("7.partial"));
        QVERIFY(QDir().mkpath(partial));
        QVERIFY(QDir().rename(media, QDir(partial).filePath(QStringLiteral("media"))));
        const QString made = madeAnew ? writeFile(QDir(media).filePath(QStringLiteral("6/photo/n.jpg")), "new")
                                      : QString();

        QString error;
        QVERIFY2(AccountDataShelf::setAside(QStringLiteral("7"), &error), qPrintable(error));
        const QDir kept(QDir(AccountDataShelf::shelfPath()).filePath(QStringLiteral("7")));
        QCOMPARE(readFile(kept.filePath(QStringLiteral("media/5/photo/uploads/p.jpg"))), QByteArray("jpeg"));
        if (madeAnew)
            QCOMPARE(readFile(kept.filePath(QStringLiteral("media/6/photo/n.jpg"))), QByteArray("new"));
        QVERIFY(!QFileInfo::exists(partial));
        QVERIFY(!QFileInfo::exists(photo));
        QDir(AccountDataShelf::shelfPath()).removeRecursively();
    }

    /** A database the copy cannot read is kept as it lies, and the next account is not held up by it. */
    void aDamagedDatabaseIsKeptAsItLies()
    {
        QDir(AccountDataShelf::shelfPath()).removeRecursively();
        const QByteArray damaged = QByteArray("not a database at all, ").repeated(200);
        QVERIFY(DatabaseManager::removeDatabase());
        QVERIFY(!writeFile(DatabaseManager::databasePath(), damaged).isEmpty());
        DatabaseManager::openDatabase();
        QVERIFY(AccountDataShelf::unsentWork().any());

        QString error;
        QVERIFY2(AccountDataShelf::setAside(QStringLiteral("7"), &error), qPrintable(error));
        const QDir kept(QDir(AccountDataShelf::shelfPath()).filePath(QStringLiteral("7")));
        QCOMPARE(readFile(kept.filePath(QStringLiteral("db_name.sqlite"))), damaged);
        QDir(AccountDataShelf::shelfPath()).removeRecursively();
        freshDatabase();
    }

private:
    static QString writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
};

TELVARION_TEST(AccountDataShelfTest)

#include "AccountDataShelfTest.moc"
