#pragma once

#include "RequireWritten.h"
#include "FakeConnman.h"
#include "RequireWritten.h"
#include "ListsFixture.h"
#include "LoopbackVksApi.h"
#include "TemporaryDataFolder.h"
#include "../interactors/TaskProgressFixture.h"

#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/StartScreenProvider.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "interactors/DailyTrackInteractor.h"
#include "interactors/LoginInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "interactors/notifications/NotificationsInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "interactors/support/SupportInteractor.h"
#include "network/DownloadFilesRepository.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/repositories/NotificationRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/repositories/SupportRepository.h"
#include "viewmodels/conference/VKSModel.h"
#include "viewmodels/lists/NotificationsFilterModel.h"
#include "viewmodels/lists/NotificationsModel.h"
#include "viewmodels/lists/SupportIssueViewModel.h"
#include "viewmodels/lists/SupportListModel.h"
#include "viewmodels/lists/TaskByMarkerFiltersModel.h"
#include "viewmodels/lists/TaskListByMarkerModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TasksFilterModel.h"
#include "viewmodels/lists/account/CurrentUserModel.h"
#include "viewmodels/lists/account/DailyTrackModel.h"
#include "viewmodels/lists/account/LatestVersionInfoViewModel.h"
#include "viewmodels/lists/account/LoginViewModel.h"
#include "viewmodels/lists/account/SelfieViewModel.h"
#include "viewmodels/progress/InjunctionModel.h"
#include "viewmodels/progress/InjunctionsListModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/progress/ViolationModel.h"
#include "viewmodels/tasks/SystemModel.h"

const QString signInPath = QStringLiteral("/api/v1/auth/sign_in");
const QString profilePath = QStringLiteral("/api/v1/actor/profile");
const QString schemaPath = QStringLiteral("/api/v1/actor/profile/schema");
const QString selfieUploadPath = QStringLiteral("/api/v1/authorization_track");
const QString dailyTrackPath = QStringLiteral("/api/v1/daily_track");

/** The agent a sign-in reply carries. */
inline QByteArray agentJson(int id, const QString &accountType)
{
    return QStringLiteral(R"({"id":%1,"email":"user%1@example.org","first_name":"Иван","last_name":"Петров",)"
                          R"("account_type":"%2","screens":[]})")
        .arg(id)
        .arg(accountType)
        .toUtf8();
}

/**
 * The account view models as the view-model set wires them, over the list fixture: the real sign-in,
 * profile, daily-track and progress use cases on the local server and the migrated database, the
 * conference session on the loopback library, and the router watched. The satellite watch of the
 * daily track runs on a short interval and a clock the test moves.
 */
struct AccountFixture : ListsFixture
{
    static constexpr int checkIntervalMs = 60;

    StateDataRepository states;
    LocalStorage storage;
    FilePathsRepository paths;
    StartScreenProvider startScreen;
    LoginInteractor loginInteractor;
    ProfileRepository profiles;
    DownloadFilesRepository downloads;
    ProfileInteractor profileInteractor;
    DailyTrackRepository trackPoints;
    DailyTrackInteractor dailyTrackInteractor;
    TaskProgressInteractor progressInteractor;
    std::unique_ptr<VKSInteractor> conference;
    /** The loopback library of the conference's last start; null before one. */
    LoopbackVksApi *conferenceApi = nullptr;
    GlobalRouter router;
    SystemModel systemModel;
    ExecutionContext executionContext;
    ExecutionContextInteractor executionContextInteractor{&executionContext};
    TaskProgressViewModel progressViewModel;
    TaskListModel taskListModel;
    TasksFilterModel tasksFilterModel;
    TaskListByMarkerModel taskListByMarkerModel;
    TaskByMarkerFiltersModel taskByMarkerFiltersModel;
    NotificationRepository notificationStore;
    NotificationsInteractor notificationsInteractor;
    NotificationsModel notificationsModel;
    NotificationsFilterModel notificationsFilterModel{&notificationsModel, &filtersInteractor};
    LatestVersionInfoViewModel versionInfo{nullptr, nullptr, &info};
    qint64 clockMs = 0;
    std::unique_ptr<DailyTrackModel> dailyTrackModel;
    InjunctionsListInteractor injunctionsInteractor;
    SimpleGeoTrackModel videoTrack{std::nullopt, std::nullopt, nullptr, nullptr, &info, &router};
    ViolationModel violationModel;
    InjunctionModel injunctionModel;
    InjunctionsListModel injunctionsListModel;
    SupportRepository supportStore;
    SupportInteractor supportInteractor;
    SupportListModel supportListModel{&supportInteractor, &router, &info};
    SupportIssueViewModel supportIssueModel{&supportInteractor, &router, &info};
    std::unique_ptr<LoginViewModel> loginModel;
    std::unique_ptr<SelfieViewModel> selfieModel;
    std::unique_ptr<CurrentUserModel> currentUser;
    std::unique_ptr<VKSModel> conferencePage;
    QStringList pages;
    /** The messages shown, as "info: text" or "error: text", and the busy levels as "busy" and "idle". */
    QStringList shown;

