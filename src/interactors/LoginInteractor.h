#pragma once

#include "model/account/AgentData.h"
#include "model/account/AgentDataHeader.h"
#include "storage/settings/AccountSwitchSettings.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <boost/optional.hpp>

#include <functional>
#include <memory>

class AccountSwitchInteractor;
class ApiRepository;
class FilePathsRepository;
class GeoManager;
class LocalStorage;
class SettingsStore;
class StartScreenProvider;

/** Signs the user in (credentials or the identity provider), stores what the server gives, sends the selfie. */
class LoginInteractor : public QObject
{
    Q_OBJECT

public:
    using Success = std::function<void()>;
    using Error = std::function<void(const QString &message)>;

    LoginInteractor(ApiRepository *api, SettingsStore *settings, LocalStorage *storage, FilePathsRepository *paths,
                    StartScreenProvider *startScreen, GeoManager *geoManager);
    ~LoginInteractor() override;

    /** Another account's sign-in begins a switch of the data on the phone, which this carries out. */
    AccountSwitchInteractor *accountSwitchInteractor() const { return m_accountSwitch.get(); }

    void login(const QString &email, const QString &password, const Success &success, const Error &error);
    /**
     * The new sign-in values are stored only once the profile asked with them has come; a failing
     * profile request leaves the stored sign-in as it was.
     */
    void loginSier(const QJsonObject &userInfo, const QJsonObject &organizationInfo, const QJsonObject &esiaUserInfo,
                   const QJsonObject &esiaRoles, const Success &success, const Error &error);
    /** A reply that is no JSON object or lacks a sign-in value is refused, and nothing is stored. */
    void loginEsia(const QString &json, const Success &success, const Error &error);
    /** Uploads the selfie with the held sign-in values, or the stored ones when none are held. */
    void sendSelfie(const Success &success, const Error &error);

    /**
     * Whether the last sign-in is another account's than the one whose data the phone held. A sign-in reply
     * that names no usable id is told apart, and stored, by its sign-in name.
     */
    bool isAnotherUser() const { return m_isAnotherUser; }
    /** The account whose data the device held when the last sign-in was accepted; none on a new device. */
    const boost::optional<AgentData> &previousAccount() const { return m_previousAccount; }
    /** Whether a camera shot, a recording or a violation's upload of the account set aside under the key waits. */
    bool keepsWorkInFlight(const QString &key) const;
    /** Whether the media folder holds files of rows the server does not hold yet (or that cannot be read). */
    bool holdsUnsentMedia() const;
    /** The account signed in now, as stored. */
    boost::optional<AgentData> signedInAccount() const;
    /**
     * Takes back an accepted sign-in that may not go on: its values are forgotten and the previous account
     * is the stored one again, so that the next sign-in is again told apart from it. Whether it was stored.
     */
    [[nodiscard]] bool withdrawSignIn();
    /**
     * Another account's sign-in is stored together with a record of the switch it begins, which stays
     * until the previous account's data is out of sight and the new account's is back. None when no
     * switch is under way.
     */
    boost::optional<AccountSwitch> accountSwitch() const;
    /** Whether the phase was recorded; true with nothing written when no switch is under way. */
    [[nodiscard]] bool markSwitchPhase(AccountSwitch::Phase phase);
    /** Whether the switch is no longer recorded. */
    [[nodiscard]] bool endSwitch();
    /**
     * At a start: the switch a kill left unfinished while its account is signed in, with the previous
     * account known again for a withdrawal. A recorded switch whose sign-in was never stored whole is
     * called off here (the previous account is the stored one again), and none is given.
     */
    boost::optional<AccountSwitch> switchToFinish();
    bool isSelfieRequired() const { return m_isSelfieRequired; }
    QByteArray getAccessToken() const;
    QByteArray getClientHeader() const;
    QByteArray getUidHeader() const;
    QString baseUrl() const;
    QString selfiePath() const;

    /** Whether the values were stored. */
    [[nodiscard]] bool saveAuthHeaders(const AgentDataHeader &headers);
    /** False when nothing is held, or when the settings refused it (it stays held then). */
    [[nodiscard]] bool savePendingSignIn();
    /** What a sign-in the settings file refused is told with. */
    static QString signInNotStoredText();
    /** Forgets a sign-in held for its selfie; nothing of it was stored. */
    void discardPendingSignIn();

private:
    /**
     * Stores the sign-in, or holds it (nothing stored, isSelfieRequired true) when its agent data ask
     * for a selfie after signing in.
     */
    [[nodiscard]] bool acceptSignIn(const AgentData &agent, const AgentDataHeader &headers);
    void clearPendingSignIn();
    void updateAnotherUser(const AgentData &agent);
    /** Stores the account and its sign-in values and begins its session; false, nothing begun, when refused. */
    [[nodiscard]] bool saveSignIn(const AgentData &agent, const AgentDataHeader &headers);
    /** Records the switch from the previous account to this one, before anything of this one is stored. */
    [[nodiscard]] bool beginSwitch(const AgentData &agent);

    ApiRepository *m_api;
    SettingsStore *m_settings;
    LocalStorage *m_storage;
    FilePathsRepository *m_paths;
    StartScreenProvider *m_startScreen;
    GeoManager *m_geoManager;
    boost::optional<AgentData> m_pendingAgent;
    boost::optional<AgentDataHeader> m_pendingHeaders;
    boost::optional<AgentData> m_previousAccount;
    bool m_isAnotherUser = false;
    bool m_isSelfieRequired = false;
    std::unique_ptr<AccountSwitchInteractor> m_accountSwitch;
};
