/*
 * Keeps a single account-switch record as compact JSON in a file next to the settings file.
 * Writing replaces the record, and reading accepts it only with a known phase and both keys.
 * Nothing is cached, so each call works on the disk and the record is still there after a restart.
 */
#include "AccountSwitchSettings.h"

#include "common/utils/KeptFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// These names are the file's format: with one renamed, a record already on the disk would read as
// if that value were missing.
const QString switchFileName = QStringLiteral("accountswitch.json");
const QString phaseKey = QStringLiteral("phase");
const QString fromKeyKey = QStringLiteral("fromKey");
const QString toKeyKey = QStringLiteral("toKey");
const QString fromIdKey = QStringLiteral("fromId");
const QString fromEmailKey = QStringLiteral("fromEmail");
const QString fromFirstNameKey = QStringLiteral("fromFirstName");
const QString fromLastNameKey = QStringLiteral("fromLastName");
const QString fromMiddleNameKey = QStringLiteral("fromMiddleName");
const QString fromAccountTypeKey = QStringLiteral("fromAccountType");

} // namespace

// Only the folder of the given path is used: /data/app.ini leads to /data/accountswitch.json.
AccountSwitchSettings::AccountSwitchSettings(const QString &settingsFilePath)
    : m_filePath(QFileInfo(settingsFilePath).dir().filePath(switchFileName))
{
}

bool AccountSwitchSettings::setAccountSwitch(const AccountSwitch &record)
{
    // The phase is stored as its number, so the enum's values 1 and 2 must keep their meaning for
    // records already written.
    const QJsonObject values{{phaseKey, static_cast<int>(record.phase)},
                             {fromKeyKey, record.fromKey},
                             {toKeyKey, record.toKey},
                             {fromIdKey, record.from.id},
                             {fromEmailKey, record.from.email},
                             {fromFirstNameKey, record.from.firstName},
                             {fromLastNameKey, record.from.lastName},
                             {fromMiddleNameKey, record.from.middleName},
                             {fromAccountTypeKey, record.from.accountType}};
    // Creates the folder when it is missing, since a file cannot be written into one that does not
    // exist.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QString error;
    if (KeptFile::writeWhole(m_filePath, QJsonDocument(values).toJson(QJsonDocument::Compact), &error)
        != KeptFile::Written) {
        qWarning().noquote() << "The account switch was not recorded:" << error;
        return false;
    }
    return true;
}

boost::optional<AccountSwitch> AccountSwitchSettings::accountSwitch() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return boost::none;
    // An empty file is a switch that ended.
    const QJsonObject values = QJsonDocument::fromJson(file.readAll()).object();
    // Empty or broken JSON gives an empty object, whose missing phase reads as 0. That is neither
    // 1 nor 2, so the result is none.
    const int phase = values.value(phaseKey).toInt();
    if (phase != static_cast<int>(AccountSwitch::Phase::SettingAside)
        && phase != static_cast<int>(AccountSwitch::Phase::BringingBack))
        return boost::none;
    AccountSwitch record;
    record.phase = static_cast<AccountSwitch::Phase>(phase);
    record.fromKey = values.value(fromKeyKey).toString();
    record.toKey = values.value(toKeyKey).toString();
    record.from.id = values.value(fromIdKey).toInt();
    record.from.email = values.value(fromEmailKey).toString();
    record.from.firstName = values.value(fromFirstNameKey).toString();
    record.from.lastName = values.value(fromLastNameKey).toString();
    record.from.middleName = values.value(fromMiddleNameKey).toString();
    record.from.accountType = values.value(fromAccountTypeKey).toString();
    // A missing value reads as empty text, so this also turns down a record that lacks either key
    // altogether.
    if (record.fromKey.isEmpty() || record.toKey.isEmpty())
        return boost::none;
    return record;
}

bool AccountSwitchSettings::clearAccountSwitch()
{
    // Without this check the removal of a missing file would fail, and the opening below would
    // create an empty one.
    if (!QFileInfo::exists(m_filePath))
        return true;
    // Removed, or else cut to nothing: neither needs space.
    QFile file(m_filePath);
    // The file is opened only when removing it failed. Opening with Truncate already empties it,
    // and accountSwitch then finds no phase in it.
    if (file.remove() || file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    qWarning().noquote() << "The account switch could not be ended:" << file.errorString();
    return false;
}
