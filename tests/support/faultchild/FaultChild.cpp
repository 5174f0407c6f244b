// The program the crash tests kill: it opens the database in a given folder as the application does
// and saves answers through the storage facade, one line on standard output for each save it starts
// and each it has committed. It also sends an execution from the execution screen, or runs the sending
// queue, against a server at a given port on 127.0.0.1.

#include "RequireWritten.h"
#include "FaultExecution.h"
#include "ProgramEndChild.h"
#include "NetworkTestSupport.h"
#include "../../storage/ExecutionFixture.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "business/task_progress/progress/TrackRecordingState.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/track/TrackManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "model/account/AgentDataHeader.h"
#include "storage/repositories/TaskRepository.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include "device/position/GeoManager.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "engine/answers/text/IntAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/MigrationManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/PositionRepository.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStringList>

#include <cstdio>

using namespace FaultExecution;

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QElapsedTimer &sinceStart()
{
    static QElapsedTimer timer;
    return timer;
}

/**
 * Reports each migration as a step, from the migration manager's own lines around it:
 * "step <version> start|done <microseconds since opening>".
 */
void reportSteps(QtMsgType, const QMessageLogContext &, const QString &message)
{
    static const QRegularExpression line(QStringLiteral("^Up to migration (\\d+) (start|done)"));
    const QRegularExpressionMatch match = line.match(message);
    if (match.hasMatch())
        say(QStringLiteral("step %1 %2 %3")
                .arg(match.captured(1), match.captured(2))
                .arg(sinceStart().nsecsElapsed() / 1000));
}

void save(LocalStorage &storage, ComponentAttachmentRepository &attachments, const Save &step)
{
    const ComponentIdItem key = keyOf(step.componentIndex);
    QSharedPointer<Answer> answer;
    switch (kindOf(step.componentIndex)) {
    case Kind::Text:
        answer.reset(new StringAnswer(textOf(step.value), ValidationItem()));
        break;
    case Kind::Number:
        answer.reset(new IntAnswer(step.value, boost::none));
        break;
    case Kind::Polygon: {
        QList<AnsweredGeoPointItem> points;
        for (int point = 0; point < polygonPoints; ++point)
            points.append(AnsweredGeoPointItem(0, key, step.value, point, point, step.value, step.value));
        answer.reset(new PolygonAnswer(points));
        answer->geoData.timeline = step.value;
        break;
    }
    case Kind::Photo:
    case Kind::Video:
    case Kind::Audio:
    case Kind::Document: {
        // The roads files take from their components: each file's row and its place in the answer.
        const QString path = filePrefixOf(kindOf(step.componentIndex)) + QString::number(step.value);
        QList<AttachmentItem> attached;
        switch (kindOf(step.componentIndex)) {
        case Kind::Photo: attached = attachments.addPhotoToAnswer(key, path, {}, QDateTime(), -1); break;
        case Kind::Video: attached = attachments.addVideoToAnswer(key, path); break;
        case Kind::Audio: attached = attachments.addAudioToAnswer(key, path); break;
        default: attached = attachments.addDocumentToAnswer(key, path, QString()); break;
        }
        if (attached.isEmpty())
            say(QStringLiteral("failed %1").arg(step.value));
        return;
    }
    case Kind::Track: {
        QList<QList<double>> coordinates;
        for (int point = 0; point < trackPointsPerSave; ++point)
            coordinates.append({double(step.value), double(point), 5.0});
        if (!storage.saveAnsweredTrackPoints(key, coordinates, float(step.value)))
            say(QStringLiteral("failed %1").arg(step.value));
        return;
    }
    }
    if (!storage.saveAnswer(key, answer))
        say(QStringLiteral("failed %1").arg(step.value));
}

/**
 * A folder for the child's settings inside the data folder it was given, which the test removes: the tests kill
 * the child, and a folder of its own in the system's temporary folder would stay behind at every kill.
 */
QString settingsFolderTemplate()
{
    return QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("settings-XXXXXX"));
}

/** No position source: photos are stamped with an unknown position, as on a phone without a fix. */
GeoManagerOptions withoutPositionSource(const QString &cellFolder)
{
    GeoManagerOptions options;
    options.sourceFactory = [](QObject *) -> QGeoPositionInfoSource * { return nullptr; };
    options.cellDataDir = cellFolder;
    return options;
}

/**
 * "send": own task 5 with an answer and a photo, opened on the execution screen and sent from it; the
 * process runs until it is killed. "queue": one run of the sending queue, then the process ends.
 * Lines: "sending" when Send is pressed, "message <text>" for every text the page shows, "queue done".
 */
