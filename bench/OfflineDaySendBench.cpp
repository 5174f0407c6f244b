// The evening's send of an offline day: every task of the day stored as the inspector left it (answered, its
// photos and videos attached, marked ready to send), then the whole queue sent over loopback through the
// program's own road (the composition root's execution screen and its background queue: the files of each
// execution, then its answers), against a plain multipart upload of the same files with
// QNetworkAccessManager, one request at a time. Each size runs in a fresh process of its own, both roads in
// it, so that one size's heap does not lower the next one's peak; the peak is the highest resident size
// during a road over the resident size just before it.
//
// The server is a child process forked before anything of Qt exists: it reads each request whole, keeps
// nothing of it, gives each task the queue asks for before it sends (not completed yet), and says every upload and
// every answers body was taken. Its copies of the bytes are not ours.

#include "BenchProgram.h"
#include "BenchMemory.h"
#include "BenchReserve.h"
#include "BenchWrites.h"
#include "app/CompositionRoot.h"
#include "engine/answers/text/StringAnswer.h"
#include "model/account/AgentDataHeader.h"
#include "model/content/ReserveData.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr qint64 photoBytes = 1536 * 1024;
constexpr int photosPerTask = 2;
constexpr qint64 videoBytes = 100LL * 1024 * 1024;
constexpr int tasksWithVideo = 2;
// Own tasks are numbered from here; the warm-up task comes first.
constexpr int firstExecution = 1001;
constexpr int warmUpExecution = 1000;

// Where the queue asks for a task before it sends its first upload.
const QByteArray taskPathPrefix = "/api/v1/actor/executions/";

/** Reads one request's body as its headers say; what follows it stays in the buffer. */
bool skipBody(int connection, const QByteArray &head, QByteArray &buffer)
{
    qint64 length = 0;
    bool chunked = false;
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray lower = line.trimmed().toLower();
        if (lower.startsWith("content-length:"))
            length = lower.mid(15).trimmed().toLongLong();
        else if (lower.startsWith("transfer-encoding:") && lower.contains("chunked"))
            chunked = true;
    }
    if (!chunked) {
        while (buffer.size() < length) {
            length -= buffer.size();
            buffer.clear();
            if (!readSome(connection, buffer))
                return false;
        }
        buffer.remove(0, int(length));
        return true;
    }
    for (;;) {
        while (!buffer.contains("\r\n")) {
            if (!readSome(connection, buffer))
                return false;
        }
        const int end = buffer.indexOf("\r\n");
        qint64 size = buffer.left(end).split(';').first().trimmed().toLongLong(nullptr, 16);
        buffer.remove(0, end + 2);
        size += 2;
        while (buffer.size() < size) {
            size -= buffer.size();
            buffer.clear();
            if (!readSome(connection, buffer))
                return false;
        }
        buffer.remove(0, int(size));
        if (size == 2)
            return true;
    }
}

/** One connection, request after request, until the client closes it. */
void serveConnection(int connection)
{
    QByteArray buffer;
    int uploads = 0;
    for (;;) {
        while (!buffer.contains("\r\n\r\n")) {
            if (!readSome(connection, buffer))
                return;
        }
        const int headEnd = buffer.indexOf("\r\n\r\n");
        const QByteArray head = buffer.left(headEnd);
        buffer.remove(0, headEnd + 4);
        if (!skipBody(connection, head, buffer))
            return;
        const QList<QByteArray> requestLine = head.split('\n').first().split(' ');
        const QByteArray method = requestLine.value(0);
        const QByteArray path = requestLine.value(1);
        QByteArray content = "{}";
        if (method == "GET" && path.startsWith(taskPathPrefix) && !path.mid(taskPathPrefix.size()).contains('/')) {
            // The task as the platform gives it before the queue sends it: its execution, not completed yet.
            content = R"({"execution_id":)" + path.mid(taskPathPrefix.size()) + R"(,"name":"task"})";
        } else if (path.contains("/answers")) {
            content = R"({"success":true})";
        } else if (path.contains("/images") || path.contains("/videos") || path.contains("/plain")) {
            const QByteArray id = QByteArray::number(getpid() % 100000 * 1000 + ++uploads);
            content = R"({"id":)" + id + R"(,"url":"https://files.example/)" + id + R"(","size":1})";
        }
        const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(content.size()) + "\r\n\r\n" + content;
        qint64 sent = 0;
        while (sent < reply.size()) {
            const ssize_t put = write(connection, reply.constData() + sent, size_t(reply.size() - sent));
            if (put <= 0)
                return;
            sent += put;
        }
    }
}

/** A file of the size, written in pieces; its path. */
QString writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    BENCH_REQUIRE_WRITTEN(file.open(QIODevice::WriteOnly));
    QByteArray piece(1024 * 1024, '\0');
    for (int i = 0; i < piece.size(); ++i)
        piece[i] = char((i * 131 + 7) & 0xff);
    for (qint64 written = 0; written < size; written += piece.size())
        BENCH_REQUIRE_WRITTEN(file.write(piece.constData(), qMin<qint64>(piece.size(), size - written)) > 0);
    return path;
}

