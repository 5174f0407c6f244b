#include "SettingsGroup.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QDebug>

/** The one QSettings of a file while any group of it lives. */
struct SharedFile
{
    SharedFile(const QString &path, QSettings::Format format)
        : path(path)
        , format(format)
        , settings(open())
    {
    }

    std::shared_ptr<QSettings> open() const
    {
        auto made = std::make_shared<QSettings>(path, format);
        // Deployment files are edited by hand; UTF-8 lets them hold Cyrillic as it is typed.
        made->setIniCodec("UTF-8");
        return made;
    }

    QString path;
    QSettings::Format format;
    std::shared_ptr<QSettings> settings;
};

namespace {

void leaveAllGroups(QSettings &settings)
{
    while (!settings.group().isEmpty())
        settings.endGroup();
}

std::shared_ptr<SharedFile> sharedFile(const QString &filePath, QSettings::Format format)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<SharedFile>> files;
    QMutexLocker locker(&mutex);
    std::shared_ptr<SharedFile> file = files.value(filePath).lock();
    if (!file) {
        file = std::make_shared<SharedFile>(filePath, format);
        files.insert(filePath, file);
    }
    return file;
}

} // namespace

SettingsGroup::SettingsGroup(const QString &filePath)
    : m_filePath(filePath)
    , m_file(sharedFile(filePath, QSettings::IniFormat))
{
}

SettingsGroup::Access::Access(const std::shared_ptr<SharedFile> &file, const QString &group)
    : m_file(file)
    , m_settings(file->settings)
    , m_outerGroup(m_settings->group())
{
    leaveAllGroups(*m_settings);
    // Reads the file again only when it changed since it was last read or written.
    m_settings->sync();
    if (!group.isEmpty())
        m_settings->beginGroup(group);
}

SettingsGroup::Access::Access(Access &&other) noexcept
    : m_file(std::move(other.m_file))
    , m_settings(std::move(other.m_settings))
    , m_outerGroup(std::move(other.m_outerGroup))
    , m_committed(other.m_committed)
{
}

SettingsGroup::Access::~Access()
{
    if (!m_settings)
        return;
    leaveAllGroups(*m_settings);
    if (!m_committed)
        m_settings->sync();
    if (!m_outerGroup.isEmpty())
        m_settings->beginGroup(m_outerGroup);
}

bool SettingsGroup::Access::commit()
{
    const QString group = m_settings->group();
    leaveAllGroups(*m_settings);
    m_settings->sync();
    m_committed = true;
    bool written = m_settings->status() == QSettings::NoError;
    if (!written && m_file->settings == m_settings) {
        // A QSettings keeps the first error it met for good: a fresh one on the file tells about the writes
        // of now, the refused ones among them, which Qt keeps for the file and tries again at every sync.
        m_file->settings = m_file->open();
        m_file->settings->sync();
        written = m_file->settings->status() == QSettings::NoError;
    }
    if (!written)
        qWarning().noquote() << "The settings file refused a write; it is tried again at the next one:"
                             << m_file->path;
    if (!group.isEmpty())
        m_settings->beginGroup(group);
    return written;
}

SettingsGroup::Access SettingsGroup::openGroup(const QString &group) const
{
    return Access(m_file, group);
}

SettingsGroup::Access SettingsGroup::openFile() const
{
    return Access(m_file, QString());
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
bool SettingsGroup::setValue(const QString &group, const QString &key, const QVariant &value)
{
    Access access = openGroup(group);
    if (!alreadyStored(*access, key, value))
        access->setValue(key, value);
    return access.commit();
}

bool SettingsGroup::remove(const QString &group, const QString &key)
{
    Access access = openGroup(group);
    access->remove(key);
    return access.commit();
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
