/*
 * Builds the settings groups over two files and puts a sign-in session in front of the stored auth
 * headers. Storing or clearing headers goes to m_agent first and then tells m_session, while
 * reading asks m_session first and reaches m_agent only when it is not signed out. Two free
 * functions stand beside the store: one picks a client key by server address, the other logs
 * refused writes.
 */
#include "SettingsStore.h"

#include "platform/AuroraApplication.h"

#include <QDebug>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>

namespace {

const QString userFileName = QStringLiteral("usersettings.ini");
const QString deploymentFileName = QStringLiteral("config.ini");

// Hosts that get a client key of their own; anything else, the platform host included, gets a blank.
const QString platformHost = QStringLiteral("platform.vendrolix.example");
const QString governmentHost = QStringLiteral("knd.gov.example");
const QString governmentDemoHost = QStringLiteral("demo.knd.gov.example");
const QString governmentClientKey = QStringLiteral("0c1b9e2f0a3d5c6b1f0e2a9d3c8b0f1e ");

} // namespace

SettingsStore::SettingsStore()
    : SettingsStore(defaultUserFilePath(), defaultDeploymentFilePath())
{
}

// Groups on one path share one QSettings, found by the text of the path, so the user groups must
// all get the same string. Only m_config takes the deployment file.
SettingsStore::SettingsStore(const QString &userFilePath, const QString &deploymentFilePath)
    : m_agent(std::make_unique<AgentSettings>(userFilePath))
    , m_accountSwitch(std::make_unique<AccountSwitchSettings>(userFilePath))
    , m_execution(std::make_unique<ExecutionSettings>(userFilePath))
    , m_help(std::make_unique<HelpSettings>(userFilePath))
    , m_geo(std::make_unique<GeoSettings>(userFilePath))
    , m_dailyTrack(std::make_unique<DailyTrackSettings>(userFilePath))
    , m_pushMessage(std::make_unique<PushMessageSettings>(userFilePath))
    , m_device(std::make_unique<DeviceSettings>(userFilePath))
    , m_config(std::make_unique<ConfigSettings>(deploymentFilePath))
    , m_readedIds(std::make_unique<ReadedIdsSettings>(userFilePath))
    , m_vks(std::make_unique<VksSettings>(userFilePath))
    , m_session(std::make_unique<SignInSession>())
{
}

bool SettingsStore::clearCredentials(bool *signInKept)
{
    const bool stored = m_agent->clearCredentials(signInKept);
    // Done whatever the file answered: a refused change still ends the session, and the caller
    // still gets the refusal.
    m_session->endSignIn();
    return stored;
}

bool SettingsStore::setAuthHeaders(const AgentDataHeader &headers)
{
    if (!m_agent->setAuthHeaders(headers))
        return false;
    // Headers can be stored and still not count as present; the session is then not told of a
    // sign-in, though the answer is true.
    if (m_agent->hasAuthHeaders())
        m_session->signInStored();
    return true;
}

bool SettingsStore::hasAuthHeaders() const
{
    return !m_session->isSignedOut() && m_agent->hasAuthHeaders();
}

AgentDataHeader SettingsStore::authHeaders() const
{
    return m_session->isSignedOut() ? AgentDataHeader() : m_agent->authHeaders();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultUserFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(userFileName);
}

QString SettingsStore::defaultDeploymentFilePath()
{
    return Aurora::Application::pathTo(deploymentFileName).toLocalFile();
}

QString SettingsStore::userFilePath() const
{
    return m_agent->filePath();
}

QString SettingsStore::deploymentFilePath() const
{
    return m_config->filePath();
}

QString serverClientKey(const SettingsStore *store)
{
    // The address is compared exactly, so one with a scheme, a port or a trailing slash matches no
    // host and gets the single space.
    const QString serverUrl = store->serverUrl();
    if (serverUrl == platformHost)
        return QStringLiteral(" ");
    if (serverUrl == governmentHost || serverUrl == governmentDemoHost)
        return governmentClientKey;
    return QStringLiteral(" ");
}

bool keptForRetry(bool written, const char *what)
{
    if (written)
        return true;
    static QMutex mutex;
    static QSet<QByteArray> told;
    QMutexLocker locker(&mutex);
    // The set compares texts, not pointers, so each distinct text is logged once per run; a second
    // refusal of the same setting returns false without a message. The mutex lets several threads
    // share the set.
    if (!told.contains(what)) {
        told.insert(what);
        qWarning() << "The settings file refused" << what << "- it holds for this run and is written with the next"
                   << "setting that the file takes";
    }
    return false;
}
