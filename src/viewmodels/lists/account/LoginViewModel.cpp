/*
 * Carries a user from the sign-in page to the first working page, by password, by ESIA or SIER
 * data, or by a session still valid at start. The sign-in roads meet in onLoginSuccess(), which
 * holds for a selfie, sets the previous user's data aside, opens the page and then asks for the
 * profile and its schema one after the other. The replacement of one account's data by another's
 * is driven by the account switch interactor, which calls back the steps set in the constructor.
 * trySkipLogin() first finishes a switch cut short, so it has to run before other pages are opened
 * at start. A list of server addresses is also kept here, in memory.
 */
#include "viewmodels/lists/account/LoginViewModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/pages/PageNames.h"
#include "common/utils/FileUtils.h"
#include "common/utils/GuardedCallback.h"
#include "common/utils/JsonUtils.h"
#include "interactors/AccountSwitchInteractor.h"
#include "interactors/LoginInteractor.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/filters/FiltersInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "viewmodels/lists/NotificationsModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/account/CurrentUserModel.h"
#include "viewmodels/lists/account/DailyTrackModel.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>

namespace {

const QString demoPassword = QStringLiteral("730526");
// Marks older than this may be stale.
constexpr qint64 staleReadyMarkMs = 172800000;

} // namespace

LoginViewModel::LoginViewModel(LoginInteractor *loginInteractor, NetworkStateInteractor *networkStateInteractor,
                               ProfileInteractor *profileInteractor, TaskProgressInteractor *taskProgressInteractor,
                               VKSInteractor *vksInteractor, GlobalRouter *router,
                               InfoConnectionsModel *infoConnectionsModel, SystemModel *systemModel,
                               TaskListModel *taskListModel,
                               LatestVersionInfoViewModel *latestVersionInfoViewModel,
                               FiltersInteractor *filtersInteractor, NotificationsModel *notificationsModel,
                               DailyTrackModel *dailyTrackModel, QObject *parent)
    : QObject(parent)
    , m_loginInteractor(loginInteractor)
    , m_networkStateInteractor(networkStateInteractor)
    , m_profileInteractor(profileInteractor)
    , m_taskProgressInteractor(taskProgressInteractor)
    , m_vksInteractor(vksInteractor)
    , m_router(router)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_systemModel(systemModel)
    , m_taskListModel(taskListModel)
    , m_latestVersionInfoViewModel(latestVersionInfoViewModel)
    , m_filtersInteractor(filtersInteractor)
    , m_notificationsModel(notificationsModel)
    , m_dailyTrackModel(dailyTrackModel)
{
    // The page that replaces this one sets its own steps; until then, a page gone does nothing.
    const QPointer<LoginViewModel> self(this);
    // The steps are handed over, not run: the interactor decides when to call them during a
    // switch. They capture a QPointer because the interactor may hold them longer than this object
    // lives.
    AccountSwitchSteps steps;
    steps.removePrevious = [self] {
        if (self)
            self->removePreviousUserData();
    };
    steps.dropTrackPoints = [self] {
        if (self)
            self->m_dailyTrackModel->dropStoredPoints();
    };
    steps.showSignedIn = [self] {
        if (self)
            self->showSignedInUserData();
    };
    m_loginInteractor->accountSwitchInteractor()->setSteps(steps);
}

LoginViewModel::~LoginViewModel() = default;

QString LoginViewModel::demoLogin()
{
    return QStringLiteral("demo@telvarion.example");
}

void LoginViewModel::loginUser(const QString &email, const QString &password)
{
    m_login = email;
    m_password = password;
    // An empty field is refused before the network is touched. Both values are already stored by
    // then, so a refused attempt still overwrites the previous ones.
    if (m_login.isEmpty() || m_password.isEmpty()) {
        m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось авторизоваться, пустой логин или пароль"));
        return;
    }
    signIn();
}

void LoginViewModel::demoUserActivate()
{
    m_login = demoLogin();
    m_password = demoPassword;
    signIn();
}

void LoginViewModel::signIn()
{
    // Checked before the busy indicator appears, so the early return leaves nothing to hide. Once
    // shown, the indicator is taken down by the selfie branch, a refusal, an error or the end of
    // the profile requests.
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    m_loginInteractor->login(m_login, m_password, guarded(this, &LoginViewModel::onLoginSuccess),
                             guarded(this, &LoginViewModel::onLoginError));
}

