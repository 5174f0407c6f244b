#include "Downloader.h"

#include "network/NetworkText.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QSaveFile>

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

    QSaveFile file;
    qint64 written = 0;
    /** Why the file cannot be written; the reply is then aborted and read no further. */
    QString failure;
};

Downloader::Downloader(QObject *parent)
    : BaseNetworkManager(parent)
{
}

void Downloader::download(const QString &urlText, const QString &filePath, const std::function<void()> &finished,
                          const std::function<void(qint64, qint64)> &progress,
                          const std::function<void(const QString &)> &error)
{
    const QUrl url = QUrl::fromEncoded(urlText.toLocal8Bit(), QUrl::TolerantMode);
    if (url.isEmpty()) {
        // The caller may hold the busy indicator for this download: it must hear of its end.
        const QString message = tr("Не указан адрес файла для загрузки");
        qWarning().noquote() << message;
        if (error)
            error(message);
        return;
    }
    qInfo().noquote() << QStringLiteral("Start downloading file \"%1\"").arg(urlTextForLog(url));

    QNetworkReply *reply = manager().get(QNetworkRequest(url));
    reply->setReadBufferSize(readBufferBytes);
    auto target = std::make_shared<Target>(filePath);
    connect(reply, &QNetworkReply::downloadProgress, this, [progress](qint64 received, qint64 total) {
        qInfo() << "Download progress:" << received << "/" << total;
        // Copies run: a caller may start its next download from inside, on this downloader.
        const auto onProgress = progress;
        if (onProgress)
            onProgress(received, total);
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, target] { writeAvailable(reply, *target); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, target, finished, error] {
        const auto onFinished = finished;
        const auto onError = error;
        finish(reply, *target, onFinished, onError);
        reply->deleteLater();
        reply->close();
    });
}

QString Downloader::failedDownloadText(int networkError, int status)
{
    return tr("Ошибка загрузки файла (%1). HTTP ошибка: %2")
        .arg(QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(networkError)))
        .arg(status);
}

void Downloader::writeAvailable(QNetworkReply *reply, Target &target)
{
    // Read whatever comes, so that the network goes on to the end; only a successful reply's body
    // is the file.
    const QByteArray bytes = reply->read(reply->bytesAvailable());
    if (bytes.isEmpty() || !target.failure.isEmpty() || !isSuccess(reply))
        return;
    if (!target.file.isOpen() && !target.file.open(QIODevice::WriteOnly)) {
        // Told once, when the download ends.
        target.failure = tr("Ошибка открытия файла на запись ") + target.file.fileName();
        reply->abort();
        return;
    }
    if (target.file.write(bytes) != bytes.size()) {
        target.failure = tr("Файл \"%1\" не сохранен").arg(target.file.fileName());
        reply->abort();
        return;
    }
    target.written += bytes.size();
}

void Downloader::finish(QNetworkReply *reply, Target &target, const std::function<void()> &finished,
                        const std::function<void(const QString &)> &error)
{
    const auto fail = [&](const QString &message, const QString &detail = QString()) {
        // The target is left as it was.
        target.file.cancelWriting();
        if (detail.isEmpty())
            qWarning().noquote() << message;
        else
            qWarning().noquote() << message << detail;
        if (error)
            error(message);
    };
    if (!target.failure.isEmpty()) {
        fail(target.failure);
        return;
    }
    if (!isSuccess(reply)) {
        // A missing file too: nothing was downloaded, and the caller must not take the target for it.
        fail(failedDownloadText(reply->error(), httpStatus(reply)));
        return;
    }
    writeAvailable(reply, target);
    if (!target.failure.isEmpty()) {
        fail(target.failure);
        return;
    }
    if (bodyCutShort(reply, target.written)) {
        // Told as Qt tells a drop it noticed, so that callers see one text for both.
        fail(failedDownloadText(QNetworkReply::RemoteHostClosedError, httpStatus(reply)),
             QStringLiteral("after %1 of %2 bytes")
                 .arg(target.written)
                 .arg(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()));
        return;
    }
    if (target.written == 0) {
        // An empty document is no document.
        fail(tr("Сервер вернул пустой файл"), target.file.fileName());
        return;
    }
    qInfo() << "File is downloaded succesfully";
    qInfo().noquote() << QStringLiteral("%1 bytes is actually written").arg(target.written);
    if (!target.file.commit()) {
        const QString message = tr("Файл \"%1\" не сохранен").arg(target.file.fileName());
        qWarning() << message << target.file.errorString();
        if (error)
            error(message);
        return;
    }
    qInfo().noquote() << QStringLiteral("File \"%1\" saved").arg(target.file.fileName());
    if (finished)
        finished();
}