/** A hard link to the source, so that every attachment has a file of its own without copying the bytes. */
QString linkTo(const QString &source, const QString &path)
{
    BENCH_REQUIRE_WRITTEN(::link(QFile::encodeName(source).constData(), QFile::encodeName(path).constData()) == 0);
    return path;
}

ComponentData component(int id, ComponentType::Kind kind, int position, int executionId)
{
    return ComponentData(id, ComponentType(kind), position, QStringLiteral("component %1").arg(id), false, true, false,
                         ComponentPermission(), 1, 1, 101, executionId, {55.75, 37.61}, 0, {}, QString());
}

/** An own task's content: one chain, one question, a text, a photo and a video component. */
ReserveData content(int executionId)
{
    ReserveData reserve = oneStageReserve(executionId);
    reserve.chains = {ChainData(1, QStringLiteral("chain"), 1, 1, executionId, QString(), QString(), ShuffleType(),
                                QString())};
    reserve.questions = {QuestionData(101, QStringLiteral("question"), QString(), 101, 1, 1, executionId, 1,
                                      boost::none, QString())};
    reserve.components = {component(11, ComponentType::InputString, 1, executionId),
                          component(12, ComponentType::Photo, 2, executionId),
                          component(13, ComponentType::Video, 3, executionId)};
    return reserve;
}

struct Files
{
    QString photo;
    QString video;
    QString folder;
};

/** Stores the task as the inspector left it offline: opened, answered, its files attached, marked ready. */
QStringList storeTask(CompositionRoot &root, int executionId, const Files &files, bool withVideo, int photos)
{
    BENCH_REQUIRE_WRITTEN(root.localStorage()->saveReserveData(content(executionId)));
    TaskItem task;
    task.executionId = executionId;
    task.taskSource = QStringLiteral("OUR_TASKS");
    task.type = QStringLiteral("my");
    task.name = QStringLiteral("task %1").arg(executionId);
    BENCH_REQUIRE_WRITTEN(root.taskRepository()->saveTasks({task}));
    root.taskStateManager()->addTask(executionId, 0);
    TaskProgressViewModel *page = root.models()->taskProgressViewModel();
    page->loadDataAndBuildChains(executionId, QStringLiteral("my"));
    BENCH_REQUIRE_WRITTEN(root.localStorage()->saveAnswer(
        ComponentIdItem(11, 1, 0, 101, executionId),
        QSharedPointer<StringAnswer>::create(QStringLiteral("answer of %1").arg(executionId), ValidationItem())));
    QStringList attached;
    const auto attach = [&](const QString &source, ComponentType::Kind kind, int componentId, const QString &name) {
        AttachmentItem row;
        row.fileUrl = linkTo(source, QDir(files.folder).filePath(name));
        row.type = ComponentType(kind);
        row.executionId = executionId;
        row.componentId = componentId;
        BENCH_REQUIRE_WRITTEN(root.localStorage()->addFileAttachment(row) > 0);
        attached << row.fileUrl;
    };
    for (int photo = 0; photo < photos; ++photo)
        attach(files.photo, ComponentType::Photo, 12, QStringLiteral("%1-%2.jpg").arg(executionId).arg(photo));
    if (withVideo)
        attach(files.video, ComponentType::Video, 13, QStringLiteral("%1.mp4").arg(executionId));
    BENCH_REQUIRE_WRITTEN(root.taskProgressInteractor()->updateExecutionState(executionId, true));
    page->leaveExecution();
    return attached;
}

/** Runs the queue until nothing is left ready to send; false when a run ended with work left. */
bool sendQueue(CompositionRoot &root)
{
    TaskProgressViewModel *page = root.models()->taskProgressViewModel();
    QEventLoop loop;
    bool left = true;
    bool started = false;
    bool done = false;
    const auto shown = QObject::connect(page, &TaskProgressViewModel::showBackgroundSendNotify, &loop,
                                        [&started] { started = true; });
    const auto ended = QObject::connect(page, &TaskProgressViewModel::hideBackgroundSendNotify, &loop, [&] {
        left = !root.taskProgressInteractor()->getStoredExecutions().isEmpty();
        done = true;
        loop.quit();
    });
    emit page->restartBackgroundSending();
    // A queue that did not start (no network, nobody signed in) has nothing to wait for.
    if (started && !done)
        loop.exec();
    QObject::disconnect(shown);
    QObject::disconnect(ended);
    return !left;
}

/** The same files, each in a multipart body of its own, one request at a time; false when one failed. */
bool sendPlain(const QStringList &paths, int port)
{
    QNetworkAccessManager manager;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/plain").arg(port));
    for (const QString &path : paths) {
        auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        auto *file = new QFile(path, body);
        if (!file->open(QIODevice::ReadOnly))
            return false;
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(QFileInfo(path).fileName()));
        part.setBodyDevice(file);
        body->append(part);
        QNetworkReply *reply = manager.post(QNetworkRequest(url), body);
        body->setParent(reply);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const bool ok = reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        if (!ok)
            return false;
    }
    return true;
}