void LoginViewModel::loginEsia(const QString &jsonString)
{
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    m_loginInteractor->loginEsia(jsonString, guarded(this, &LoginViewModel::onLoginSuccess),
                                 guarded(this, &LoginViewModel::onLoginError));
}

void LoginViewModel::loginSier(const QString &userInfo, const QString &organizationInfo, const QString &esiaRoles,
                               const QString &esiaUserInfo)
{
    qDebug() << "loginSier";
    const QJsonObject organization = jsonObjectFromString(organizationInfo);
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    // The interactor takes the ESIA user data before the roles, the reverse of this method's own
    // parameter order; swapping them would compile, since both are JSON objects.
    m_loginInteractor->loginSier(jsonObjectFromString(userInfo), organization, jsonObjectFromString(esiaUserInfo),
                                 jsonObjectFromString(esiaRoles), guarded(this, &LoginViewModel::onLoginSuccess),
                                 guarded(this, &LoginViewModel::onLoginError));
}

bool LoginViewModel::trySkipLogin()
{
    // Nothing of the previous account may be shown before a switch a kill cut short is finished.
    if (!finishAccountSwitch())
        return false;
    const bool authenticated = m_profileInteractor->isAuthenticated();
    qInfo().noquote() << "isAuthenticated: " + QString::fromLatin1(authenticated ? "true" : "false");
    if (!authenticated) {
        m_router->clearAndPush(PageNames::Login);
        return false;
    }
    // A vis inspector's account starts at the task list and any other at the main page, the same
    // choice as in onLoginSuccess().
    m_router->clearAndPush(m_profileInteractor->isVisInspectorAccount() ? PageNames::TasksList : PageNames::Main);
    emit loggedIn();
    clearStaleReadyMarks();
    m_systemModel->catchUpStorage();
    return true;
}

void LoginViewModel::setBackend(const QString &server)
{
    // Changes the current server without adding it to m_servers; a server meant to appear in the
    // list needs addServer() too.
    m_backend = server;
    m_systemModel->setBackend(server);
}

QString LoginViewModel::getBackend()
{
    // The stored server is read once, at the first call with none set, and joins the list then.
    // Later calls return the cached value, which setBackend() keeps current.
    if (m_backend.isEmpty()) {
        m_backend = m_systemModel->getBackend();
        addServer(m_backend);
    }
    return m_backend;
}

bool LoginViewModel::addServer(const QString &server)
{
    // Names are compared exactly, so two spellings of one address count as two servers.
    if (m_servers.contains(server))
        return false;
    m_servers.append(server);
    return true;
}

bool LoginViewModel::removeServerByIndex(int index)
{
    if (index < 0 || index >= m_servers.size()) {
        qWarning() << "Server index out of range:" << index;
        return false;
    }
    // The server in use cannot be removed. With servers A and B and A current, index 0 returns
    // false and index 1 removes B; the indexes after a removed entry move down by one.
    if (m_servers.at(index) == m_backend)
        return false;
    m_servers.removeAt(index);
    return true;
}

QString LoginViewModel::getItemByIndex(int index) const
{
    // Unlike removal, a bad index here is answered quietly with an empty string.
    if (index < 0 || index >= m_servers.size())
        return QString();
    return m_servers.at(index);
}

QByteArray LoginViewModel::getAccessToken() const
{
    return m_loginInteractor->getAccessToken();
}

QByteArray LoginViewModel::getClientHeader() const
{
    return m_loginInteractor->getClientHeader();
}

QByteArray LoginViewModel::getUidHeader() const
{
    return m_loginInteractor->getUidHeader();
}

QString LoginViewModel::baseUrl() const
{
    return m_loginInteractor->baseUrl();
}

bool LoginViewModel::getLightThemeOn() const
{
    return m_profileInteractor->getLightThemeOn();
}

void LoginViewModel::setLightThemeOn(bool lightThemeOn)
{
    m_profileInteractor->setLightThemeOn(lightThemeOn);
}

