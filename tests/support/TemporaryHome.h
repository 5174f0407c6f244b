#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

/**
 * Points HOME into a fresh temporary folder while it lives, so that the documents and download
 * locations of a test are its own.
 */
class TemporaryHome
{
public:
    TemporaryHome() : m_previous(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toUtf8()); }
    ~TemporaryHome() { qputenv("HOME", m_previous); }

    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

private:
    QByteArray m_previous;
    QTemporaryDir m_dir;
};
