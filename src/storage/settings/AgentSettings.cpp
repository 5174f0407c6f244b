/*
 * Stores the signed-in account, its sign-in values and its preferences. Account fields, positions,
 * filter and theme go to the agent group of the settings file, while the sign-in values have a
 * small file of their own beside it. The token getters read through authHeaders, which prefers
 * that file to the group and turns down values marked as ended. clearCredentials leaves that mark
 * when the values cannot be taken off the disk, and setAuthHeaders removes it after a new sign-in.
 */
#include "AgentSettings.h"

#include "common/constants/NetworkConstants.h"
#include "common/constants/SettingsKeys.h"
#include "common/utils/KeptFile.h"
#include "common/utils/NumberUtils.h"
#include "storage/database/AccountDataShelf.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace Keys = SettingsKeys::Agent;
using SettingsKeys::agentGroup;

namespace {

// Positions are written exactly: six digits would move a saved point by up to ~50 m.
QStringList geoTexts(const QVector<double> &position)
{
    QStringList texts;
    texts.reserve(position.size());
    for (double value : position)
        texts.append(exactNumberString(value));
    return texts;
}

// Stored, an id that is not positive would make the next sign-in of the same user look like another user's.
bool isUsableId(int id)
{
    if (id > 0)
        return true;
    qWarning() << "An agent without a usable id is not stored:" << id;
    return false;
}

const QString signInFileName = QStringLiteral("signin.json");

// Names the values without holding them: the settings file never holds a token of an ended sign-in.
QString digestOf(const QByteArray &values)
{
    // isEndedSignIn compares this text with a stored mark, so the hash and its hex form must stay
    // the same for marks already written.
    return QString::fromLatin1(QCryptographicHash::hash(values, QCryptographicHash::Sha256).toHex());
}

} // namespace

AgentSettings::AgentSettings(const QString &filePath)
    : SettingsGroup(filePath)
    , m_signInFilePath(QFileInfo(filePath).dir().filePath(signInFileName))
{
}

bool AgentSettings::setAgent(const AgentData &agent, const QString &shelfKey)
{
    // An unusable id leaves the stored account as it was. An account known only by its sign-in
    // name goes through setNamedAgent instead.
    if (!isUsableId(agent.id))
        return false;
    return writeAgent(agent.id, agent, shelfKey);
}

bool AgentSettings::setNamedAgent(const AgentData &agent, const QString &shelfKey)
{
    // The account is stored under id 0, so the sign-in name is all that storedAccount can tell it
    // by, and a blank one is refused.
    if (agent.email.trimmed().isEmpty()) {
        qWarning() << "An agent with neither a usable id nor a sign-in name is not stored";
        return false;
    }
    return writeAgent(0, agent, shelfKey);
}

// Does no checking of its own: both callers refuse unusable input before they come here. An empty
// shelfKey means that the key is derived from the id and the sign-in name.
bool AgentSettings::writeAgent(int id, const AgentData &agent, const QString &shelfKey)
{
    auto settings = openGroup(agentGroup);
    // Written with the account, so that no kill leaves one account with another's key.
    settings->setValue(Keys::shelfKey,
                       shelfKey.isEmpty() ? AccountDataShelf::accountKey(id, agent.email) : shelfKey);
    // Takes the id argument, not agent.id, because setNamedAgent passes 0 whatever the agent
    // carries.
    settings->setValue(Keys::id, id);
    settings->setValue(Keys::email, agent.email);
    settings->setValue(Keys::firstName, agent.firstName);
    settings->setValue(Keys::lastName, agent.lastName);
    settings->setValue(Keys::middleName, agent.middleName);
    settings->setValue(Keys::isSelfieRequired, agent.requireSelfieAfterSignIn);
    settings->setValue(Keys::accountType, agent.accountType);
    settings->setValue(Keys::esiaOid, agent.esiaOid);
    return settings.commit();
}