    explicit AccountFixture(DatabaseManager *database)
        : ListsFixture(database)
        , states(database)
        , storage(database, &states)
        , paths(settings())
        , loginInteractor(client.repository.get(), settings(), &storage, &paths, &startScreen, positions.get())
        , profiles(database)
        , profileInteractor(client.repository.get(), settings(), &profiles, &downloads, &paths, &startScreen,
                            &networkState)
        , trackPoints(database)
        , dailyTrackInteractor(client.repository.get(), settings(), &trackPoints, positions.get(), &networkState)
        , progressInteractor(&taskStates, &storage, settings(), &paths, nullptr, client.repository.get(), nullptr,
                             nullptr, &tasks, nullptr, nullptr, nullptr)
        , systemModel(&networkState, nullptr, &info, &downloads, settings(), &paths, positions.get())
        , progressViewModel(&networkState, &progressInteractor, &taskStates, &executionContextInteractor, &systemModel,
                            &info, &router)
        , taskListModel(&taskLists, &info, &networkState, &taskStateModel, positions.get(), progress.get(),
                        executed.get())
        , tasksFilterModel(&taskListModel, progress.get(), &filtersInteractor, positions.get())
        , taskListByMarkerModel(&taskLists, &info, &networkState, &taskStateModel, positions.get())
        , taskByMarkerFiltersModel(&taskListByMarkerModel, &tasksFilterModel, progress.get(), &filtersInteractor,
                                   positions.get(), nullptr)
        , notificationStore(database)
        , notificationsInteractor(client.repository.get(), &notificationStore, settings())
        , notificationsModel(&info, &notificationsInteractor, &networkState)
        , injunctionsInteractor(client.repository.get(), &paths)
        , violationModel(&info, &networkState, &router, &injunctionsInteractor, &videoTrack)
        , injunctionModel(&info, &networkState, &router, &injunctionsInteractor, &violationModel)
        , injunctionsListModel(&info, &networkState, &router, &injunctionsInteractor, &injunctionModel, settings())
        , supportInteractor(&supportStore, &paths, settings(), client.repository.get())
    {
        downloads.setSession(settings()->session());
        VksSessionOptions options;
        options.apiFactory = [this] {
            auto made = std::make_shared<LoopbackVksApi>();
            conferenceApi = made.get();
            return made;
        };
        conference = std::make_unique<VKSInteractor>(nullptr, settings(), positions.get(), &storage, &networkState,
                                                     VksTaskProgressHooks(), client.repository.get(), options);
        QObject::connect(&info, &InfoConnectionsModel::showMessage,
                         [this](const QString &text, InfoConnectionsModel::MessageType type) {
                             shown << QStringList{"info", "warning", "error", "red"}.value(type) + ": " + text;
                         });
        QObject::connect(&info, &InfoConnectionsModel::showBusyIndicator, [this] { shown << "busy"; });
        QObject::connect(&info, &InfoConnectionsModel::hideBusyIndicator, [this] { shown << "idle"; });
        QObject::connect(&router, &GlobalRouter::clear, [this] { pages << "clear"; });
        QObject::connect(&router, &GlobalRouter::push, [this](const QString &page) { pages << "push " + page; });
        QObject::connect(&router, &GlobalRouter::pop, [this](const QString &page) { pages << "pop " + page; });
    }

