/*
 * Uploads a small log file to a local HTTP server and checks the form that arrives, then checks
 * that a file which cannot be opened gives an error and no request. Both tests go through send,
 * which counts the callbacks and so shows that the caller was answered exactly once. The server,
 * folder and network manager are shared by all the tests.
 */
#include "NetworkTestSupport.h"
#include "TemporaryDataFolder.h"
#include "TestHttpServer.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "interactors/LogsInteractor.h"
#include "network/MultiPartNetworkManager.h"

#include <QDir>
#include <QFile>
#include <QTest>

class LogsInteractorTest : public QObject
{
    Q_OBJECT

private:
    TestHttpServer m_server;
    QTemporaryDir m_dir;
    MultiPartNetworkManager m_network;

    // Success and error raise the same counter: 1 is a single answer, 0 is none in time, and 2 is
    // a repeated one. The message stays empty on success, which tells the two outcomes apart.
    int send(LogsInteractor &logs, const QString &path, QString *message)
    {
        int calls = 0;
        logs.sendLogFile(
            path, [&] { ++calls; },
            [&](const QString &text) {
                ++calls;
                *message = text;
            });
        settlesOnce([&] { return calls; });
        return calls;
    }

private slots:
    // The first connection to the system bus decides which bus the process uses for the whole run;
    // the network stack makes one, and the connection manager tests of this area need the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void sendsTheLogAsAForm()
    {
        m_server.setReply(QStringLiteral("POST"), QStringLiteral("/api/logs"), 200, R"({"ok":true})");
        const QString path = m_dir.filePath(QStringLiteral("2026-12-12.log"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("line one\nline two\n");
        // Closing flushes the buffered text to disk before the interactor opens the file by its
        // path.
        file.close();

        LogsInteractor logs(&m_network, m_server.baseUrl());
        QString message;
        QCOMPARE(send(logs, path, &message), 1);
        QVERIFY2(message.isEmpty(), qPrintable(message));

        const TestHttpServer::Request request = m_server.lastRequest();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, QStringLiteral("/api/logs"));
        // The query and the first form part are both called name but carry different values, so
        // they are checked separately.
        QCOMPARE(request.queryItems,
                 (QList<QPair<QString, QString>>{{QStringLiteral("name"), QStringLiteral("Аврора as queries")}}));
        QCOMPARE(request.parts.size(), 4);
        const QStringList names{QStringLiteral("name"), QStringLiteral("comment"), QStringLiteral("other_json"),
                                QStringLiteral("file")};
        // Paired with names by index, which also fixes the order of the parts. The file's own text
        // comes last.
        const QList<QByteArray> bodies{"Aurora log file", "test comment", R"({"some_key":1})",
                                       "line one\nline two\n"};
        for (int index = 0; index < 4; ++index) {
            QCOMPARE(request.parts.at(index).name, names.at(index));
            QCOMPARE(request.parts.at(index).contentType, QStringLiteral("text/plain"));
            QCOMPARE(request.parts.at(index).content, bodies.at(index));
        }
        // Just the base name is sent, without the temporary folder.
        QCOMPARE(request.parts.at(3).fileName, QStringLiteral("2026-12-12.log"));
    }

    void aLogThatCannotBeOpenedSendsNothing()
    {
        // The shared server may already have served another test, so the count is compared with
        // this reading and not with 0.
        const int before = m_server.requestCount();
        LogsInteractor logs(&m_network, m_server.baseUrl());
        const QString path = m_dir.filePath(QStringLiteral("missing.log"));
        QString message;
        QCOMPARE(send(logs, path, &message), 1);
        QCOMPARE(message, QStringLiteral("Не удалось открыть файл ") + path);
        QCOMPARE(m_server.requestCount(), before);
    }

    void theLogServerIsPlainHttpOnPort80()
    {
        QCOMPARE(LogsInteractor::defaultServerUrl(), QStringLiteral("http://logs.vendrolix.example:80"));
    }
};

TELVARION_TEST(LogsInteractorTest)
#include "LogsInteractorTest.moc"
