#include "SettingsGroup.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

void leaveAllGroups(QSettings &settings)
{
    while (!settings.group().isEmpty())
        settings.endGroup();
}

/** The one QSettings of a file while any group of it lives. */
std::shared_ptr<QSettings> sharedFile(const QString &filePath, QSettings::Format format)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<QSettings>> files;
    QMutexLocker locker(&mutex);
    std::shared_ptr<QSettings> settings = files.value(filePath).lock();
    if (!settings) {
        settings = std::make_shared<QSettings>(filePath, format);
        // Deployment files are edited by hand; UTF-8 lets them hold Cyrillic as it is typed.
        settings->setIniCodec("UTF-8");
        files.insert(filePath, settings);
    }
    return settings;
}

} // namespace

SettingsGroup::SettingsGroup(const QString &filePath)
    : m_filePath(filePath)
    , m_settings(sharedFile(filePath, QSettings::IniFormat))
{
}

SettingsGroup::Access::Access(const std::shared_ptr<QSettings> &settings, const QString &group)
    : m_settings(settings)
    , m_outerGroup(settings->group())
{
    leaveAllGroups(*m_settings);
    // Reads the file again only when it changed since it was last read or written.
    m_settings->sync();
    if (!group.isEmpty())
        m_settings->beginGroup(group);
}

SettingsGroup::Access::Access(Access &&other) noexcept
    : m_settings(std::move(other.m_settings))
    , m_outerGroup(std::move(other.m_outerGroup))
{
}

SettingsGroup::Access::~Access()
{
    if (!m_settings)
        return;
    leaveAllGroups(*m_settings);
    m_settings->sync();
    if (!m_outerGroup.isEmpty())
        m_settings->beginGroup(m_outerGroup);
}

SettingsGroup::Access SettingsGroup::openGroup(const QString &group) const
{
    return Access(m_settings, group);
}

SettingsGroup::Access SettingsGroup::openFile() const
{
    return Access(m_settings, QString());
}

QVariant SettingsGroup::value(const QString &group, const QString &key, const QVariant &defaultValue) const
{
    return openGroup(group)->value(key, defaultValue);
}

namespace {

/**
 * The file already holds value under key: a value of a kind whose text in the file is its plain text
 * form, and that text is what is stored. Other kinds are always written.
 */
bool alreadyStored(const QSettings &settings, const QString &key, const QVariant &value)
{
    switch (value.type()) {
    case QVariant::Bool:
    case QVariant::Int:
    case QVariant::UInt:
    case QVariant::LongLong:
    case QVariant::ULongLong:
    case QVariant::String:
        break;
    default:
        return false;
    }
    if (!settings.contains(key))
        return false;
    const QVariant stored = settings.value(key);
    return (stored.type() == QVariant::String || stored.type() == value.type())
           && stored.toString() == value.toString();
}

} // namespace

// A write rewrites and syncs the whole file: a value that is already there is not written again.
void SettingsGroup::setValue(const QString &group, const QString &key, const QVariant &value)
{
    const Access access = openGroup(group);
    if (!alreadyStored(*access, key, value))
        access->setValue(key, value);
}

void SettingsGroup::remove(const QString &group, const QString &key)
{
    openGroup(group)->remove(key);
}

QList<int> SettingsGroup::intList(const QVariant &value)
{
    QList<int> numbers;
    if (!value.isValid() || (value.type() == QVariant::String && value.toString().isEmpty()))
        return numbers;
    // A hand-edited file may hold a single number where a list is expected.
    const QVariantList entries = value.type() == QVariant::List || value.type() == QVariant::StringList
                                     ? value.toList()
                                     : QVariantList{value};
    for (const QVariant &entry : entries)
        numbers.append(entry.toInt());
    return numbers;
}

QVariantList SettingsGroup::variantList(const QList<int> &numbers)
{
    QVariantList list;
    list.reserve(numbers.size());
    for (int number : numbers)
        list.append(number);
    return list;
}