    /** Builds the view models; what the test stored before is what they find at start. */
    void build()
    {
        DailyTrackTiming timing;
        timing.checkIntervalMs = checkIntervalMs;
        timing.elapsedClock = [this] { return clockMs; };
        dailyTrackModel = std::make_unique<DailyTrackModel>(&info, positions.get(), &dailyTrackInteractor, &router,
                                                            nullptr, timing);
        loginModel = std::make_unique<LoginViewModel>(
            &loginInteractor, &networkState, &profileInteractor, &progressInteractor, conference.get(), &router,
            &info, &systemModel, &taskListModel, &versionInfo, &filtersInteractor, &notificationsModel,
            dailyTrackModel.get());
        selfieModel = std::make_unique<SelfieViewModel>(&loginInteractor, &router, &info, loginModel.get());
        currentUser = std::make_unique<CurrentUserModel>(&info, &progressViewModel, &networkState, &profileInteractor, &router,
                                                         positions.get(), &dailyTrackInteractor);
        conferencePage = std::make_unique<VKSModel>(&taskLists, conference.get(), &info, &progressViewModel, settings(),
                                                    &router);
        currentUser->setConference(conferencePage.get());
        // As the view-model set wires them; this fixture shows no check list, so no recordings of one.
        currentUser->setSignInEnd(nullptr, &systemModel, &progressInteractor);
        loginModel->setSignInEnd(currentUser.get());
        // The pages this fixture holds forget the previous inspector as the program's model set makes them.
        const auto forget = [this] {
            notificationsModel.clearForAnotherUser();
            taskListModel.forgetSignedInData();
        };
        QObject::connect(settings()->session(), &SignInSession::renewed, loginModel.get(), forget);
        QObject::connect(loginModel.get(), &LoginViewModel::previousUserDataRemoved, loginModel.get(), forget);
    }

    /** A stored sign-in, as an earlier run left it. */
    void storeSignIn(int id, const QString &accountType)
    {
        AgentData agent;
        agent.id = id;
        agent.accountType = accountType;
        agent.lastName = QStringLiteral("Сидоров");
        REQUIRE_WRITTEN(settings()->setAgent(agent));
        REQUIRE_WRITTEN(settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("C0"), QStringLiteral("T0"), QStringLiteral("u0"))));
    }

    void replySignIn(int id, const QString &accountType, const QByteArray &token = "T1")
    {
        server().setReply(QStringLiteral("POST"), signInPath, 200, agentJson(id, accountType),
                          {{"access-token", token}, {"client", "C" + token.mid(1)}, {"uid", "u" + token.mid(1)}});
        signingInId = id;
    }

    /** The agent of the last sign-in reply given, 0 before one. */
    int signingInId = 0;

    /** By default the profile of the agent signing in, else of the one stored, else of 7. */
    void replyProfile(const QByteArray &body = QByteArray())
    {
        const boost::optional<AgentData> agent = settings()->agent();
        const int id = signingInId > 0 ? signingInId : agent && agent->id > 0 ? agent->id : 7;
        server().setReply(QStringLiteral("GET"), profilePath, 200,
                          body.isEmpty() ? QStringLiteral(R"({"id":%1,"first_name":"Иван","last_name":"Петров"})")
                                               .arg(id)
                                               .toUtf8()
                                         : body);
        server().setReply(QStringLiteral("GET"), schemaPath, 200, R"({"fields":[]})");
    }

    /** The paths of the requests the server received, in order. */
    QStringList requestPaths() const
    {
        QStringList paths;
        for (const TestHttpServer::Request &request : client.transport.server.requests())
            paths << request.method + QLatin1Char(' ') + request.path;
        return paths;
    }
};

/**
 * One test's surroundings: a data folder of its own, the database in it, and the account fixture,
 * with the connection manager reporting "offline" when asked for.
 */
struct AccountEnvironment
{
    TemporaryDataFolder data;
    DatabaseManager database;
    std::unique_ptr<FakeConnman> connman;
    std::unique_ptr<AccountFixture> fixture;

    explicit AccountEnvironment(bool offline = false)
    {
        if (offline)
            connman = std::make_unique<FakeConnman>(QStringLiteral("offline"));
        fixture = std::make_unique<AccountFixture>(&database);
        // The fixture's network state is asked for without waiting: told before the test starts.
        if (connman)
            connman->settle();
    }
};

/** The base of the account view-model tests: every test function gets fresh surroundings. */
class AccountTestCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<AccountEnvironment> m_environment;
    AccountFixture *f = nullptr;

    void renew(bool offline)
    {
        f = nullptr;
        // The old data folder puts its predecessor back when it goes: it must go first.
        m_environment.reset();
        m_environment = std::make_unique<AccountEnvironment>(offline);
        f = m_environment->fixture.get();
    }

    /** A fresh environment whose data folder lies on the given folder (a small disk's); whether it does. */
    bool renewIn(const QString &folder)
    {
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", folder.toUtf8());
        renew(false);
        qputenv("TMPDIR", previous);
        return m_environment->data.dataPath().startsWith(folder);
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }
    void init() { renew(false); }
    void cleanup()
    {
        f = nullptr;
        m_environment.reset();
    }
};
