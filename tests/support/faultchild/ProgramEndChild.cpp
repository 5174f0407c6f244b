// The program the end-of-run tests signal and kill. It builds the composition root as the program does, on
// the data folder it is given, takes the termination signals over as the program does, and leaves work under
// way on execution 7 before it runs the event loop. Phases:
//   typed   text 11 saved, text 12 and decimal 13 typed and not saved, a recording under way on audio 15;
//           "ready"; the loop runs until a signal
//   track   route 14 started and one fix stored; "ready"; the loop runs until a signal or a kill
//   resume  a start and nothing opened; one fix delivered; "points <n>" for route 14; then it ends
//   read    a start; once the recordings the last run left are attached or told: "answer <component id> <text>"
//           for 11, 12 and 13, "recordings 15 <n>" with the number of usable files attached to 15, and
//           "told <text>" for each message the pages were given; then it ends
//   signedin  inspector 3 signed in, stored as an accepted sign-in stores it; "settings <folder>" and
//           "signin <file>" name where the settings and the sign-in values lie; then it ends
//   signout a start as the main view makes it (the sign-in page skipped when someone is signed in): "start <page>";
//           "ready"; once a line comes on its input the inspector signs out on the profile page: "after <page>" and
//           "told <text>" for each message the pages were given; then it ends
//   start   a start as the main view makes it: "start <page>"; then it ends
// Every phase says "quit" when its event loop came back. A new kind of work under way is one more phase
// here that sets it up before "ready", and one more row in the test that names the phase.
//
// After the phase, recorder options may follow: "close=<ms>" closes a stopped recording's file that long after
// the stop (the phone's recorder and the measuring take their time; at once by default), and "live" writes the
// file as the recording goes, as a recorder that a kill leaves a readable file behind. The recorder says
// "stopping" when it is stopped and what it recorded is written.

#include "ProgramEndChild.h"

#include "FakeAudioRecorder.h"
#include "MediaFiles.h"
#include "TestPositionSource.h"
#include "../../storage/ExecutionFixture.h"

#include "app/CompositionRoot.h"
#include "app/TerminationSignals.h"
#include "model/account/AgentData.h"
#include "model/account/AgentDataHeader.h"
#include "viewmodels/lists/account/CurrentUserModel.h"
#include "viewmodels/lists/account/LoginViewModel.h"
#include "viewmodels/components/BaseEditComponentViewModel.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int executionId = 7;

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

struct RecorderOptions
{
    int closeMs = 0;
    bool live = false;
};

/**
 * The stand-in for the microphone: it starts as the platform's recorder does and, stopped, writes what it
 * recorded and closes the file once the loop turns again, or the given time later.
 */
class ClosingRecorder : public FakeAudioRecorder
{
public:
    explicit ClosingRecorder(const RecorderOptions &options)
        : m_options(options)
    {
        codecs = QStringList{QStringLiteral("audio/pcm")};
        containers = QStringList{QStringLiteral("wav")};
    }

    void record() override
    {
        FakeAudioRecorder::record();
        QTimer::singleShot(0, this, [this] {
            if (m_options.live)
                MediaFiles::writeWav(location.toLocalFile(), 1500);
            moveTo(QMediaRecorder::RecordingStatus);
            emit durationChanged(1500);
        });
    }

    void stop() override
    {
        FakeAudioRecorder::stop();
        // What was recorded is in the file by the stop, as with the platform's recorder; closing it takes longer.
        const bool written = MediaFiles::writeWav(location.toLocalFile(), 1500);
        say(QStringLiteral("stopping"));
        QTimer::singleShot(m_options.closeMs, this, [this, written] {
            if (written)
                moveTo(QMediaRecorder::LoadedStatus);
            else
                emit error(QMediaRecorder::ResourceError);
        });
    }

private:
    RecorderOptions m_options;
};

ComponentIdItem keyOf(int componentId)
{
    return ComponentIdItem(componentId, 1, 0, 101, executionId);
}

