#include "LoginInteractor.h"

#include "interactors/AccountSwitchInteractor.h"

#include "api/auth/SignInConversion.h"
#include "common/pages/StartScreenProvider.h"
#include "device/position/GeoManager.h"
#include "network/ApiRepository.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QVector>

namespace {

// The start screen is chosen from the first screen the sign-in reply lists.
/** Keeps the account's screens and offers the first; the offer stands even when they were not kept. */
void offerScreens(LocalStorage *storage, StartScreenProvider *provider, const QList<ScreenData> &screens)
{
    if (!storage->saveScreens(screens))
        qWarning() << "The account's screens were not stored: they are offered for this session only";
    if (screens.isEmpty())
        provider->clearScreens();
    else
        provider->setFirstScreen(screens.first().id, screens.first().name);
}

const QString esiaOidKey = QStringLiteral("esia_oid");
const QString messageKey = QStringLiteral("message");
const QString errorKey = QStringLiteral("error");
const QString authFailure = QStringLiteral("authFailure");

QString translated(const char *text)
{
    return QCoreApplication::translate("LoginInteractor", text);
}

bool isComplete(const AgentDataHeader &headers)
{
    return !headers.accessToken.isEmpty() && !headers.client.isEmpty() && !headers.uid.isEmpty();
}

/**
 * Whether the account signing in is another than the one whose data the device holds. Two known ids
 * decide; where one of them is unknown (0 or less, stored or given now), the sign-in names stored with
 * the data and given now decide. Where neither tells the accounts apart, the data stays: nothing is
 * deleted on an id nobody knows.
 */
bool isAnotherAccount(SettingsStore *settings, const AgentData &agent)
{
    const boost::optional<AgentData> stored = settings->storedAccount();
    if (!stored)
        return true;
    if (stored->id > 0 && agent.id > 0)
        return stored->id != agent.id;
    const QString storedName = stored->email.trimmed();
    const QString name = agent.email.trimmed();
    if (!storedName.isEmpty() && !name.isEmpty())
        return storedName.compare(name, Qt::CaseInsensitive) != 0;
    qWarning() << "The account signing in cannot be told from the stored one: its data stays";
    return false;
}

// The conference the previous user started, and the peer admitted to it, are that user's: another user
// starting the same room is no reconnection.
void forgetAnotherUsersConference(SettingsStore *settings, const AgentData &agent)
{
    if (isAnotherAccount(settings, agent))
        keptForRetry(settings->clearLastStartedVksTask(), "clearLastStartedVksTask");
}

/**
 * Stores the account as it can be told apart: by its id, else by its sign-in name (with id 0), as the
 * account decision and the shelf's keys tell it. False when it names neither, or the settings refused it.
 */
[[nodiscard]] bool storeAccount(SettingsStore *settings, const AgentData &agent, const QString &shelfKey)
{
    if (agent.id > 0)
        return settings->setAgent(agent, shelfKey);
    return settings->setNamedAgent(agent, shelfKey);
}

/**
 * The same account's sign-in without a usable id keeps the stored one (whose id it may know). Another
 * account's is stored by its sign-in name: kept as the previous one, its session would be taken for the
 * previous account's, with that account's work and profile. False only when the settings file refused it.
 */
[[nodiscard]] bool keepAgent(SettingsStore *settings, const AgentData &agent, bool anotherAccount)
{
    if (agent.id > 0)
        return settings->setAgent(agent);
    if (!anotherAccount) {
        qWarning() << "The signed-in agent has no usable id: the stored account stays";
        return true;
    }
    if (agent.email.trimmed().isEmpty()) {
        // Only where no account was stored: an unnamed sign-in is otherwise taken for the stored account.
        qWarning() << "The signed-in agent has neither a usable id nor a sign-in name: none is stored";
        return true;
    }
    qWarning() << "The signed-in agent has no usable id: it is stored by its sign-in name";
    return settings->setNamedAgent(agent);
}

} // namespace

LoginInteractor::LoginInteractor(ApiRepository *api, SettingsStore *settings, LocalStorage *storage,
                                 FilePathsRepository *paths, StartScreenProvider *startScreen, GeoManager *geoManager)
    : m_api(api)
    , m_settings(settings)
    , m_storage(storage)
    , m_paths(paths)
    , m_startScreen(startScreen)
    , m_geoManager(geoManager)
    , m_accountSwitch(std::make_unique<AccountSwitchInteractor>(this))
{
}

LoginInteractor::~LoginInteractor() = default;

void LoginInteractor::login(const QString &email, const QString &password, const Success &success,
                            const Error &error)
{
    m_api->login(
        email, password,
        // The repository refuses a reply without its sign-in values.
        [this, success, error](const AgentData &agent, const AgentDataHeader &headers) {
            if (!acceptSignIn(agent, headers)) {
                if (error)
                    error(signInNotStoredText());
                return;
            }
            if (success)
                success();
        },
        [this, error](const QString &message) {
            m_isSelfieRequired = false;
            if (error)
                error(message);
        });
}

