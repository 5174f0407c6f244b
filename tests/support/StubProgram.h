#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

/**
 * A program of the given name, first on PATH while this lives, that appends each argument list it is
 * started with to a log and then sleeps for the given time.
 */
class StubProgram
{
public:
    explicit StubProgram(const QString &name, double sleepSeconds = 0)
        : m_previousPath(qgetenv("PATH"))
    {
        const QString script = QDir(m_dir.path()).filePath(name);
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + logPath().toUtf8() + "'\nsleep "
                       + QByteArray::number(sleepSeconds) + "\n");
            file.close();
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        }
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_previousPath);
    }
    ~StubProgram() { qputenv("PATH", m_previousPath); }

    StubProgram(const StubProgram &) = delete;
    StubProgram &operator=(const StubProgram &) = delete;

    /** One line per start, the arguments joined by blanks. */
    QStringList startedWith() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString logPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("started.log")); }

    QByteArray m_previousPath;
    QTemporaryDir m_dir;
};