/** Runs the event loop until the condition holds; false when it did not within the bound. */
bool spinUntil(const std::function<bool()> &condition)
{
    QElapsedTimer bound;
    bound.start();
    while (!condition()) {
        if (bound.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

/** Stores execution 7 as an own task and opens its first question as the execution screen does. */
bool openExecution(CompositionRoot &root)
{
    using namespace ExecutionFixture;
    ReserveData content = twoChains(executionId);
    content.components = {component(11, ComponentType::InputString, 1, 101, 1, executionId),
                          component(12, ComponentType::InputString, 1, 101, 2, executionId),
                          component(13, ComponentType::InputFloat, 1, 101, 3, executionId),
                          component(14, ComponentType::WriteTrack, 1, 101, 4, executionId),
                          component(15, ComponentType::Audio, 1, 101, 5, executionId),
                          component(21, ComponentType::InputString, 2, 201, 1, executionId)};
    if (!root.localStorage()->saveReserveData(content))
        return false;
    TaskItem task;
    task.executionId = executionId;
    task.taskSource = QStringLiteral("OUR_TASKS");
    task.type = QStringLiteral("my");
    if (!root.taskRepository()->saveTask(task))
        return false;
    root.taskStateManager()->addTask(executionId, 0);
    TaskProgressViewModel *screen = root.models()->taskProgressViewModel();
    screen->loadDataAndBuildChains(executionId, QStringLiteral("my"));
    screen->setActiveQuestion(0, 0);
    root.models()->componentsViewModel()->reloadAll();
    return true;
}

BaseComponentViewModel *shown(CompositionRoot &root, int componentId)
{
    ComponentsViewModel *components = root.models()->componentsViewModel();
    for (int i = 0; i < components->componentModelsCount(); ++i) {
        BaseComponentViewModel *viewModel = components->getComponentModel(i);
        if (viewModel->componentItem().key.componentId == componentId)
            return viewModel;
    }
    return nullptr;
}

/** Types the text as the page does; with `save`, the page's save follows. */
bool type(CompositionRoot &root, int componentId, const QString &text, bool save)
{
    BaseComponentViewModel *viewModel = shown(root, componentId);
    if (!viewModel)
        return false;
    bool valid = false;
    if (!QMetaObject::invokeMethod(viewModel, "validate", Q_RETURN_ARG(bool, valid), Q_ARG(QString, text)) || !valid)
        return false;
    if (save)
        viewModel->save();
    return true;
}

/** Starts a recording on the component as the page does; true once it records. */
bool startRecording(CompositionRoot &root, int componentId)
{
    BaseComponentViewModel *viewModel = shown(root, componentId);
    if (!viewModel || !QMetaObject::invokeMethod(viewModel, "startRecordingAudio"))
        return false;
    // The page's status leaves the device's start once the recorder records, or failed to.
    const QPointer<BaseComponentViewModel> page(viewModel);
    const QString starting = page->property("recordingAudioTrackStatus").toString();
    return spinUntil([page, starting] {
               return !page || page->property("recordingAudioTrackStatus").toString() != starting;
           })
        && page && page->property("isRecording").toBool() && page->showErrorLiveData().isEmpty();
}

/** The attached files of the component that exist and hold something. */
int usableRecordings(CompositionRoot &root, int componentId)
{
    int usable = 0;
    for (const AttachmentItem &row : root.localStorage()->getFileAttachments(executionId)) {
        if (row.componentId == componentId && QFileInfo(row.fileUrl).size() > 0)
            ++usable;
    }
    return usable;
}

int storedPoints(CompositionRoot &root)
{
    return root.localStorage()->getAnsweredTrackPoints(keyOf(14)).size();
}

/** Starts positioning as the program does after its first frame, then feeds one fix; the source is made then. */
bool deliverFix(CompositionRoot &root, const QPointer<TestPositionSource> &source, double latitude, int pointsBefore)
{
    root.geoManager()->startGps();
    if (!source)
        return false;
    source->deliver(TestPositionSource::fix(latitude, 37.61));
    return spinUntil([&root, pointsBefore] { return storedPoints(root) > pointsBefore; });
}

} // namespace

int runProgramEnd(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    application.setOrganizationName(QStringLiteral("team.brisamontech"));
    application.setApplicationName(QStringLiteral("Telvarion"));
    const QString phase = application.arguments().value(3);
    RecorderOptions recorder;
    for (const QString &option : application.arguments().mid(4)) {
        if (option.startsWith(QLatin1String("close=")))
            recorder.closeMs = option.mid(6).toInt();
        else if (option == QLatin1String("live"))
            recorder.live = true;
    }

    TerminationSignals endOnSignals;
    QPointer<TestPositionSource> source;
    CompositionRoot root({}, [&source](QObject *parent) { return source = new TestPositionSource(parent); },
                         [recorder] {
                             return std::unique_ptr<IAudioRecorder>(std::make_unique<ClosingRecorder>(recorder));
                         });
    QStringList told;
    QObject::connect(root.models()->infoConnectionsModel(), &InfoConnectionsModel::showMessage, &application,
                     [&told](const QString &message) { told << message; });

    if (phase == QLatin1String("typed")) {
        if (!openExecution(root) || !type(root, 11, QStringLiteral("сохранено"), true)
            || !type(root, 12, QStringLiteral("набрано"), false) || !type(root, 13, QStringLiteral("2,5"), false)
            || !startRecording(root, 15))
            return 2;
    } else if (phase == QLatin1String("track")) {
        if (!openExecution(root))
            return 2;
        BaseComponentViewModel *route = shown(root, 14);
        if (!route || !QMetaObject::invokeMethod(route, "onReplyTrack") || !deliverFix(root, source, 55.75, 0))
            return 2;
    } else if (phase == QLatin1String("resume")) {
        const int before = storedPoints(root);
        // Bounded: a route that records nothing is what the test looks for.
        deliverFix(root, source, 55.76, before);
        say(QStringLiteral("points %1").arg(storedPoints(root)));
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    } else if (phase == QLatin1String("signedin")) {
        SettingsStore *settings = root.settingsStore();
        const AgentData agent(QStringLiteral("first@example.org"), 3, QStringLiteral("u3"), QStringLiteral("Анна"),
                              QStringLiteral("Первая"), QString(), {}, false, QStringLiteral("inspector"), 0);
        if (!settings->setAgent(agent)
            || !settings->setAuthHeaders(
                AgentDataHeader(QStringLiteral("client-a"), QStringLiteral("TOKEN-OF-A"), QStringLiteral("u3"))))
            return 2;
        say(QStringLiteral("settings ") + QFileInfo(settings->userFilePath()).absolutePath());
        say(QStringLiteral("signin ") + settings->signInFilePath());
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    } else if (phase == QLatin1String("signout") || phase == QLatin1String("start")) {
        QString page;
        QObject::connect(root.globalRouter(), &GlobalRouter::push, &application,
                         [&page](const QString &screen) { page = screen; });
        root.models()->loginViewModel()->trySkipLogin();
        say(QStringLiteral("start ") + page);
        if (phase == QLatin1String("signout")) {
            say(QStringLiteral("ready"));
            char line[16];
            // The test makes the storage refuse writes meanwhile; a test gone closes the input.
            if (!std::fgets(line, sizeof line, stdin))
                return 2;
            root.models()->currentUserModel()->logout();
            say(QStringLiteral("after ") + page);
            for (const QString &message : qAsConst(told))
                say(QStringLiteral("told ") + message);
        }
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    } else if (phase == QLatin1String("read")) {
        // What the last run left unattached is attached, or told, once the loop runs.
        AudioRecordingInteractor *audio = root.audioRecordingInteractor();
        if (!spinUntil([audio] { return audio->keptRecordings().isEmpty(); }))
            return 2;
        for (int componentId : {11, 12, 13}) {
            const boost::optional<ComponentItem> item = root.taskProgressInteractor()->getComponentItem(keyOf(componentId));
            say(QStringLiteral("answer %1 %2")
                    .arg(componentId)
                    .arg(item && item->answer ? item->answer->stringAnswer() : QString()));
        }
        say(QStringLiteral("recordings 15 %1").arg(usableRecordings(root, 15)));
        for (const QString &message : qAsConst(told))
            say(QStringLiteral("told ") + message);
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    } else {
        return 2;
    }
    if (phase == QLatin1String("typed") || phase == QLatin1String("track"))
        say(QStringLiteral("ready"));
    // Bounded, so that a child the test fails to signal still ends.
    QTimer::singleShot(120000, &application, &QCoreApplication::quit);
    const int result = application.exec();
    say(QStringLiteral("quit"));
    return result;
}
