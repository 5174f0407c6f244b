#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

/**
 * The common part of the settings groups: the INI file a group lives in. Groups keep no values:
 * every operation opens the file anew, so a change made from outside is seen at the next read.
 */
class SettingsGroup
{
public:
    explicit SettingsGroup(const QString &filePath);

    QString filePath() const { return m_filePath; }
    QSettings::Format format() const { return QSettings::IniFormat; }

protected:
    /** The file opened inside the given group; changes are written when the object goes. */
    std::unique_ptr<QSettings> openGroup(const QString &group) const;
    /** The file opened at its top level, for keys addressed by their full path. */
    std::unique_ptr<QSettings> openFile() const;

    QVariant value(const QString &group, const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &group, const QString &key, const QVariant &value);
    void remove(const QString &group, const QString &key);

    /** A list of ints as the INI file gives it back: a list, a list of texts, or one value. */
    static QList<int> intList(const QVariant &value);
    static QVariantList variantList(const QList<int> &numbers);

private:
    QString m_filePath;
};