void LoginViewModel::onLoginSuccess()
{
    // A sign-in held for its selfie changes nothing yet: the selfie page continues it here once sent.
    if (m_loginInteractor->isSelfieRequired()) {
        // Returns before loggedIn, the account switch and the profile request, so the previous
        // user's data stays untouched while the selfie is awaited.
        m_infoConnectionsModel->hideBusyIndicatorUi();
        m_router->clearAndPush(PageNames::Selfie);
        return;
    }
    // The previous user's recordings end before anything of this user's begins and before the previous
    // user's data is set aside; their unsent points must not go out with this user's track.
    if (m_loginInteractor->isAnotherUser()) {
        // The recordings are stopped through an optional object; where none was set, the sign-in
        // goes on without this step.
        if (m_signInEnd)
            m_signInEnd->stopRecordingsForSignOut();
        QString reason;
        // Setting aside must succeed before anything is replaced. On failure the method ends here,
        // so the track is not started for the new user, loggedIn is not emitted and no working
        // page opens.
        if (!m_loginInteractor->accountSwitchInteractor()->setAsidePrevious(&reason)) {
            refuseSignIn(reason);
            return;
        }
    }
    m_dailyTrackModel->applyAccountType();
    emit loggedIn();
    m_router->clearAndPush(m_profileInteractor->isVisInspectorAccount() ? PageNames::TasksList
                                                                        : PageNames::Main);
    // Replaces the previous user's data, if there was another user, before the calls below:
    // clearStaleReadyMarks() then reads the executions left after the switch.
    loadProfile();
    m_notificationsModel->loadNotifications();
    if (m_vksInteractor)
        m_vksInteractor->updateAgentData();
    clearStaleReadyMarks();
    m_systemModel->catchUpStorage();
}

void LoginViewModel::onLoginError(const QString &message)
{
    // The signal carries the bare message, while the text shown to the user gets a prefix.
    emit errorLogin(message);
    emit m_router->pop(PageNames::Login);
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось авторизоваться: %1").arg(message));
}

void LoginViewModel::loadProfile()
{
    // For the same user the switch is skipped altogether. A failed replacement is told but does
    // not stop the sign-in: the profile is requested either way.
    if (m_loginInteractor->isAnotherUser() && !m_loginInteractor->accountSwitchInteractor()->replacePrevious())
        m_infoConnectionsModel->showErrorMessageUi(notBroughtBackText());
    requestProfile();
}

void LoginViewModel::requestProfile()
{
    // The reply may come after this object is gone, hence the QPointer test. The third callback
    // discards its string, which is not needed for signing in.
    m_profileInteractor->getProfile(
        [self = QPointer<LoginViewModel>(this)](const ProfileData &) {
            if (self)
                self->onProfileLoaded();
        },
        guarded(this, &LoginViewModel::onProfileError), [](const QString &) {});
}

void LoginViewModel::onProfileLoaded()
{
    // The schema is requested only once the profile has arrived, so a failed profile request ends
    // the chain with onProfileError() and no schema request.
    m_profileInteractor->getProfileSchema(
        [self = QPointer<LoginViewModel>(this)](const ProfileSchema &) {
            if (self)
                self->onProfileSchemaLoaded();
        },
        guarded(this, &LoginViewModel::onProfileError));
}

void LoginViewModel::onProfileSchemaLoaded()
{
    m_infoConnectionsModel->hideBusyIndicatorUi();
    // Emitted after both the profile and the schema are in, unlike loggedIn, which goes out before
    // either is requested.
    emit loggedInSuccessful();
}

void LoginViewModel::onProfileError(const QString &message)
{
    // Serves both requests of the chain. The sign-in is not undone: the user stays on the page
    // already opened and sees the message.
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_infoConnectionsModel->showErrorMessageUi(message);
}

void LoginViewModel::removePreviousUserData()
{
    // The saved choices go; the pages forgot theirs when the session changed and write nothing back.
    m_filtersInteractor->clearFilters();
    // The database removed here is created again by createDb() in showSignedInUserData(), so the
    // two steps belong to one switch.
    m_systemModel->removeDb();
    // What the rule keeps went aside with the previous account's data, which the switch set aside for it.
    const FilePathsRepository::MediaRemoval removal = m_systemModel->removeMediaUntold();
    // Files kept, or a failure to read which are unsent, go to the log alone; the switch
    // continues. For example, 3 kept files with readable records log the count 3 and an empty
    // remark.
    if (removal.kept > 0 || removal.unreadable)
        qWarning() << "Files of the media stay in place at another user's sign-in:" << removal.kept
                   << (removal.unreadable ? "(which are unsent is unknown)" : "");
}

