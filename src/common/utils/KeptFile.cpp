#include "KeptFile.h"

#include "common/utils/FileUtils.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

constexpr qint64 copyPieceBytes = 64 * 1024;

/** Whether the volume of the path has no room left for a piece of a file. */
bool isVolumeFull(const QString &path)
{
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    // Less than a page: nothing more can be written there.
    return volume.isValid() && volume.bytesAvailable() < 4096;
}

} // namespace

KeptFile::KeptFile(const QString &path)
    : m_file(path)
    , m_path(path)
{
}

KeptFile::~KeptFile()
{
    if (m_file.isOpen())
        cancel();
}

bool KeptFile::open()
{
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    fail(m_file.errorString());
    return false;
}

bool KeptFile::write(const QByteArray &bytes)
{
    if (m_outcome != Written || !m_file.isOpen())
        return false;
    // The write goes into a buffer first: a refusal of the disk may come only with a later write, or the flush.
    if (m_file.write(bytes) != bytes.size()) {
        fail(m_file.errorString());
        return false;
    }
    m_written += bytes.size();
    return true;
}

KeptFile::Outcome KeptFile::commit()
{
    if (m_outcome != Written || !m_file.isOpen()) {
        cancel();
        return m_outcome == Written ? fail(QStringLiteral("The file was never opened")) : m_outcome;
    }
    // The commit's own flush does not report what it could not write: the last bytes are flushed, and their
    // error read, here.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
        const Outcome outcome = fail(m_file.errorString());
        cancel();
        return outcome;
    }
    // Before the file takes the path's place: one the disk holds short leaves the old file where it was.
    if (m_file.size() != m_written) {
        const Outcome outcome = fail(QStringLiteral("%1 of %2 bytes reached the disk").arg(m_file.size()).arg(m_written));
        cancel();
        return outcome;
    }
    if (!m_file.commit())
        return fail(m_file.errorString());
    // What the disk holds is the test: a file shorter than what was written is no file of it.
    const qint64 size = QFileInfo(m_path).size();
    if (size != m_written) {
        const bool full = isVolumeFull(m_path);
        // Told in the system's words where a full disk cut it, so that every reader of the text knows it.
        const QString error = QStringLiteral("%1%2 of %3 bytes reached the disk")
                                  .arg(full ? QStringLiteral("No space left on device: ") : QString())
                                  .arg(size)
                                  .arg(m_written);
        if (!QFile::remove(m_path))
            qWarning() << "The short file" << m_path << "could not be removed";
        m_error = error;
        m_outcome = full ? NoRoom : Failed;
        qInfo().noquote() << QStringLiteral("\"%1\" was not written whole: %2").arg(m_path, error);
        return m_outcome;
    }
    return Written;
}

void KeptFile::cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    // A cancelled write removes the file beside the path's and leaves the path's as it was.
    if (m_file.commit())
        qWarning() << "A cancelled write took the place of" << m_path;
}

KeptFile::Outcome KeptFile::fail(const QString &error)
{
    if (m_outcome != Written)
        return m_outcome;
    m_error = error.isEmpty() ? QStringLiteral("Unknown error") : error;
    // The system says so; a write cut without words is a full disk when the volume has no room left.
    m_outcome = isLackOfSpaceText(m_error) || isVolumeFull(m_path) ? NoRoom : Failed;
    // The caller tells the failure; this says why.
    qInfo().noquote() << QStringLiteral("\"%1\" could not be written: %2").arg(m_path, m_error);
    return m_outcome;
}

KeptFile::Outcome KeptFile::writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    KeptFile file(path);
    const Outcome outcome = file.open() && file.write(bytes) ? file.commit() : file.outcome();
    file.cancel();
    if (error)
        *error = file.errorString();
    return outcome;
}

KeptFile::Outcome KeptFile::copy(const QString &source, const QString &target, QString *error)
{
    QFile input(source);
    KeptFile file(target);
    const auto ended = [&](Outcome outcome, const QString &why) {
        file.cancel();
        if (error)
            *error = why;
        return outcome;
    };
    if (!input.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("\"%1\" could not be read: %2").arg(source, input.errorString());
        return ended(Failed, input.errorString());
    }
    if (!file.open())
        return ended(file.outcome(), file.errorString());
    while (!input.atEnd()) {
        const QByteArray piece = input.read(copyPieceBytes);
        if (piece.isEmpty()) {
            qWarning().noquote() << QStringLiteral("\"%1\" could not be read: %2").arg(source, input.errorString());
            return ended(Failed, input.errorString());
        }
        if (!file.write(piece))
            return ended(file.outcome(), file.errorString());
    }
    const Outcome outcome = file.commit();
    return ended(outcome, file.errorString());
}
