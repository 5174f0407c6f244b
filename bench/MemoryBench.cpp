// Peak resident memory while an execution reply is read, stored and opened, over the resident
// memory just before the request, per byte of the reply. The reply comes over HTTP from a server
// in a child process (its copy of the bytes is not ours), through the program's own road:
// ApiRepository::getExecution, LocalStorage::saveReserveData, then loadReserveData. Each size runs
// in a fresh process of its own so that one size's heap does not lower the next one's peak.
//
// The baseline is taken after one small execution has gone the same road. The network access manager
// is made on the first request, and with it the HTTP machinery Qt loads (its thread, the network
// plugins, the proxy and SSL set-up), and the first save prepares the storage's statements: a running
// program pays for these once, at its first request, whatever the size of the reply. Measured before
// they exist, they counted as if they grew with the reply and swamped the small size's figure.

#include "BenchLoopback.h"
#include "BenchMemory.h"
#include "BenchWrites.h"
#include "ExecutionReplyFixture.h"
#include "network/ApiRepository.h"
#include "network/JsonNetworkManager.h"
#include "network/MultiPartNetworkManager.h"
#include "network/RestApi.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int warmUpExecutionId = 1;

/**
 * A child process that answers every connection on 127.0.0.1 with the reply, and the warm-up execution's
 * request with a small execution of one component; gives its port.
 */
int serveInChild(const QByteArray &body, pid_t *child)
{
    int port = 0;
    const int listener = listenOnLoopback(4, &port);
    *child = fork();
    if (*child == 0) {
        const QByteArray small = ExecutionReplyFixture::reply(1, 1, 1, warmUpExecutionId);
        const QByteArray warmUpPath = "/executions/" + QByteArray::number(warmUpExecutionId) + "/";
        const auto head = [](const QByteArray &content) {
            return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                + QByteArray::number(content.size()) + "\r\nConnection: close\r\n\r\n";
        };
        for (;;) {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            char buffer[8192];
            QByteArray request;
            while (!request.contains("\r\n\r\n")) {
                const ssize_t got = read(connection, buffer, sizeof(buffer));
                if (got <= 0)
                    break;
                request.append(buffer, int(got));
            }
            const QByteArray &content = request.contains(warmUpPath) ? small : body;
            const QByteArray whole = head(content) + content;
            qint64 sent = 0;
            while (sent < whole.size()) {
                const ssize_t put = write(connection, whole.constData() + sent, size_t(whole.size() - sent));
                if (put <= 0)
                    break;
                sent += put;
            }
            close(connection);
        }
    }
    close(listener);
    return port;
}

/** One size in this process: prints "components bytes baseline-kB peak-kB". */
int measure(int chains)
{
    QByteArray reply = ExecutionReplyFixture::reply(chains, 10, 10);
    pid_t child = 0;
    const int port = serveInChild(reply, &child);

    QTemporaryDir settingsDir;
    {
        QFile deployment(settingsDir.filePath(QStringLiteral("deployment.ini")));
        deployment.open(QIODevice::WriteOnly);
        deployment.write("[backend]\nSERVER_URL=127.0.0.1\nPORT=" + QByteArray::number(port) + "\nIS_HTTPS=false\n");
    }
    SettingsStore settings(settingsDir.filePath(QStringLiteral("user.ini")),
                           settingsDir.filePath(QStringLiteral("deployment.ini")));
    JsonNetworkManager json;
    MultiPartNetworkManager uploads;
    RestApi api(&json, &uploads, &settings);
    ApiRepository repository(&api);
    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    DatabaseManager database;
    StateDataRepository states(&database);
    LocalStorage storage(&database, &states);
    const int executionId = 900;

    const qint64 bytes = reply.size();
    // The fixture's own bytes stay out of the measure: only what the road holds counts.
    reply = QByteArray();
    QEventLoop loop;
    int components = 0;
    bool failed = false;

    repository.getExecution(
        warmUpExecutionId,
        [&](const ReserveData &reserve) {
            failed = !storage.saveReserveData(reserve);
            loop.quit();
        },
        [&](const QString &message) {
            QTextStream(stderr) << "warm-up request failed: " << message << '\n';
            failed = true;
            loop.quit();
        });
    loop.exec();
    if (failed || storage.loadReserveData(warmUpExecutionId).components.size() != 1) {
        QTextStream(stderr) << "the warm-up execution was not stored\n";
        return 1;
    }

    resetPeak();
    const qint64 baseline = statusKilobytes("VmRSS:");
    repository.getExecution(
        executionId,
        [&](const ReserveData &reserve) {
            failed = !storage.saveReserveData(reserve);
            loop.quit();
        },
        [&](const QString &message) {
            QTextStream(stderr) << "request failed: " << message << '\n';
            failed = true;
            loop.quit();
        });
    loop.exec();
    if (!failed)
        components = storage.loadReserveData(executionId).components.size();
    const qint64 peak = statusKilobytes("VmHWM:");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    QTextStream(stdout) << components << ' ' << bytes << ' ' << baseline << ' ' << peak << '\n';
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TelvarionMemoryBench"));
    QStandardPaths::setTestModeEnabled(true);
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    if (argc == 3 && qstrcmp(argv[1], "--measure") == 0)
        return measure(QByteArray(argv[2]).toInt());

    QTextStream out(stdout);
    out << "peak = the highest resident size while the reply is read, stored and opened, over the size before\n"
           "components\treply bytes\tpeak over baseline bytes\tratio (peak over baseline / reply bytes)\n";
    for (const int chains : {5, 50}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), QString::number(chains)});
        run.waitForFinished(-1);
        const QList<QByteArray> fields = run.readAllStandardOutput().trimmed().split(' ');
        if (run.exitCode() != 0 || fields.size() != 4) {
            out << "size " << chains << ": the measuring run failed\n";
            continue;
        }
        const qint64 bytes = fields.at(1).toLongLong();
        const qint64 over = (fields.at(3).toLongLong() - fields.at(2).toLongLong()) * 1024;
        out << fields.at(0) << '\t' << bytes << '\t' << over << '\t' << double(over) / bytes << '\n';
        out.flush();
    }
    return 0;
}