void LoginViewModel::showSignedInUserData()
{
    // The unallocated tasks held by the list model belong to the previous user, so they are
    // cleared before the database is created and before previousUserDataRemoved tells listeners to
    // look again.
    m_taskListModel->clearUnallocatedTasks();
    m_systemModel->createDb();
    emit previousUserDataRemoved();
}

bool LoginViewModel::finishAccountSwitch()
{
    QString reason;
    bool broughtBack = false;
    // Nothing to resume lets the start go on at once, a refusal stops it at the sign-in page, and
    // a finished switch goes on below to request the profile, since the sign-in that would have
    // done so was cut short.
    switch (m_loginInteractor->accountSwitchInteractor()->finishCutShort(&reason, &broughtBack)) {
    case AccountSwitchInteractor::Resumed::Nothing:
        return true;
    case AccountSwitchInteractor::Resumed::Refused:
        // Nothing of this start showed the busy indicator.
        refuseSignIn(reason, false);
        return false;
    case AccountSwitchInteractor::Resumed::Finished:
        break;
    }
    // The switch counts as finished even when the user's own unsent data could not be returned;
    // that is told, and the start still continues.
    if (!broughtBack)
        m_infoConnectionsModel->showErrorMessageUi(notBroughtBackText());
    // Hidden by the profile's request once it ends.
    m_infoConnectionsModel->showBusyIndicatorUi();
    requestProfile();
    return true;
}

QString LoginViewModel::notSetAsideText(const QString &reason)
{
    // The reason itself is not shown: it only selects between the text that names the lack of
    // space and the general one.
    if (isLackOfSpaceText(reason))
        return tr("Вход не выполнен: неотправленные данные предыдущей учётной записи не удалось сохранить на "
                  "телефоне (недостаточно места на телефоне). Ничего не удалено. Освободите место и войдите снова.");
    return tr("Вход не выполнен: неотправленные данные предыдущей учётной записи не удалось сохранить на "
              "телефоне. Ничего не удалено. Освободите место и войдите снова.");
}

QString LoginViewModel::notBroughtBackText()
{
    return tr("Не удалось вернуть неотправленные данные вашей учётной записи: они остаются сохранены на "
              "телефоне.");
}

void LoginViewModel::refuseSignIn(const QString &reason, bool hideBusy)
{
    // This user may see nothing of the previous one's, which stays in place: the sign-in, taken back, goes
    // no further.
    if (hideBusy)
        m_infoConnectionsModel->hideBusyIndicatorUi();
    // One text serves both the signal and the message. The page is replaced before the message is
    // shown, so the user reads it on the sign-in page.
    const QString text = notSetAsideText(reason);
    emit errorLogin(text);
    m_router->clearAndPush(PageNames::Login);
    m_infoConnectionsModel->showErrorMessageUi(text);
}

void LoginViewModel::clearStaleReadyMarks()
{
    // Marks are compared in seconds, hence the division. With the present at 1000000000 ms, the
    // threshold is (1000000000 - 172800000) / 1000 = 827200: a mark at 827199 is old enough, one
    // at 827200 is not. The span is 48 hours.
    const qint64 threshold = (QDateTime::currentMSecsSinceEpoch() - staleReadyMarkMs) / 1000;
    for (const ExecutionData &execution : m_taskProgressInteractor->getStoredExecutions()) {
        // An execution marked ready but without a time is skipped, since its age is unknown; the
        // time is tested for presence before it is read.
        if (!execution.isReadyToSend || !execution.isReadyToSendAt || *execution.isReadyToSendAt >= threshold)
            continue;
        // Age alone does not clear a mark: an old execution the server has not accepted keeps it,
        // otherwise work still waiting to be sent would lose its readiness.
        if (!m_taskProgressInteractor->isAcceptedByServer(execution.id))
            continue;
        qInfo() << "Stale ready-to-send mark cleared for the accepted execution" << execution.id;
        m_taskProgressInteractor->clearReadyToSend(execution.id);
    }
}