void LoginInteractor::loginSier(const QJsonObject &userInfo, const QJsonObject &organizationInfo,
                                const QJsonObject &esiaUserInfo, const QJsonObject &esiaRoles,
                                const Success &success, const Error &error)
{
    const QJsonValue oid = esiaUserInfo.value(esiaOidKey);
    const int esiaOid = oid.isDouble() ? oid.toInt() : 0;
    // Until the profile has decided, the stored sign-in is the previous one, and nothing sends stored work.
    m_settings->session()->setSignInPending(true);
    const auto decided = [settings = m_settings] { settings->session()->setSignInPending(false); };
    m_api->loginSier(
        serverClientKey(m_settings), userInfo, organizationInfo, esiaUserInfo, esiaRoles,
        [this, esiaOid, decided, success, error](const AgentDataHeader &headers) {
            m_api->launchProfileSierSignInRequest(
                esiaOid, headers,
                [this, headers, decided, success, error](const AgentData &agent) {
                    decided();
                    // Stored, or held for its selfie, as any sign-in is.
                    if (!acceptSignIn(agent, headers)) {
                        if (error)
                            error(signInNotStoredText());
                        return;
                    }
                    if (success)
                        success();
                },
                [decided, error](const QString &message) {
                    decided();
                    if (error)
                        error(message);
                });
        },
        [this, decided, error](const QString &message) {
            decided();
            m_isSelfieRequired = false;
            if (error)
                error(message);
        });
}

void LoginInteractor::loginEsia(const QString &json, const Success &success, const Error &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    const QJsonObject reply = document.object();
    if (reply.value(messageKey).toString() == authFailure) {
        if (error)
            error(reply.value(errorKey).toString());
        return;
    }
    const AgentDataHeader headers = toAgentDataHeader(ServerAgentDataHeaderResponse::fromJson(reply));
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || !isComplete(headers)) {
        // Stored, such a reply would leave every later request unauthenticated.
        qWarning() << "Sign-in reply without its sign-in values";
        if (error)
            error(translated("Некорректный ответ сервера авторизации."));
        return;
    }
    if (!acceptSignIn(toAgentData(ServerAgentDataResponse::fromJson(reply)), headers)) {
        if (error)
            error(signInNotStoredText());
        return;
    }
    if (success)
        success();
}

void LoginInteractor::sendSelfie(const Success &success, const Error &error)
{
    if (!m_geoManager->isActual()) {
        if (error)
            error(translated("Не удалось получить гео данные."));
        return;
    }
    const QVector<double> coordinates{m_geoManager->latitude(), m_geoManager->longitude()};
    const AgentDataHeader headers = m_pendingHeaders ? *m_pendingHeaders : m_settings->authHeaders();
    m_api->uploadSelfie(
        selfiePath(), coordinates, headers,
        [this, success, error] {
            if (m_pendingAgent && m_pendingHeaders) {
                qInfo() << "Going to save agent data";
                if (!saveSignIn(*m_pendingAgent, *m_pendingHeaders)) {
                    // Still held: a later send may store it.
                    if (error)
                        error(signInNotStoredText());
                    return;
                }
                m_pendingAgent.reset();
                m_pendingHeaders.reset();
            }
            m_isSelfieRequired = false;
            if (success)
                success();
        },
        [error](const QString &message) {
            if (error)
                error(message);
        });
}

QByteArray LoginInteractor::getAccessToken() const
{
    return m_settings->accessToken();
}

QByteArray LoginInteractor::getClientHeader() const
{
    return m_settings->client();
}

QByteArray LoginInteractor::getUidHeader() const
{
    return m_settings->uid();
}

QString LoginInteractor::baseUrl() const
{
    return m_api->baseUrl();
}

QString LoginInteractor::selfiePath() const
{
    return m_paths->selfiePhotoPath();
}

bool LoginInteractor::saveAuthHeaders(const AgentDataHeader &headers)
{
    return m_settings->setAuthHeaders(headers);
}

QString LoginInteractor::signInNotStoredText()
{
    return translated("Вход не сохранён: на устройстве не хватает места.");
}

bool LoginInteractor::savePendingSignIn()
{
    if (!m_pendingAgent || !m_pendingHeaders) {
        qWarning() << "Unreachable reached. Agend data is empty";
        return false;
    }
    if (!saveSignIn(*m_pendingAgent, *m_pendingHeaders))
        return false;
    m_pendingAgent.reset();
    m_pendingHeaders.reset();
    return true;
}

bool LoginInteractor::acceptSignIn(const AgentData &agent, const AgentDataHeader &headers)
{
    updateAnotherUser(agent);
    if (agent.requireSelfieAfterSignIn) {
        // Nothing is stored until the selfie is sent: the sign-in is held with its values.
        m_pendingAgent = agent;
        m_pendingHeaders = headers;
        m_isSelfieRequired = true;
        return true;
    }
    clearPendingSignIn();
    return saveSignIn(agent, headers);
}

boost::optional<AgentData> LoginInteractor::signedInAccount() const
{
    return m_settings->storedAccount();
}