boost::optional<AgentData> AgentSettings::agent() const
{
    auto settings = openGroup(agentGroup);
    // -1 stands for an id that was never stored. An id of 0, written for a named agent, still
    // gives an account here.
    const int id = settings->value(Keys::id, -1).toInt();
    if (id == -1)
        return boost::none;
    return AgentData(settings->value(Keys::email).toString(), id, QString(),
                     settings->value(Keys::firstName).toString(), settings->value(Keys::lastName).toString(),
                     settings->value(Keys::middleName).toString(), {},
                     settings->value(Keys::isSelfieRequired, false).toBool(),
                     settings->value(Keys::accountType).toString(), settings->value(Keys::esiaOid, 0).toInt());
}

// Finds the account even when only its sign-in name is known. A positive id gives the full record.
// Otherwise a stored name gives a reduced one with id 0 and the email alone, and without a name
// the answer of agent() stands, which may be none.
boost::optional<AgentData> AgentSettings::storedAccount() const
{
    const boost::optional<AgentData> stored = agent();
    if (stored && stored->id > 0)
        return stored;
    // The email is read from the group again because agent() gives nothing at all when no id is
    // stored.
    auto settings = openGroup(agentGroup);
    const QString email = settings->value(Keys::email).toString();
    if (email.trimmed().isEmpty())
        return stored;
    AgentData named;
    named.email = email;
    named.id = 0;
    return named;
}

QString AgentSettings::shelfKey() const
{
    const QString stored = openGroup(agentGroup)->value(Keys::shelfKey).toString();
    if (!stored.isEmpty())
        return stored;
    // Settings without a stored key get the one writeAgent would derive from the same id and
    // email. The result is empty when there is no account.
    const boost::optional<AgentData> account = storedAccount();
    return account ? AccountDataShelf::accountKey(account->id, account->email) : QString();
}

bool AgentSettings::setAgentInfo(int id, const QString &email, const QString &firstName, const QString &lastName)
{
    if (!isUsableId(id))
        return false;
    // Touches the profile fields only; the shelf key, middle name, account type and the other
    // values stay as stored.
    auto settings = openGroup(agentGroup);
    settings->setValue(Keys::id, id);
    // A profile without the sign-in name keeps the one stored: it tells the next sign-in without an id apart.
    if (!email.trimmed().isEmpty())
        settings->setValue(Keys::email, email);
    settings->setValue(Keys::firstName, firstName);
    settings->setValue(Keys::lastName, lastName);
    return settings.commit();
}

bool AgentSettings::setAuthHeaders(const AgentDataHeader &headers)
{
    // The file is written before the group is cleaned. When the write fails, the method ends with
    // the group's values and the ended mark still in place.
    const QJsonObject values{{Keys::accessToken, headers.accessToken},
                             {Keys::client, headers.client},
                             {Keys::uid, headers.uid}};
    QString error;
    if (KeptFile::writeWhole(m_signInFilePath, QJsonDocument(values).toJson(QJsonDocument::Compact), &error)
        != KeptFile::Written) {
        qWarning().noquote() << "The sign-in values were not stored:" << error;
        return false;
    }
    // The group's values of an earlier version are read no more once the file is there, and the mark of an
    // ended sign-in is not this one's.
    auto settings = openGroup(agentGroup);
    // Stays false when the group holds none of these keys, which spares a write of the settings
    // file.
    bool earlier = false;
    for (const QString &key : {Keys::accessToken, Keys::client, Keys::uid, Keys::endedSignIn}) {
        if (settings->contains(key)) {
            settings->remove(key);
            earlier = true;
        }
    }
    // A failed commit does not fail the sign-in, since authHeaders reads the file first. A mark
    // left behind does no harm either unless the new values are byte for byte the ended ones,
    // because it is compared by digest.
    if (earlier && !settings.commit())
        qInfo() << "The sign-in values of an earlier version stay in the settings file, unread";
    return true;
}

