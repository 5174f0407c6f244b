// What the ask before a send costs the screen's Send: the execution page's Send of an own task with N answered
// fields, through the composition root's page and its sending road (the ready mark, the uploads' check, the ask for
// the task, the body, the post, the settle), against the same Send of the same content where the road asks nothing
// (an execution without a task row to ask about, which the road sends as it does an own task's). Over loopback, and
// with the server holding each reply for a round trip of a phone's link (50 ms each way).
//
// The server is a child process forked before anything of Qt exists, one child per connection: it answers the ask
// with the task not completed, as the platform does for a task no other phone sent, says every answers body was taken,
// and names its time (Date) as the platform does.

#include "BenchProgram.h"
#include "BenchReserve.h"
#include "BenchWrites.h"
#include "app/CompositionRoot.h"
#include "engine/answers/text/StringAnswer.h"
#include "model/account/AgentDataHeader.h"
#include "model/content/ReserveData.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

const QByteArray taskPathPrefix = "/api/v1/actor/executions/";
constexpr int rounds = 7;

/** One connection, request after request, each reply held for the delay, until the client closes it. */
void serveConnection(int connection, int delayMs)
{
    QByteArray buffer;
    for (;;) {
        while (!buffer.contains("\r\n\r\n")) {
            if (!readSome(connection, buffer))
                return;
        }
        const int headEnd = buffer.indexOf("\r\n\r\n");
        const QByteArray head = buffer.left(headEnd);
        buffer.remove(0, headEnd + 4);
        qint64 length = 0;
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray lower = line.trimmed().toLower();
            if (lower.startsWith("content-length:"))
                length = lower.mid(15).trimmed().toLongLong();
        }
        while (buffer.size() < length) {
            if (!readSome(connection, buffer))
                return;
        }
        buffer.remove(0, int(length));
        const QList<QByteArray> requestLine = head.split('\n').first().split(' ');
        const QByteArray path = requestLine.value(1);
        QByteArray content = "{}";
        if (requestLine.value(0) == "GET" && path.startsWith(taskPathPrefix))
            content = R"({"execution_id":)" + path.mid(taskPathPrefix.size()) + R"(,"name":"task"})";
        else if (path.contains("/answers"))
            content = R"({"success":true})";
        if (delayMs > 0)
            usleep(useconds_t(delayMs) * 1000);
        const QByteArray date = QLocale::c()
                                    .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
                                    .toLatin1()
            + " GMT";
        const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nDate: " + date
            + "\r\nContent-Length: " + QByteArray::number(content.size()) + "\r\n\r\n" + content;
        qint64 sent = 0;
        while (sent < reply.size()) {
            const ssize_t put = write(connection, reply.constData() + sent, size_t(reply.size() - sent));
            if (put <= 0)
                return;
            sent += put;
        }
    }
}

/** An own task's content: one chain, one question with the given number of text fields. */
ReserveData content(int executionId, int fields)
{
    ReserveData reserve = oneStageReserve(executionId);
    reserve.chains = {ChainData(1, QStringLiteral("chain"), 1, 1, executionId, QString(), QString(), ShuffleType(),
                                QString())};
    reserve.questions = {QuestionData(101, QStringLiteral("question"), QString(), 101, 1, 1, executionId, 1,
                                      boost::none, QString())};
    for (int index = 0; index < fields; ++index) {
        reserve.components << ComponentData(10000 + index, ComponentType(ComponentType::InputString), index + 1,
                                            QStringLiteral("field %1").arg(index), false, true, false,
                                            ComponentPermission(), 1, 1, 101, executionId, {55.75, 37.61}, 0, {},
                                            QString());
    }
    return reserve;
}

/** Stores the execution answered in every field, with its task row where the road is to ask about it. */
void storeAnswered(CompositionRoot &root, int executionId, int fields, bool withTaskRow)
{
    BENCH_REQUIRE_WRITTEN(root.localStorage()->saveReserveData(content(executionId, fields)));
    if (withTaskRow) {
        TaskItem task;
        task.executionId = executionId;
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.type = QStringLiteral("my");
        task.name = QStringLiteral("task %1").arg(executionId);
        BENCH_REQUIRE_WRITTEN(root.taskRepository()->saveTasks({task}));
    }
    root.taskStateManager()->addTask(executionId, 0);
    TaskProgressViewModel *page = root.models()->taskProgressViewModel();
    BENCH_REQUIRE_WRITTEN(page->loadDataAndBuildChains(executionId, QStringLiteral("my")));
    for (int index = 0; index < fields; ++index) {
        BENCH_REQUIRE_WRITTEN(root.localStorage()->saveAnswer(
            ComponentIdItem(10000 + index, 1, 0, 101, executionId),
            QSharedPointer<StringAnswer>::create(QStringLiteral("answer %1").arg(index), ValidationItem())));
    }
    BENCH_REQUIRE_WRITTEN(page->leaveExecution());
}

