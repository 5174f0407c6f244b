#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

/**
 * The common part of the settings groups: the INI file a group lives in. Groups keep no values:
 * the file is the state. Every group of one file shares one QSettings, which looks at the file
 * again at each access (re-reading it only when it changed from outside) and writes a change
 * before the access ends.
 *
 * A write answers whether the file took it. A refused change stays pending for the file (Qt keeps
 * it for every QSettings of the file in this process) and goes out with the next write that
 * succeeds; until then the program reads it back, but a program started meanwhile does not.
 */
class SettingsGroup
{
public:
    explicit SettingsGroup(const QString &filePath);

    QString filePath() const { return m_filePath; }
    QSettings::Format format() const { return QSettings::IniFormat; }

protected:
    /**
     * The file, inside a group or at its top level, for the time the object lives. An access opened
     * while another is open (on any group of the file) leaves the outer one as it found it.
     */
    class Access
    {
    public:
        Access(const std::shared_ptr<struct SharedFile> &file, const QString &group);
        Access(Access &&other) noexcept;
        Access(const Access &) = delete;
        Access &operator=(const Access &) = delete;
        Access &operator=(Access &&) = delete;
        /** Writes what changed (unless commit did), then returns the file to the group the outer access had. */
        ~Access();

        /** Writes what changed now; whether the file took it. */
        [[nodiscard]] bool commit();

        QSettings *operator->() const { return m_settings.get(); }
        QSettings &operator*() const { return *m_settings; }

    private:
        std::shared_ptr<struct SharedFile> m_file;
        std::shared_ptr<QSettings> m_settings;
        QString m_outerGroup;
        bool m_committed = false;
    };

    /** The file opened inside the given group; changes are written when the access goes. */
    Access openGroup(const QString &group) const;
    /** The file opened at its top level, for keys addressed by their full path. */
    Access openFile() const;

    QVariant value(const QString &group, const QString &key, const QVariant &defaultValue = QVariant()) const;
    /** Whether the file took the value (true when it held it already). */
    [[nodiscard]] bool setValue(const QString &group, const QString &key, const QVariant &value);
    [[nodiscard]] bool remove(const QString &group, const QString &key);

    /** A list of ints as the INI file gives it back: a list, a list of texts, or one value. */
    static QList<int> intList(const QVariant &value);
    static QVariantList variantList(const QList<int> &numbers);

private:
    QString m_filePath;
    std::shared_ptr<struct SharedFile> m_file;
};
