#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

/**
 * A file written for keeping: it takes the place of the file at its path only once the disk holds every byte
 * written to it. Until then, and after any failure, the file at the path stays as it was, and no short file is
 * left where it would be taken for the whole one.
 *
 * QSaveFile alone does not do it: its commit takes a final flush that a full disk refused for a success, and puts
 * the short (for a file under its write buffer, empty) file in place.
 */
class KeptFile
{
public:
    /** How a write ended; the callers act on it. */
    enum Outcome {
        Written,
        /** The device has no room for the file: it goes once space is freed. */
        NoRoom,
        /** Any other refusal: the folder cannot be written, the source cannot be read. */
        Failed,
    };

    explicit KeptFile(const QString &path);
    /** A file neither committed nor cancelled is cancelled: the one at the path stays. */
    ~KeptFile();
    KeptFile(const KeptFile &) = delete;
    KeptFile &operator=(const KeptFile &) = delete;

    /** Opens the file beside the path's; false, with the outcome set, when it cannot be made. */
    [[nodiscard]] bool open();
    bool isOpen() const { return m_file.isOpen(); }
    /** Appends the bytes; false once any write is refused, and every later write is refused too. */
    [[nodiscard]] bool write(const QByteArray &bytes);
    /**
     * Puts the file in place when the disk holds every byte written (the last buffered bytes are flushed and their
     * error read first, and the size is read after); otherwise removes what was written and leaves the path's old
     * file as it was.
     */
    [[nodiscard]] Outcome commit();
    /** Drops what was written; the file at the path stays as it was. */
    void cancel();

    QString fileName() const { return m_path; }
    qint64 written() const { return m_written; }
    /** Written until a step fails; then why. */
    Outcome outcome() const { return m_outcome; }
    /** The system's words for the failure, for the log; empty while nothing failed. */
    QString errorString() const { return m_error; }

    /** The bytes as the whole file at the path. */
    [[nodiscard]] static Outcome writeWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    /** A copy of the source file at the target path, read and written piece by piece. */
    [[nodiscard]] static Outcome copy(const QString &source, const QString &target, QString *error = nullptr);

private:
    Outcome fail(const QString &error);

    QSaveFile m_file;
    QString m_path;
    qint64 m_written = 0;
    Outcome m_outcome = Written;
    QString m_error;
};
