#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class CurrentUserModel;
class DailyTrackModel;
class FiltersInteractor;
class GlobalRouter;
class InfoConnectionsModel;
class LatestVersionInfoViewModel;
class LoginInteractor;
class NetworkStateInteractor;
class NotificationsModel;
class ProfileInteractor;
class SystemModel;
class TaskListModel;
class TaskProgressInteractor;
class VKSInteractor;

/**
 * The sign-in page, its server chooser and the start-up decision whether signing in is needed. After
 * every successful sign-in it runs one fixed sequence, and for a user other than the stored one it
 * first replaces what the previous user left behind: what that user has not sent is set aside under
 * that account, and comes back at its next sign-in. The other pages forget what they hold on their
 * own, following the sign-in session.
 */
class LoginViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showExtendedLogin READ showExtendedLogin WRITE setShowExtendedLogin)

public:
    /** The conference interactor may be null: there is then no conference to tell about the user. */
    LoginViewModel(LoginInteractor *loginInteractor, NetworkStateInteractor *networkStateInteractor,
                   ProfileInteractor *profileInteractor, TaskProgressInteractor *taskProgressInteractor,
                   VKSInteractor *vksInteractor, GlobalRouter *router, InfoConnectionsModel *infoConnectionsModel,
                   SystemModel *systemModel, TaskListModel *taskListModel, LatestVersionInfoViewModel *latestVersionInfoViewModel,
                   FiltersInteractor *filtersInteractor, NotificationsModel *notificationsModel,
                   DailyTrackModel *dailyTrackModel, QObject *parent = nullptr);
    ~LoginViewModel() override;

    bool showExtendedLogin() const { return m_showExtendedLogin; }
    void setShowExtendedLogin(bool show) { m_showExtendedLogin = show; }
    /** Where the recordings of the account signed in before stop when another one signs in; none: nowhere. */
    void setSignInEnd(CurrentUserModel *signInEnd) { m_signInEnd = signInEnd; }

    /** The login of the built-in demo account. */
    static QString demoLogin();
    /**
     * What a sign-in stopped because the previous account's unsent data could not be kept is told with. The
     * reason, a developer's or the database's text, is only told apart as a lack of space.
     */
    static QString notSetAsideText(const QString &reason);
    /** What the account signing in is told when its data set aside could not be given back. */
    static QString notBroughtBackText();

    /**
     * At a start: another user's sign-in that a kill cut short before the previous user's data was out of
     * sight is finished with the sign-in's own steps. False when the previous user's data could not be set
     * aside: the sign-in is then taken back and told, and nothing is removed.
     */
    bool finishAccountSwitch();

signals:
    void loggedIn();
    /**
     * The previous user's data is gone for another user's, which is in place: what a page read from the previous
     * data since the sign-in session changed goes on it.
     */
    void previousUserDataRemoved();
    void errorLogin(QString errorMessage);
    void loggedInSuccessful();

public slots:
    void loginUser(const QString &email, const QString &password);
    void demoUserActivate();
    void loginEsia(const QString &jsonString);
    void loginSier(const QString &userInfo, const QString &organizationInfo, const QString &esiaRoles,
                   const QString &esiaUserInfo);
    bool trySkipLogin();
    void setBackend(const QString &server);
    /** The first call takes the configured server and puts it on the list. */
    QString getBackend();
    bool addServer(const QString &server);
    /** False, with nothing removed, for the current backend or an index outside the list. */
    bool removeServerByIndex(int index);
    int serverListSize() const { return m_servers.size(); }
    QString getItemByIndex(int index) const;
    QByteArray getAccessToken() const;
    QByteArray getClientHeader() const;
    QByteArray getUidHeader() const;
    QString baseUrl() const;
    bool getLightThemeOn() const;
    void setLightThemeOn(bool lightThemeOn);

private:
    // The selfie step continues a sign-in exactly where the sequence would have gone on.
    friend class SelfieViewModel;

    void signIn();
    void onLoginSuccess();
    void onLoginError(const QString &message);
    void loadProfile();
    void requestProfile();
    void onProfileLoaded();
    void onProfileSchemaLoaded();
    void onProfileError(const QString &message);
    /** The previous user's saved filters, database and media go; the switch has set aside what was unsent. */
    void removePreviousUserData();
    /** The signed-in user's data is in place: the database opens, and previousUserDataRemoved tells the pages. */
    void showSignedInUserData();
    /**
     * The sign-in, taken back because the previous user's data could not be set aside, is told. The busy
     * indicator is hidden when the sign-in had shown it.
     */
    void refuseSignIn(const QString &reason, bool hideBusy = true);
    /**
     * Clears ready-to-send marks older than two days, only of executions the server has already
     * accepted: every other mark stays, since the user was told those answers will be sent.
     */
    void clearStaleReadyMarks();

    LoginInteractor *m_loginInteractor;
    NetworkStateInteractor *m_networkStateInteractor;
    ProfileInteractor *m_profileInteractor;
    TaskProgressInteractor *m_taskProgressInteractor;
    VKSInteractor *m_vksInteractor;
    GlobalRouter *m_router;
    InfoConnectionsModel *m_infoConnectionsModel;
    SystemModel *m_systemModel;
    TaskListModel *m_taskListModel;
    LatestVersionInfoViewModel *m_latestVersionInfoViewModel;
    FiltersInteractor *m_filtersInteractor;
    NotificationsModel *m_notificationsModel;
    DailyTrackModel *m_dailyTrackModel;
    CurrentUserModel *m_signInEnd = nullptr;

    QString m_login;
    QString m_password;
    QString m_backend;
    QStringList m_servers;
    bool m_showExtendedLogin = false;
};