// A file that can be read decides alone, even when it is empty. One that exists but cannot be read
// gives empty headers, so that older values in the group do not take its place. Only when there is
// no file does the group count.
AgentDataHeader AgentSettings::authHeaders() const
{
    QFile file(m_signInFilePath);
    if (file.open(QIODevice::ReadOnly)) {
        // An empty file is a sign-out, and so are values a sign-out could not empty.
        const QByteArray stored = file.readAll();
        if (isEndedSignIn(stored))
            return AgentDataHeader();
        const QJsonObject values = QJsonDocument::fromJson(stored).object();
        // The constructor takes client, access token and uid in this order, here and below. All
        // three are text, so a swap would not show when compiling.
        return AgentDataHeader(values.value(Keys::client).toString(), values.value(Keys::accessToken).toString(),
                               values.value(Keys::uid).toString());
    }
    if (file.exists()) {
        qWarning() << "The sign-in values cannot be read:" << file.errorString();
        return AgentDataHeader();
    }
    auto settings = openGroup(agentGroup);
    return AgentDataHeader(QString::fromUtf8(settings->value(Keys::client).toByteArray()),
                           QString::fromUtf8(settings->value(Keys::accessToken).toByteArray()),
                           QString::fromUtf8(settings->value(Keys::uid).toByteArray()));
}

QByteArray AgentSettings::accessToken() const
{
    // Each of these getters reads the stored values anew. Several values that must belong to the
    // same sign-in are better taken from one authHeaders() call.
    return authHeaders().accessToken.toUtf8();
}

QByteArray AgentSettings::client() const
{
    return authHeaders().client.toUtf8();
}

QByteArray AgentSettings::uid() const
{
    return authHeaders().uid.toUtf8();
}

bool AgentSettings::hasAuthHeaders() const
{
    const AgentDataHeader headers = authHeaders();
    // A partial set counts as no sign-in: one empty value of the three is enough for false.
    return !headers.accessToken.isEmpty() && !headers.client.isEmpty() && !headers.uid.isEmpty();
}

bool AgentSettings::isEndedSignIn(const QByteArray &values) const
{
    const QString ended = openGroup(agentGroup)->value(Keys::endedSignIn).toString();
    // A missing mark matches nothing, and empty values need none. The digest covers the exact
    // bytes, so the mark does not touch a later sign-in with other values.
    return !ended.isEmpty() && !values.isEmpty() && ended == digestOf(values);
}

// Blanks the group's values and then empties the sign-in file. The result tells whether the
// settings were written, not whether the file was emptied. signInKept, when given, becomes true
// only if values stayed in the file and a settings write failed as well; a file that was emptied
// gives false.
bool AgentSettings::clearCredentials(bool *signInKept)
{
    auto settings = openGroup(agentGroup);
    for (const QString &key : {Keys::accessToken, Keys::client, Keys::uid, Keys::filterType, Keys::filterParam,
                               Keys::login, Keys::password})
        settings->setValue(key, QString());
    bool written = settings.commit();
    // Cut to nothing, never rewritten: this needs no space, so that a full disk cannot keep the account
    // signed in for the next start.
    QFile file(m_signInFilePath);
    // Opening with Truncate is the whole step, as nothing is written afterwards. authHeaders takes
    // the empty file as a sign-out.
    bool forgotten = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!forgotten) {
        qWarning().noquote() << "The sign-in values could not be emptied:" << file.errorString();
        QFile values(m_signInFilePath);
        QByteArray kept;
        if (values.open(QIODevice::ReadOnly))
            kept = values.readAll();
        values.close();
        // Removing can succeed where opening for writing did not. The content was read beforehand
        // because the mark below needs its digest.
        forgotten = kept.isEmpty() || values.remove();
        // Values that stay on the disk are the ended sign-in's: the next start must not open the account with them.
        if (!forgotten) {
            settings->setValue(Keys::endedSignIn, digestOf(kept));
            // commit stands first so that the mark is still written when the earlier commit
            // failed; written stays false in that case.
            written = settings.commit() && written;
            qWarning() << "The sign-in values that stay are marked ended:" << written;
        }
    }
    if (signInKept)
        *signInKept = !forgotten && !written;
    return written;
}

