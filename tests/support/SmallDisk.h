#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>

/** A small file system of its own for the data folder, as a device whose storage can fill up. */
class SmallDisk
{
public:
    SmallDisk()
    {
        if (!m_mountPoint.isValid())
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                QStringLiteral("-o"), QStringLiteral("size=8m"),
                                                                QStringLiteral("tmpfs"), m_mountPoint.path()})
                    == 0;
    }
    ~SmallDisk()
    {
        if (!m_mounted)
            return;
        // Only files nobody holds open let the file system go, also after a failed check.
        m_filler.close();
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
        if (QProcess::execute(QStringLiteral("umount"), {m_mountPoint.path()}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_mountPoint.path()});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_mountPoint.path(); }

    /** Takes every byte left, as photos and videos do on a phone. */
    bool fill()
    {
        m_filler.setFileName(QDir(path()).filePath(QStringLiteral("filler")));
        if (!m_filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (m_filler.write(block) == block.size()) {
        }
        // The last partial block, byte by byte.
        while (m_filler.write("f", 1) == 1) {
        }
        return true;
    }
    /** Takes every byte but about the given number (whole pages of the file system), as a nearly full phone. */
    bool fillLeaving(qint64 bytes)
    {
        if (!fill())
            return false;
        m_filler.flush();
        return m_filler.resize(std::max<qint64>(0, m_filler.size() - bytes));
    }
    /** Space again, as after the inspector deleted some files. */
    void free()
    {
        m_filler.close();
        m_filler.remove();
    }

private:
    QTemporaryDir m_mountPoint;
    QFile m_filler;
    bool m_mounted = false;
};
