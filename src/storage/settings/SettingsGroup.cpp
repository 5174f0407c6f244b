#include "SettingsGroup.h"

SettingsGroup::SettingsGroup(const QString &filePath)
    : m_filePath(filePath)
{
}

std::unique_ptr<QSettings> SettingsGroup::openGroup(const QString &group) const
{
    auto settings = openFile();
    settings->beginGroup(group);
    return settings;
}

std::unique_ptr<QSettings> SettingsGroup::openFile() const
{
    auto settings = std::make_unique<QSettings>(m_filePath, format());
    // Deployment files are edited by hand; UTF-8 lets them hold Cyrillic as it is typed.
    settings->setIniCodec("UTF-8");
    return settings;
}

QVariant SettingsGroup::value(const QString &group, const QString &key, const QVariant &defaultValue) const
{
    return openGroup(group)->value(key, defaultValue);
}

void SettingsGroup::setValue(const QString &group, const QString &key, const QVariant &value)
{
    openGroup(group)->setValue(key, value);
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
