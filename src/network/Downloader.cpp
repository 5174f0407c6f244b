#include "Downloader.h"

#include "network/NetworkText.h"

#include <QFile>
#include <QMetaEnum>
#include <QNetworkReply>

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
    connect(reply, &QNetworkReply::downloadProgress, this, [progress](qint64 received, qint64 total) {
        qInfo() << "Download progress:" << received << "/" << total;
        if (progress)
            progress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, filePath, finished, error] {
        if (isSuccess(reply)) {
            save(reply, filePath, finished, error);
        } else {
            // A missing file too: nothing was downloaded, and the caller must not take the target for it.
            const QString message = failedDownloadText(reply->error(), httpStatus(reply));
            qWarning() << message;
            if (error)
                error(message);
        }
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

void Downloader::save(QNetworkReply *reply, const QString &filePath, const std::function<void()> &finished,
                      const std::function<void(const QString &)> &error)
{
    const QByteArray content = reply->readAll();
    if (bodyCutShort(reply, content.size())) {
        // Told as Qt tells a drop it noticed, so that callers see one text for both; a file already at
        // the path stays as it was.
        const QString message = failedDownloadText(QNetworkReply::RemoteHostClosedError, httpStatus(reply));
        qWarning().noquote() << message << QStringLiteral("after %1 of %2 bytes")
                                               .arg(content.size())
                                               .arg(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        if (error)
            error(message);
        return;
    }
    if (content.isEmpty()) {
        // An empty document is no document: the target is left as it was.
        const QString message = tr("Сервер вернул пустой файл");
        qWarning().noquote() << message << filePath;
        if (error)
            error(message);
        return;
    }
    qInfo() << "File is downloaded succesfully";
    qInfo().noquote() << QStringLiteral("Going to save file \"%1\"").arg(filePath);
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString message = tr("Ошибка открытия файла на запись ") + filePath;
        qWarning() << message;
        if (error)
            error(message);
        return;
    }
    const qint64 written = file.write(content);
    file.close();
    qInfo().noquote() << QStringLiteral("%1 bytes is actually written").arg(written);
    if (written == content.size() && file.error() == QFileDevice::NoError) {
        qInfo().noquote() << QStringLiteral("File \"%1\" saved").arg(filePath);
        if (finished)
            finished();
        return;
    }
    file.remove();
    const QString message = tr("Файл \"%1\" не сохранен").arg(filePath);
    qWarning() << message;
    if (error)
        error(message);
}