/** The page's Send of the execution, opened; its milliseconds, or a negative figure where it did not succeed. */
double sendOnce(CompositionRoot &root, int executionId)
{
    TaskProgressViewModel *page = root.models()->taskProgressViewModel();
    BENCH_REQUIRE_WRITTEN(page->loadDataAndBuildChains(executionId, QStringLiteral("my")));
    QEventLoop loop;
    bool sent = false;
    const auto succeeded = QObject::connect(page, &TaskProgressViewModel::sendAnswersIsSuccess, &loop, [&] {
        sent = true;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(60000);
    QElapsedTimer timer;
    timer.start();
    page->sendAnswers();
    if (!sent)
        loop.exec();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    QObject::disconnect(succeeded);
    BENCH_REQUIRE_WRITTEN(page->leaveExecution());
    return sent ? ms : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

/** Every size at the delay in this process: prints "figures fields asked-ms unasked-ms" per size. */
int measure(int delayMs, const QList<int> &sizes, int argc, char **argv)
{
    pid_t server = 0;
    const int port = serveInChild([delayMs](int connection) { serveConnection(connection, delayMs); }, &server);
    QTemporaryDir home;
    useProgramHome(home, port);

    QGuiApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TelvarionScreenSendAskBench"));
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    int status = 0;
    {
        CompositionRoot root;
        BENCH_REQUIRE_WRITTEN(root.settingsStore()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u"))));
        root.settingsStore()->session()->renew();
        // The first sends make the network machinery and prepare the statements, once for a running program.
        storeAnswered(root, 900, 1, true);
        storeAnswered(root, 901, 1, false);
        if (sendOnce(root, 900) < 0 || sendOnce(root, 901) < 0) {
            QTextStream(stderr) << "the warm-up Send did not succeed\n";
            status = 1;
        }
        int next = 1000;
        for (const int fields : sizes) {
            if (status != 0)
                break;
            const int asked = next++;
            const int unasked = next++;
            storeAnswered(root, asked, fields, true);
            storeAnswered(root, unasked, fields, false);
            std::vector<double> askedMs;
            std::vector<double> unaskedMs;
            for (int round = 0; round < rounds; ++round) {
                askedMs.push_back(sendOnce(root, asked));
                unaskedMs.push_back(sendOnce(root, unasked));
            }
            if (*std::min_element(askedMs.begin(), askedMs.end()) < 0
                || *std::min_element(unaskedMs.begin(), unaskedMs.end()) < 0) {
                QTextStream(stderr) << fields << " fields: a Send did not succeed\n";
                status = 1;
                break;
            }
            QTextStream(stdout) << "\nfigures " << fields << ' ' << median(askedMs) << ' ' << median(unaskedMs)
                                << '\n';
        }
    }
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--measure") == 0) {
        QList<int> sizes;
        for (int index = 3; index < argc; ++index)
            sizes << QByteArray(argv[index]).toInt();
        return measure(QByteArray(argv[2]).toInt(), sizes, argc, argv);
    }

    QCoreApplication application(argc, argv);
    QStringList sizes{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")};
    if (argc > 1) {
        sizes.clear();
        for (int index = 1; index < argc; ++index)
            sizes << QString::fromLocal8Bit(argv[index]);
    }
    QTextStream out(stdout);
    out << "the screen's Send of an own task's N answered text fields, median of " << rounds
        << " Sends each; asked: the road asks the server for the task first, unasked: the same Send with nothing to "
           "ask\nround trip ms\tfields\tasked ms\tunasked ms\tratio (asked ms / unasked ms)\n";
    out.flush();
    for (const int delayMs : {0, 100}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QCoreApplication::applicationFilePath(),
                  QStringList{QStringLiteral("--measure"), QString::number(delayMs)} + sizes);
        run.waitForFinished(-1);
        int lines = 0;
        for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
            if (!line.startsWith("figures "))
                continue;
            const QList<QByteArray> fields = line.mid(8).trimmed().split(' ');
            if (fields.size() != 3)
                continue;
            const double asked = fields.at(1).toDouble();
            const double unasked = fields.at(2).toDouble();
            out << delayMs << '\t' << fields.at(0) << '\t' << QString::number(asked, 'f', 1) << '\t'
                << QString::number(unasked, 'f', 1) << '\t' << QString::number(asked / unasked, 'f', 2) << '\n';
            ++lines;
        }
        if (run.exitCode() != 0 || lines != sizes.size())
            out << delayMs << ": the measuring run failed\n";
        out.flush();
    }
    return 0;
}
