#pragma once

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

/**
 * Points the application's data location into a fresh temporary folder while it lives. The folder's
 * name holds "jpg", so that a path edit that looks past the file name shows.
 */
class TemporaryDataFolder
{
public:
    TemporaryDataFolder()
        : m_previous(qgetenv("XDG_DATA_HOME"))
        , m_dir(QDir::tempPath() + QStringLiteral("/data.jpg-XXXXXX"))
    {
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
    }

    ~TemporaryDataFolder() { qputenv("XDG_DATA_HOME", m_previous); }

    TemporaryDataFolder(const TemporaryDataFolder &) = delete;
    TemporaryDataFolder &operator=(const TemporaryDataFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    /** The application's data folder below the temporary one (not created until used). */
    QString dataPath() const { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
    QString filePath(const QString &relative) const { return QDir(dataPath()).filePath(relative); }

private:
    QByteArray m_previous;
    QTemporaryDir m_dir;
};
