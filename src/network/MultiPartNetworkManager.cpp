/*
 * Uploads a multipart body by POST or PUT and reports the outcome through callbacks. send() builds
 * the request, starts it, and ties the body, session and time-out to the reply before returning.
 * The finished handler then turns away a foreign reply, parses any other and leaves deliver() to
 * settle the result.
 */
#include "MultiPartNetworkManager.h"

#include "network/NetworkText.h"
#include "network/ReplySizeLimit.h"
#include "network/ReplyTimeout.h"

#include <QHttpMultiPart>
#include <QNetworkReply>

MultiPartNetworkManager::MultiPartNetworkManager(QObject *parent)
    : InterceptingNetworkManager(parent)
{
}

QNetworkRequest MultiPartNetworkManager::createRequest(const QString &baseUrl, const QString &path,
                                                       const QVariantMap &query, const QVariantMap &headers) const
{
    qInfo() << "Start creating request.";
    // No content type here: the multipart body brings its own, with its boundary.
    const QNetworkRequest request = prepareRequest(makeUrl(baseUrl, path, query), QByteArray(), headers);
    qInfo() << "Request created.";
    return request;
}

void MultiPartNetworkManager::send(const QString &baseUrl, const QString &path, const JsonSuccessCallback &success,
                                   const ErrorCallback &error, Type type, QHttpMultiPart *body,
                                   const QVariantMap &query, const QVariantMap &headers, int timeoutMs,
                                   ReplyUse use, Session session)
{
    qInfo().noquote() << QStringLiteral("Start sending request: %1. Type: %2").arg(path, typeName(type));
    // Refused before a request is built. No reply will exist to own the body, so it is deleted
    // here.
    if (type != POST && type != PUT) {
        delete body;
        failUnsupportedType(error);
        return;
    }
    if (!body)
        body = new QHttpMultiPart(QHttpMultiPart::FormDataType);

    const QNetworkRequest request = createRequest(baseUrl, path, query, headers);
    QNetworkReply *reply = type == POST ? manager().post(request, body)
                                        : manager().put(request, body);
    // The bound first: until it is set, the network takes in all it can.
    ReplySizeLimit::set(reply);
    // The upload reads the body while it runs, so the body must live as long as the reply and is
    // deleted with it.
    body->setParent(reply);
    bindToSession(reply, session);
    ReplyTimeout::set(reply, timeoutMs, ReplyTimeout::Abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply, success, error, use] {
        // Tested before parsing, so the content of a foreign reply is not logged here.
        if (isForeign(reply)) {
            dropForeign(reply, error);
            return;
        }
        bool readable = true;
        QJsonObject object = parseReply(reply, &readable);
        // An unparsed body counts against the reply only if JSON is required and the caller reads
        // it: with ReplyUse::Ignored the flag turns true again.
        readable = readable || !m_requiresJsonReply || use == ReplyUse::Ignored;
        qDebug() << "Response:";
        qDebug().noquote() << bodyTextForLog(object);
        deliver(reply, std::move(object), readable, success, error, true);
    });
}
