/*
 * Drives LogsModel through its Qt properties and methods invoked by name, with a real Logger and
 * settings store, log files on disk and a local HTTP server that receives uploads. Setup has two
 * stages: init makes the surrounding objects, then a test prepares its files, settings or server
 * reply and calls build, which creates the model over them. Results are read from signals spied on
 * the model and on m_info, from the files left in the folder and from the requests the server
 * recorded.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "FakeConnman.h"
#include "NetworkTestSupport.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include "common/pages/InfoConnectionsModel.h"
#include "common/logging/Logger.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/LogsInteractor.h"
#include "interactors/NetworkStateInteractor.h"
#include "storage/media/FilePathsRepository.h"
#include "viewmodels/lists/LogsModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Worked out on every call instead of cached, so it follows the data location in force at that
// moment.
QDir logsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Vendrolix/logs"));
}

// Creates the folder first, because QFile does not make missing parent directories. The file holds
// exactly size bytes, which the size limit tests count on.
void writeLog(const QString &name, int size)
{
    QDir().mkpath(logsFolder().path());
    QFile file(logsFolder().filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(size, 'x'));
}

// Counts only names starting with log_2020, so other files in the folder do not disturb the
// comparisons. A missing folder gives an empty list.
QStringList oldLogs()
{
    return logsFolder().entryList({QStringLiteral("log_2020*")}, QDir::Files, QDir::Name);
}

} // namespace

class LogsModelTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryDataFolder> m_dataFolder;
    std::unique_ptr<RestClient> m_client;
    // Stays null unless build is called with offline true.
    std::unique_ptr<FakeConnman> m_connman;
    std::unique_ptr<CDBNetworkManager> m_networkManager;
    std::unique_ptr<NetworkStateInteractor> m_networkState;
    std::unique_ptr<Logger> m_logger;
    // Made after the private system bus is in place: a transport looks at the bus when built.
    std::unique_ptr<MultiPartNetworkManager> m_logTransport;
    std::unique_ptr<LogsInteractor> m_logs;
    InfoConnectionsModel m_info;
    FilePathsRepository m_paths;
    std::unique_ptr<LogsModel> m_model;

    // Belongs to m_client, as does the settings store, so both are usable only between init and
    // cleanup.
    TestHttpServer &server() { return m_client->transport.server; }
    SettingsStore *settings() { return m_client->transport.settings.store.get(); }

    // Call it after the stored limit and the log files are in place, since old logs are already
    // trimmed during this call. The fake service is started before the manager that is to find it,
    // and the state interactor is made only after settle.
    void build(bool offline)
    {
        if (offline)
            m_connman = std::make_unique<FakeConnman>(QStringLiteral("offline"));
        m_networkManager = std::make_unique<CDBNetworkManager>();
        if (m_connman)
            m_connman->settle();
        m_networkState = std::make_unique<NetworkStateInteractor>(m_client->repository.get(), m_networkManager.get());
        m_model = std::make_unique<LogsModel>(m_logger.get(), &m_info, &m_paths, settings(), m_logs.get(),
                                              m_networkState.get());
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void init()
    {
        // Comes first so that the objects made next already work with the temporary folder.
        m_dataFolder = std::make_unique<TemporaryDataFolder>();
        m_client = std::make_unique<RestClient>();
        m_logger = std::make_unique<Logger>(Logger::defaultMessageTypes);
        m_logTransport = std::make_unique<MultiPartNetworkManager>();
        m_logs = std::make_unique<LogsInteractor>(m_logTransport.get(), server().baseUrl());
    }

    // Runs after every test, failed ones included. Objects go before the ones whose raw pointers
    // they were given: the model first, the interactors before their transports, the data folder
    // last.
    void cleanup()
    {
        m_model.reset();
        m_networkState.reset();
        m_networkManager.reset();
        m_connman.reset();
        m_logs.reset();
        m_logTransport.reset();
        m_logger.reset();
        m_client.reset();
        m_dataFolder.reset();
    }

    void enableLogWritesThrough()
    {
        build(false);
        QSignalSpy changed(m_model.get(), &LogsModel::enableLogChanged);
        QVERIFY(m_model->property("enableLog").toBool());
        QVERIFY(m_model->setProperty("enableLog", true));
        // Setting the value it already has must not emit; only the real change below does.
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_model->setProperty("enableLog", false));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!m_logger->isWriteToFile());
    }

    void smallerLimitRemovesTheOldestLogs()
    {
        writeLog(QStringLiteral("log_2020.01.01.txt"), 1000);
        writeLog(QStringLiteral("log_2020.01.02.txt"), 1000);
        writeLog(QStringLiteral("log_2020.01.03.txt"), 1000);
        // Stored before build so that the 3000 bytes survive construction, and so that setting
        // 100000 again below counts as no change.
        REQUIRE_WRITTEN(settings()->setMaxLogDirSize(100000));
        build(false);
        QCOMPARE(oldLogs().size(), 3);

        QSignalSpy changed(m_model.get(), &LogsModel::maxLogDirSizeChanged);
        QVERIFY(m_model->setProperty("maxLogDirSize", qlonglong(100000)));
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_model->setProperty("maxLogDirSize", qlonglong(1500)));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(settings()->maxLogDirSize(), qint64(1500));
        // The three files take 3000 bytes. Dropping the first leaves 2000, still above 1500;
        // dropping the second leaves 1000, which fits.
        QCOMPARE(oldLogs(), QStringList{QStringLiteral("log_2020.01.03.txt")});
    }

    void startTrimsToTheStoredLimit()
    {
        writeLog(QStringLiteral("log_2020.01.01.txt"), 1000);
        writeLog(QStringLiteral("log_2020.01.02.txt"), 1000);
        REQUIRE_WRITTEN(settings()->setMaxLogDirSize(1500));
        build(false);
        // No property is set here: build alone brings 2000 bytes under 1500 by removing the older
        // file.
        QCOMPARE(oldLogs(), QStringList{QStringLiteral("log_2020.01.02.txt")});
    }

    void deleteLogsKeepsTheWritingState_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::addColumn<int>("emitted");

        // Two signals with the value ending at true: writing goes off for the deletion and comes
        // on again. When it was off already, nothing changes and nothing is emitted.
        QTest::newRow("writing on") << true << 2;
        QTest::newRow("writing off") << false << 0;
    }

    void deleteLogsKeepsTheWritingState()
    {
        QFETCH(bool, writing);
        QFETCH(int, emitted);

        build(false);
        // Set before the spy exists, so this change is not among the counted signals.
        m_model->setProperty("enableLog", writing);
        writeLog(QStringLiteral("log_2020.01.01.txt"), 10);
        QSignalSpy changed(m_model.get(), &LogsModel::enableLogChanged);
        QSignalSpy messages(&m_info, &InfoConnectionsModel::showMessage);

        QVERIFY(QMetaObject::invokeMethod(m_model.get(), "deleteLogs"));
        QCOMPARE(changed.count(), emitted);
        QCOMPARE(m_model->property("enableLog").toBool(), writing);
        QVERIFY(oldLogs().isEmpty());
        // The folder is there afterwards only if writing resumed; with writing off it stays
        // removed.
        QCOMPARE(logsFolder().exists(), writing);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Логи успешно удалены."));
        QCOMPARE(messages.first().at(1).value<InfoConnectionsModel::MessageType>(), InfoConnectionsModel::INFO);
    }

    void offlineSendsNothing()
    {
        build(true);
        QSignalSpy messages(&m_info, &InfoConnectionsModel::showMessage);
        QSignalSpy busy(&m_info, &InfoConnectionsModel::showBusyIndicator);
        QVERIFY(QMetaObject::invokeMethod(m_model.get(), "sendLogFile"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), NetworkStateInteractor::noNetworkMessage());
        QCOMPARE(messages.first().at(1).value<InfoConnectionsModel::MessageType>(), InfoConnectionsModel::ERROR);
        QCOMPARE(busy.count(), 0);
        // Runs the event loop for a while, so a request started by mistake could reach the server
        // before the count is checked.
        QTest::qWait(50);
        QCOMPARE(server().requestCount(), 0);
    }

    void sendsTodaysLog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("type");

        QTest::newRow("accepted") << 200 << QStringLiteral("Логи успешно отправлены.") << int(InfoConnectionsModel::INFO);
        // An empty message means the wording is left open: the test then asks only for some
        // non-empty text.
        QTest::newRow("refused") << 500 << QString() << int(InfoConnectionsModel::ERROR);
    }

    void sendsTodaysLog()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, type);

        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/logs"), status, R"({"ok":true})");
        build(false);
        // Goes through Qt's message logging into the logger's current file, and its text is looked
        // for in the uploaded content at the end.
        qInfo() << "a line for today's file";
        QSignalSpy messages(&m_info, &InfoConnectionsModel::showMessage);
        QSignalSpy shown(&m_info, &InfoConnectionsModel::showBusyIndicator);
        QSignalSpy hidden(&m_info, &InfoConnectionsModel::hideBusyIndicator);

        QVERIFY(QMetaObject::invokeMethod(m_model.get(), "sendLogFile"));
        // Checked without waiting, so the indicator must appear within the call itself, while the
        // message comes only with the server's reply.
        QCOMPARE(shown.count(), 1);
        TRY_COMPARE(messages.count(), 1);
        // Also not waited for: the indicator has to be hidden by the time the message is seen.
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(messages.first().at(1).value<InfoConnectionsModel::MessageType>(),
                 InfoConnectionsModel::MessageType(type));
        if (!message.isEmpty())
            QCOMPARE(messages.first().at(0).toString(), message);
        else
            QVERIFY(!messages.first().at(0).toString().isEmpty());
        const QList<TestHttpServer::Part> parts = server().lastRequest().parts;
        QVERIFY(!parts.isEmpty());
        // The log file is the last part of the multipart body and carries the bare file name
        // without its folder. This holds for the refused upload too, as the body arrives before
        // the status is answered.
        QCOMPARE(parts.last().fileName, QFileInfo(m_logger->currentLogFileName()).fileName());
        QVERIFY(parts.last().content.contains("a line for today's file"));
    }
};

TELVARION_TEST(LogsModelTest)
#include "LogsModelTest.moc"