/** One size in this process: prints "tasks bytes queue-ms plain-ms queue-peak-kB plain-peak-kB". */
int measure(int tasks, const QString &photo, const QString &video, int argc, char **argv)
{
    pid_t server = 0;
    const int port = serveInChild(serveConnection, &server);

    QTemporaryDir home;
    useProgramHome(home, port);

    QGuiApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TelvarionOfflineDaySendBench"));
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    int status = 1;
    {
        CompositionRoot root;
        BENCH_REQUIRE_WRITTEN(root.settingsStore()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u"))));
        root.settingsStore()->session()->renew();
        Files files{photo, video, home.filePath(QStringLiteral("files"))};
        QDir().mkpath(files.folder);

        // The first send makes the network machinery and prepares the statements: a running program pays for
        // them once, whatever the size of its queue.
        storeTask(root, warmUpExecution, files, false, 1);
        if (!sendQueue(root)) {
            QTextStream(stderr) << "the warm-up task was not sent\n";
            kill(server, SIGKILL);
            return 1;
        }

        QStringList attached;
        for (int index = 0; index < tasks; ++index)
            attached << storeTask(root, firstExecution + index, files, index < tasksWithVideo, photosPerTask);
        qint64 bytes = 0;
        for (const QString &path : qAsConst(attached))
            bytes += QFileInfo(path).size();
        // The plain road reads copies of the same files: the queue may remove what it sent.
        QStringList plain;
        for (int index = 0; index < attached.size(); ++index)
            plain << linkTo(attached.at(index), attached.at(index) + QStringLiteral(".plain"));

        resetPeak();
        const qint64 queueBase = statusKilobytes("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        const bool queueSent = sendQueue(root);
        const qint64 queueMs = timer.elapsed();
        const qint64 queuePeak = statusKilobytes("VmHWM:") - queueBase;

        resetPeak();
        const qint64 plainBase = statusKilobytes("VmRSS:");
        timer.restart();
        const bool plainSent = sendPlain(plain, port);
        const qint64 plainMs = timer.elapsed();
        const qint64 plainPeak = statusKilobytes("VmHWM:") - plainBase;

        if (!queueSent || !plainSent) {
            QTextStream(stderr) << (queueSent ? "the plain upload failed\n" : "the queue left work unsent\n");
        } else {
            // The program's log may share the stream: the figures have a line of their own, marked.
            QTextStream(stdout) << "\nfigures " << tasks << ' ' << bytes << ' ' << queueMs << ' ' << plainMs << ' ' << queuePeak
                                << ' ' << plainPeak << '\n';
            status = 0;
        }
    }
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && qstrcmp(argv[1], "--measure") == 0)
        return measure(QByteArray(argv[2]).toInt(), QFile::decodeName(argv[3]), QFile::decodeName(argv[4]), argc,
                       argv);

    QCoreApplication application(argc, argv);
    QTemporaryDir sources;
    const QString photo = writeFile(sources.filePath(QStringLiteral("photo.jpg")), photoBytes);
    const QString video = writeFile(sources.filePath(QStringLiteral("video.mp4")), videoBytes);
    QList<int> sizes = {10, 40, 160};
    if (argc > 1) {
        sizes.clear();
        for (int index = 1; index < argc; ++index)
            sizes << QByteArray(argv[index]).toInt();
    }

    QTextStream out(stdout);
    out << "each task: an answer and " << photosPerTask << " photos of " << photoBytes / 1024 << " kB; "
        << tasksWithVideo << " tasks also a video of " << videoBytes / (1024 * 1024) << " MB\n"
        << "peak = the highest resident size during the road over the resident size just before it\n"
           "tasks\tMB sent\tqueue ms\tplain ms\tqueue peak kB\tplain peak kB\tratio (queue ms / plain ms)\n";
    out.flush();
    for (const int tasks : qAsConst(sizes)) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--measure"), QString::number(tasks), photo, video});
        run.waitForFinished(-1);
        QList<QByteArray> fields;
        for (const QByteArray &line : run.readAllStandardOutput().split('\n')) {
            if (line.startsWith("figures "))
                fields = line.mid(8).trimmed().split(' ');
        }
        if (run.exitCode() != 0 || fields.size() != 6) {
            out << tasks << ": the measuring run failed\n";
            out.flush();
            continue;
        }
        const double queueMs = fields.at(2).toDouble();
        const double plainMs = fields.at(3).toDouble();
        out << tasks << '\t' << fields.at(1).toLongLong() / (1024 * 1024) << '\t' << queueMs << '\t' << plainMs << '\t'
            << fields.at(4).toLongLong() << '\t' << fields.at(5).toLongLong() << '\t'
            << QString::number(queueMs / plainMs, 'f', 2) << '\n';
        out.flush();
    }
    return 0;
}