bool LoginInteractor::withdrawSignIn()
{
    qInfo() << "The sign-in is taken back";
    clearPendingSignIn();
    bool stored = m_settings->clearCredentials();
    const boost::optional<AccountSwitch> record = m_settings->accountSwitch();
    // Under the key it had, which its data set aside elsewhere may bear.
    const QString previousKey = record ? record->fromKey : QString();
    if (m_previousAccount && (m_previousAccount->id > 0 || !m_previousAccount->email.trimmed().isEmpty()))
        stored = storeAccount(m_settings, *m_previousAccount, previousKey) && stored;
    else
        qWarning() << "The account before this sign-in has neither an id nor a name to store again";
    // Kept otherwise, so that the next start stores the previous account again.
    if (stored)
        stored = endSwitch();
    return stored;
}

boost::optional<AccountSwitch> LoginInteractor::accountSwitch() const
{
    return m_settings->accountSwitch();
}

bool LoginInteractor::markSwitchPhase(AccountSwitch::Phase phase)
{
    boost::optional<AccountSwitch> record = m_settings->accountSwitch();
    if (!record)
        return true;
    record->phase = phase;
    return m_settings->setAccountSwitch(*record);
}

bool LoginInteractor::endSwitch()
{
    return m_settings->clearAccountSwitch();
}

bool LoginInteractor::keepsWorkInFlight(const QString &key) const
{
    for (const AudioRecordingEntry &entry : m_settings->audioRecordings()) {
        if (entry.account == key)
            return true;
    }
    return false;
}

bool LoginInteractor::holdsUnsentMedia() const
{
    return m_paths && m_paths->unsentMediaFiles() != 0;
}

boost::optional<AccountSwitch> LoginInteractor::switchToFinish()
{
    const boost::optional<AccountSwitch> record = m_settings->accountSwitch();
    if (!record)
        return boost::none;
    const QString storedKey = m_settings->storedAccount() ? m_settings->shelfKey() : QString();
    if (storedKey == record->toKey && m_settings->hasAuthHeaders()) {
        m_previousAccount = record->from;
        return record;
    }
    // The sign-in was not stored whole, or was taken back: the data in place is still the previous account's.
    qInfo() << "A sign-in of another account that was not stored whole is called off";
    bool calledOff = true;
    if (storedKey == record->toKey) {
        if (record->from.id > 0 || !record->from.email.trimmed().isEmpty())
            calledOff = storeAccount(m_settings, record->from, record->fromKey);
        else
            qWarning() << "The account before the sign-in called off has neither an id nor a name to store again";
    }
    if (!calledOff || !endSwitch())
        qWarning() << "The sign-in called off was not stored whole";
    return boost::none;
}

bool LoginInteractor::beginSwitch(const AgentData &agent)
{
    AccountSwitch record;
    record.phase = AccountSwitch::Phase::SettingAside;
    if (m_previousAccount)
        record.from = *m_previousAccount;
    // The key the previous account's own sign-in stored: a profile may have named its id since.
    record.fromKey = m_previousAccount ? m_settings->shelfKey() : QString();
    // Data of an account nobody can name is still not deleted.
    if (record.fromKey.isEmpty())
        record.fromKey = QStringLiteral("unknown");
    record.toKey = AccountDataShelf::accountKey(agent.id, agent.email);
    return m_settings->setAccountSwitch(record);
}

void LoginInteractor::clearPendingSignIn()
{
    m_pendingAgent.reset();
    m_pendingHeaders.reset();
    m_isSelfieRequired = false;
}

void LoginInteractor::discardPendingSignIn()
{
    if (m_pendingAgent)
        qInfo() << "The held sign-in is discarded";
    clearPendingSignIn();
}

void LoginInteractor::updateAnotherUser(const AgentData &agent)
{
    m_previousAccount = m_settings->storedAccount();
    m_isAnotherUser = isAnotherAccount(m_settings, agent);
}

bool LoginInteractor::saveSignIn(const AgentData &agent, const AgentDataHeader &headers)
{
    forgetAnotherUsersConference(m_settings, agent);
    // The switch is recorded first: a start after a kill finishes it before the new account sees anything.
    if (m_isAnotherUser && !beginSwitch(agent)) {
        qWarning() << "The sign-in was not stored";
        return false;
    }
    // The sign-in values go last: without them no later start opens the account, whatever else was stored.
    if (!keepAgent(m_settings, agent, m_isAnotherUser) || !m_settings->setAuthHeaders(headers)) {
        qWarning() << "The sign-in was not stored";
        if (m_isAnotherUser && !endSwitch())
            qWarning() << "The switch of the sign-in not stored stays recorded";
        return false;
    }
    // The map's place was the previous account's choice; this one starts at the default place.
    if (m_isAnotherUser)
        keptForRetry(m_settings->clearLocation(), "clearLocation");
    // What was asked under the sign-in before this one is no longer this account's.
    m_settings->session()->renew();
    offerScreens(m_storage, m_startScreen, agent.screens);
    return true;
}