int sendOrQueue(QCoreApplication &application, LocalStorage &storage, DatabaseManager &database, const QString &mode,
                int port)
{
    QTemporaryDir settingsFolder(settingsFolderTemplate());
    QFile deployment(settingsFolder.filePath(QStringLiteral("deployment.ini")));
    if (!deployment.open(QIODevice::WriteOnly))
        return 2;
    deployment.write(backendSection(port, "false"));
    deployment.close();
    SettingsStore settings(settingsFolder.filePath(QStringLiteral("user.ini")), deployment.fileName());
    REQUIRE_WRITTEN(settings.setAuthHeaders(AgentDataHeader(QStringLiteral("c"), QStringLiteral("first"), QStringLiteral("u1"))));
    JsonNetworkManager manager;
    MultiPartNetworkManager uploads;
    AuthRequestInterceptor auth(&settings);
    HeadersInterceptor headers(&settings);
    const std::initializer_list<InterceptingNetworkManager *> transports{&manager, &uploads};
    for (InterceptingNetworkManager *transport : transports) {
        transport->addInterceptor(&auth);
        transport->addInterceptor(&headers);
    }
    RestApi api(&manager, &uploads, &settings);
    ApiRepository repository(&api);

    GeoManager geoManager(&settings, nullptr, withoutPositionSource(settingsFolder.path()));
    PositionRepository positions(&geoManager);
    FilePathsRepository paths;
    ComponentAttachmentRepository attachments(&repository, &storage, &paths, &positions);
    TaskRepository tasks(&database);
    TrackManager trackManager;
    TaskStateManager stateManager(&tasks, nullptr, &storage, &trackManager);
    TaskProgress progress(&storage, &stateManager);
    stateManager.setProgress(&progress);
    ExecutionContext context;
    ExecutionContextInteractor contextInteractor(&context);
    TrackRecordingState recording(&storage, &settings);
    TaskProgressInteractor interactor(&stateManager, &storage, &settings, &paths, &recording, &repository, &progress,
                                      &attachments, &tasks, &context, &trackManager, nullptr);
    CDBNetworkManager networkManager;
    NetworkStateInteractor networkState(&repository, &networkManager);
    InfoConnectionsModel info;
    GlobalRouter router;
    TaskProgressViewModel model(&networkState, &interactor, &stateManager, &contextInteractor, nullptr, &info,
                                &router);
    QObject::connect(&info, &InfoConnectionsModel::showMessage,
                     [](const QString &message) { say(QStringLiteral("message ") + message); });
    // Bounded, so that a child the test fails to kill still ends.
    QTimer::singleShot(60000, &application, &QCoreApplication::quit);

    if (mode == QLatin1String("queue")) {
        QObject::connect(&model, &TaskProgressViewModel::hideBackgroundSendNotify, &application, [&application] {
            say(QStringLiteral("queue done"));
            application.quit();
        });
        emit model.restartBackgroundSending();
        return application.exec();
    }

    constexpr int executionId = 5;
    ReserveData content = ExecutionFixture::twoChains(executionId);
    content.components.append(ExecutionFixture::component(16, ComponentType::Photo, 1, 101, 6, executionId));
    if (!storage.saveReserveData(content))
        return 2;
    TaskItem task;
    task.executionId = executionId;
    task.taskSource = QStringLiteral("OUR_TASKS");
    task.type = QStringLiteral("my");
    if (!tasks.saveTask(task))
        return 2;
    stateManager.addTask(executionId, 0);
    model.loadDataAndBuildChains(executionId, QStringLiteral("my"));
    if (!storage.saveAnswer(ComponentIdItem(11, 1, 0, 101, executionId),
                            QSharedPointer<StringAnswer>::create(QStringLiteral("sent once"), ValidationItem())))
        return 2;
    const ComponentIdItem photoKey(16, 1, 0, 101, executionId);
    const QString photo = interactor.newPhotoFilePath(photoKey);
    QDir().mkpath(QFileInfo(photo).absolutePath());
    QFile file(photo);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write("a photo");
    file.close();
    if (interactor.addAttachment(photoKey, interactor.addPhotoAttachment(photoKey, photo, {}, QDateTime::currentDateTime()))
            .isEmpty())
        return 2;
    say(QStringLiteral("sending"));
    QMetaObject::invokeMethod(&model, "sendAnswers");
    return application.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: fault-child open|prepare|save|send|queue|end <data folder> "
                   "[components seed start | port | phase]\n",
                   stderr);
        return 2;
    }
    // The data folder decides where the database lives, as it does for the application.
    qputenv("XDG_DATA_HOME", argv[2]);
    if (qstrcmp(argv[1], "end") == 0)
        return runProgramEnd(argc, argv);
    QCoreApplication application(argc, argv);
    application.setOrganizationName(QStringLiteral("team.brisamontech"));
    application.setApplicationName(QStringLiteral("Telvarion"));
    const QStringList arguments = application.arguments();
    const QString mode = arguments.at(1);

    qInstallMessageHandler(reportSteps);
    sinceStart().start();
    say(QStringLiteral("opening"));
    DatabaseManager database;
    say(QStringLiteral("opened %1").arg(MigrationManager::currentVersion()));
    if (mode == QLatin1String("open"))
        return 0;

    StateDataRepository states(&database);
    LocalStorage storage(&database, &states);
    if (mode == QLatin1String("send") || mode == QLatin1String("queue"))
        return sendOrQueue(application, storage, database, mode, arguments.value(3).toInt());
    const int components = arguments.value(3).toInt();
    if (mode == QLatin1String("prepare")) {
        if (!storage.saveReserveData(content(components))
            || !storage.saveAnsweredChain({answeredChain()}, {answeredQuestion()}, answeredRows(components)))
            return 2;
        say(QStringLiteral("prepared"));
        return 0;
    }
    if (mode != QLatin1String("save") || components <= 0)
        return 2;
    const std::uint32_t seed = arguments.value(4).toUInt();
    const int start = arguments.value(5).toInt();
    QTemporaryDir settingsFolder(settingsFolderTemplate());
    SettingsStore settings(settingsFolder.filePath(QStringLiteral("user.ini")),
                           settingsFolder.filePath(QStringLiteral("deployment.ini")));
    GeoManager geoManager(&settings, nullptr, withoutPositionSource(settingsFolder.path()));
    PositionRepository positions(&geoManager);
    FilePathsRepository paths;
    ComponentAttachmentRepository attachments(nullptr, &storage, &paths, &positions);
    say(QStringLiteral("ready"));
    // Bounded, so that a child the test fails to kill still ends.
    for (int iteration = start; iteration < start + 100000; ++iteration) {
        say(QStringLiteral("saving %1").arg(iteration));
        save(storage, attachments, saveAt(seed, iteration, components));
        say(QStringLiteral("committed %1").arg(iteration));
    }
    return 0;
}
