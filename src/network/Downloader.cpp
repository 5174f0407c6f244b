#include "Downloader.h"

#include "common/utils/KeptFile.h"
#include "network/NetworkText.h"
#include "network/ReplyTimeout.h"
#include "storage/settings/SignInSession.h"

#include <QMetaEnum>
#include <QNetworkReply>

#include <memory>

namespace {

// The network waits while the reply holds this much unwritten.
constexpr qint64 readBufferBytes = 1024 * 1024;

} // namespace

/** The file a download writes to, beside its final path until it has arrived whole. */
struct Downloader::Target
{
    explicit Target(const QString &path)
        : file(path)
    {
    }

    KeptFile file;
    /** The sign-in the download was asked under; 0 for none. */
    quint64 session = 0;
    /** Why the file cannot be written; the reply is then aborted and read no further. */
    QString failure;
};

Downloader::Downloader(QObject *parent)
    : BaseNetworkManager(parent)
{
}

void Downloader::setSession(const SignInSession *session)
{
    m_session = session;
}

void Downloader::download(const QString &urlText, const QString &filePath, const std::function<void()> &finished,
                          const std::function<void(qint64, qint64)> &progress,
                          const ErrorCallback &error)
{
    const QUrl url = QUrl::fromEncoded(urlText.toLocal8Bit(), QUrl::TolerantMode);
    if (url.isEmpty()) {
        // The caller may hold the busy indicator for this download: it must hear of its end.
        const QString message = tr("Не указан адрес файла для загрузки");
        qWarning().noquote() << message;
        if (error)
            error(NetworkFailure(message, NetworkFailure::Unaddressable));
        return;
    }
    qInfo().noquote() << QStringLiteral("Start downloading file \"%1\"").arg(urlTextForLog(url));

    QNetworkReply *reply = manager().get(QNetworkRequest(url));
    reply->setReadBufferSize(readBufferBytes);
    auto target = std::make_shared<Target>(filePath);
    if (m_session) {
        target->session = m_session->number();
        // Queued: the callbacks of what is aborted run after the sign-out or sign-in has done its work.
        connect(m_session, &SignInSession::renewed, reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }
    ReplyTimeout::setStall(reply, m_stallTimeoutMs);
    connect(reply, &QNetworkReply::downloadProgress, this, [progress](qint64 received, qint64 total) {
        qInfo() << "Download progress:" << received << "/" << total;
        // A copy: the call may drop the download and, with it, this slot.
        const auto report = progress;
        if (report)
            report(received, total);
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, target] { writeAvailable(reply, *target); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, target, finished, error] {
        const NetworkFailure failure = finish(reply, *target);
        reply->close();
        reply->deleteLater();
        // Copies: a callback may destroy this downloader, and with it the slot that holds them.
        const auto done = finished;
        const auto failed = error;
        if (!failure.text.isEmpty()) {
            if (failed)
                failed(failure);
        } else if (done) {
            done();
        }
    });
}

QString Downloader::failedDownloadText(int networkError, int status)
{
    return tr("Ошибка загрузки файла (%1). HTTP ошибка: %2")
        .arg(QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(networkError)))
        .arg(status);
}

QString Downloader::notStoredText(const KeptFile &file)
{
    if (file.outcome() == KeptFile::NoRoom)
        return tr("Файл \"%1\" не сохранен: на устройстве нет места. Освободите место и повторите.")
            .arg(file.fileName());
    return tr("Файл \"%1\" не сохранен").arg(file.fileName());
}

void Downloader::writeAvailable(QNetworkReply *reply, Target &target)
{
    // Read whatever comes, so that the network goes on to the end; only a successful reply's body
    // is the file.
    const QByteArray bytes = reply->read(reply->bytesAvailable());
    if (bytes.isEmpty() || !target.failure.isEmpty() || !isSuccess(reply))
        return;
    if (!target.file.isOpen() && !target.file.open()) {
        // Told once, when the download ends.
        target.failure = target.file.outcome() == KeptFile::NoRoom
            ? notStoredText(target.file)
            : tr("Ошибка открытия файла на запись ") + target.file.fileName();
        reply->abort();
        return;
    }
    if (!target.file.write(bytes)) {
        target.failure = notStoredText(target.file);
        reply->abort();
        return;
    }
}

NetworkFailure Downloader::finish(QNetworkReply *reply, Target &target)
{
    const auto fail = [&](const QString &message, NetworkFailure::Cause cause, const QString &detail = QString()) {
        // The target is left as it was, and the part that came goes now.
        target.file.cancel();
        if (detail.isEmpty())
            qWarning().noquote() << message;
        else
            qWarning().noquote() << message << detail;
        return NetworkFailure(message, cause, httpStatus(reply));
    };
    if (m_session && target.session != 0 && target.session != m_session->number()) {
        // The file is the account's that was signed in when it was asked: it never takes its place.
        qWarning().noquote() << "A download asked under an ended sign-in is dropped:" << urlTextForLog(reply->url());
        return fail(SignInSession::changedText(), NetworkFailure::AccountChanged);
    }
    // The file could not be written on the phone: no later download writes it either, until the inspector frees
    // space.
    if (!target.failure.isEmpty())
        return fail(target.failure, NetworkFailure::NotStored);
    if (!isSuccess(reply)) {
        // A missing file too: nothing was downloaded, and the caller must not take the target for it.
        return fail(failedDownloadText(reply->error(), httpStatus(reply)), failureCause(reply, true));
    }
    writeAvailable(reply, target);
    if (!target.failure.isEmpty())
        return fail(target.failure, NetworkFailure::NotStored);
    if (bodyCutShort(reply, target.file.written())) {
        // Told as Qt tells a drop it noticed, so that callers see one text for both.
        return fail(failedDownloadText(QNetworkReply::RemoteHostClosedError, httpStatus(reply)),
                    NetworkFailure::ConnectionLost, QStringLiteral("after %1 of %2 bytes")
                        .arg(target.file.written())
                        .arg(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()));
    }
    if (target.file.written() == 0) {
        // An empty document is no document.
        return fail(tr("Сервер вернул пустой файл"), NetworkFailure::Unreadable, target.file.fileName());
    }
    qInfo() << "File is downloaded succesfully";
    qInfo().noquote() << QStringLiteral("%1 bytes is actually written").arg(target.file.written());
    // Taken for written only when the disk holds every byte: the caller's row names no short file.
    if (target.file.commit() != KeptFile::Written) {
        const QString message = notStoredText(target.file);
        qWarning() << message << target.file.errorString();
        return NetworkFailure(message, NetworkFailure::NotStored, httpStatus(reply));
    }
    qInfo().noquote() << QStringLiteral("File \"%1\" saved").arg(target.file.fileName());
    return NetworkFailure(QString(), NetworkFailure::Other);
}
