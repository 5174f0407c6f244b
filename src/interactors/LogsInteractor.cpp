/*
 * Builds a multipart form around a log file opened from disk and posts it to the log server
 * through the shared network manager. The path overload of sendLogFile makes the form and the
 * query, then hands both to the form overload, which does the sending. A file that cannot be
 * opened ends the call before any request, and the outcome reaches the caller through optional
 * callbacks.
 */
#include "LogsInteractor.h"

#include "common/constants/NetworkConstants.h"
#include "common/utils/UrlUtils.h"
#include "network/MultiPartNetworkManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonObject>

namespace {

const QByteArray textPlain = QByteArrayLiteral("text/plain");

// The name goes between the quotes as it is, so it must hold no quote itself: "comment" gives
// form-data; name="comment".
QHttpPart textPart(const QByteArray &name, const QByteArray &body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArrayLiteral("form-data; name=\"") + name + '"');
    part.setHeader(QNetworkRequest::ContentTypeHeader, textPlain);
    part.setBody(body);
    return part;
}

QString openFailure(const QString &path)
{
    return QCoreApplication::translate("LogsInteractor", "Не удалось открыть файл %1").arg(path);
}

} // namespace

QString LogsInteractor::defaultServerUrl()
{
    return buildServerUrl(LogServer::host, LogServer::port, false);
}

LogsInteractor::LogsInteractor(MultiPartNetworkManager *network, const QString &serverUrl)
    : m_network(network)
    , m_serverUrl(serverUrl)
{
}

QHttpMultiPart *LogsInteractor::makeLogFileMultiPart(const QString &path)
{
    // Opened before the form exists, so a failure returns with nothing but the file object to
    // free, which the unique_ptr does.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        qWarning() << "Can not open log file" << path << file->errorString();
        return nullptr;
    }
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multipart->append(textPart("name", "Aurora log file"));
    multipart->append(textPart("comment", "test comment"));
    multipart->append(textPart("other_json", R"({"some_key":1})"));

    QHttpPart filePart;
    filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(QFileInfo(path).fileName()));
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, textPlain);
    filePart.setBodyDevice(file.get());
    // The part only borrows the device, which must stay open until the upload has read it. As a
    // child of the form, the file is deleted together with it.
    file.release()->setParent(multipart);
    multipart->append(filePart);
    return multipart;
}

QVariantMap LogsInteractor::makeLogQueryMap()
{
    return {{QStringLiteral("name"), QStringLiteral("Аврора as queries")}};
}

void LogsInteractor::sendLogFile(const QString &path, const std::function<void()> &success,
                                 const std::function<void(const QString &)> &error)
{
    QHttpMultiPart *multipart = makeLogFileMultiPart(path);
    if (!multipart) {
        if (error)
            error(openFailure(path));
        return;
    }
    sendLogFile(multipart, makeLogQueryMap(), success, error);
}

void LogsInteractor::sendLogFile(QHttpMultiPart *multipart, const QVariantMap &query,
                                 const std::function<void()> &success,
                                 const std::function<void(const QString &)> &error)
{
    if (!multipart) {
        qWarning() << "Logs not sended." << "No log file";
        // No path is known here, so the message ends where the file name would stand.
        if (error)
            error(openFailure(QString()));
        return;
    }
    // The callbacks capture copies of the caller's functions and not this object, so a late reply
    // does not reach back into it.
    m_network->send(
        m_serverUrl, LogServer::uploadPath,
        [success](const QJsonObject &reply, const RawHeaderPairs &) {
            qInfo() << "Logs sended. Reply:" << reply;
            if (success)
                success();
        },
        [error](const QString &message) {
            qWarning() << "Logs not sended." << message;
            if (error)
                error(message);
        },
        MultiPartNetworkManager::POST, multipart, query, QVariantMap(), MultiPartNetworkManager::uploadTimeoutMs);
}