LogHeaders AgentSettings::logHeaders() const
{
    const QString email = openFile()->value(Keys::emailPath).toString();
    return LogHeaders(HeaderValues::appVersion, LogServer::uploadToken.toUtf8(), HeaderValues::platformName,
                      email.toUtf8());
}

bool AgentSettings::setLocation(double latitude, double longitude, double zoom)
{
    qInfo() << "Save location.";
    auto settings = openGroup(agentGroup);
    settings->setValue(Keys::latitude, latitude);
    settings->setValue(Keys::longitude, longitude);
    settings->setValue(Keys::zoom, zoom);
    const bool written = settings.commit();
    qInfo() << "Save location - done.";
    return written;
}

std::tuple<double, double, double> AgentSettings::location() const
{
    auto settings = openGroup(agentGroup);
    // Without a stored location this gives 55.7542, 37.6155 at zoom 1.0, and the caller cannot
    // tell these defaults from saved values.
    return {settings->value(Keys::latitude, 55.7542).toDouble(), settings->value(Keys::longitude, 37.6155).toDouble(),
            settings->value(Keys::zoom, 1.0).toDouble()};
}

bool AgentSettings::clearLocation()
{
    auto settings = openGroup(agentGroup);
    // The keys are removed, not blanked: an empty text would convert to 0 in location() instead of
    // giving the default.
    for (const QString &key : {Keys::latitude, Keys::longitude, Keys::zoom})
        settings->remove(key);
    return settings.commit();
}

bool AgentSettings::setHomeGeo(const QVector<double> &position)
{
    qInfo() << "Save home geo.";
    // Numbers are joined by single blanks with none at the end, unlike the work position; readGeo
    // takes both forms.
    return setValue(agentGroup, Keys::homeGeo, geoTexts(position).join(QLatin1Char(' ')));
}

bool AgentSettings::setWorkGeo(const QVector<double> &position)
{
    qInfo() << "Save work geo.";
    // Each number is followed by a blank, as work_geo has always been stored.
    QString text;
    for (const QString &number : geoTexts(position))
        text += number + QLatin1Char(' ');
    const bool written = setValue(agentGroup, Keys::workGeo, text);
    qInfo() << "Save work geo - done.";
    return written;
}

QVector<double> AgentSettings::homeGeo() const
{
    return readGeo(Keys::homeGeo);
}

QVector<double> AgentSettings::workGeo() const
{
    return readGeo(Keys::workGeo);
}

QVector<double> AgentSettings::readGeo(const QString &key) const
{
    qInfo() << "Get" << key;
    const QString text = openFile()->value(QStringLiteral("%1/%2").arg(agentGroup, key)).toString();
    QVector<double> position;
    // A stored "55.5 37.25 " gives two numbers: SkipEmptyParts drops the empty piece after the
    // last blank, which would otherwise be added as a third value, 0.
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        position.append(part.toDouble());
    // A missing key and a blank text both end here, and the caller gets an empty vector.
    if (position.isEmpty())
        qWarning() << "Get empty" << key;
    else
        // Where the user lives or works stays out of the log.
        qInfo() << "Get" << key << "- done";
    return position;
}

bool AgentSettings::setAgentFilter(const QPair<QString, QString> &filter)
{
    // Type and parameter share one commit, so they are written together. clearCredentials blanks
    // both at sign-out.
    auto settings = openGroup(agentGroup);
    settings->setValue(Keys::filterType, filter.first);
    settings->setValue(Keys::filterParam, filter.second);
    return settings.commit();
}

QPair<QString, QString> AgentSettings::agentFilter() const
{
    auto settings = openGroup(agentGroup);
    return {settings->value(Keys::filterType).toString(), settings->value(Keys::filterParam).toString()};
}

bool AgentSettings::isLightThemeOn() const
{
    // The theme is light until a choice is stored. This reads by the full path while the setter
    // writes by group and key, so both must name the same entry.
    return openFile()->value(Keys::lightThemeOnPath, true).toBool();
}

bool AgentSettings::setLightThemeOn(bool on)
{
    return setValue(agentGroup, Keys::lightThemeOn, on);
}
