#include "JsonNetworkManager.h"

#include "common/constants/NetworkConstants.h"
#include "network/NetworkText.h"
#include "network/ReplySizeLimit.h"
#include "network/ReplyTimeout.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QNetworkReply>

#include <array>

namespace {

const QByteArray jsonContentType = QByteArrayLiteral("application/json");

QByteArray jsonBytes(const QVariantMap &body)
{
    return QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Indented);
}

/**
 * The sign-in values of the page a sign-in redirect leads to: "auth_token", "client_id" and "uid",
 * each followed by "=" and a value that ends at the next "&amp;" or at the end of the text. A page
 * that lacks any of the three gives none.
 */
bool readSignInValues(const QString &page, RawHeaderPairs &values)
{
    static const std::array<QPair<QString, QByteArray>, 3> keys = {{
        {QStringLiteral("auth_token"), HeaderNames::accessToken},
        {QStringLiteral("client_id"), HeaderNames::client},
        {QStringLiteral("uid"), HeaderNames::uid},
    }};
    static const QString separator = QStringLiteral("&amp;");
    RawHeaderPairs found;
    for (const auto &key : keys) {
        const int position = page.indexOf(key.first);
        if (position < 0)
            return false;
        const int start = position + key.first.size() + 1;
        const int end = page.indexOf(separator, position);
        found.append({key.second, page.mid(start, end < 0 ? -1 : end - start).toUtf8()});
    }
    values = found;
    return true;
}

/** The target lies on the host that answered, on the same port, by the same scheme or by https. */
bool onSameHost(const QUrl &from, const QUrl &to)
{
    const auto defaultPort = [](const QUrl &url) { return url.scheme() == QLatin1String("https") ? 443 : 80; };
    const bool scheme = to.scheme() == from.scheme() || to.scheme() == QLatin1String("https");
    return scheme && to.host().compare(from.host(), Qt::CaseInsensitive) == 0
        && to.port(defaultPort(to)) == from.port(defaultPort(from));
}

} // namespace

JsonNetworkManager::JsonNetworkManager(QObject *parent)
    : InterceptingNetworkManager(parent)
{
}

QNetworkRequest JsonNetworkManager::createRequest(const QString &baseUrl, const QString &path,
                                                  const QVariantMap &query, const QVariantMap &headers) const
{
    qInfo() << "Start creating request to" << urlTextForLog(QUrl(baseUrl + path, QUrl::TolerantMode));
    return createRequest(makeUrl(baseUrl, path, query), headers);
}

QNetworkRequest JsonNetworkManager::createRequest(const QUrl &url, const QVariantMap &headers) const
{
    const QNetworkRequest request = prepareRequest(url, jsonContentType, headers);
    qInfo() << "Request created.";
    return request;
}

void JsonNetworkManager::send(const QString &baseUrl, const QString &path, const JsonSuccessCallback &success,
                              const ErrorCallback &error, Type type, const QVariantMap &body,
                              const QVariantMap &query, const QVariantMap &headers, ReplyUse use, BodyLog bodyLog,
                              Session session, Redirects redirects)
{
    qInfo().noquote() << QStringLiteral("Start sending request: %1. Type: %2").arg(path, typeName(type));
    const QNetworkRequest request = createRequest(baseUrl, path, query, headers);

    QNetworkReply *reply = nullptr;
    switch (type) {
    case POST:
    case PUT: {
        const QByteArray bytes = jsonBytes(body);
        if (bodyLog == BodyLog::Masked)
            qInfo().noquote() << "@@@@@" << bodyTextForLog(QJsonObject::fromVariantMap(body));
        else
            qInfo() << "Body sent, not logged: it describes a person.";
        reply = type == POST ? manager().post(request, bytes)
                             : manager().put(request, bytes);
        break;
    }
    case GET:
      reply = manager().get(request);
      break;
    case PATCH:
        reply = sendCustom(request, "PATCH", body);
        break;
    case DELETE:
      reply = body.isEmpty() ? manager().deleteResource(request)
                             : sendCustom(request, "DELETE", body);
      break;
    }
    if (!reply) {
        failUnsupportedType(error);
        return;
    }

    // The bound first: until it is set, the network takes in all it can.
    ReplySizeLimit::set(reply);
    bindToSession(reply, session);
    ReplyTimeout::set(reply, m_replyTimeoutMs, ReplyTimeout::Abort);
    QElapsedTimer elapsed;
    elapsed.start();
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, elapsed, success, error, use, bodyLog, redirects] {
                handleReply(reply, elapsed, success, error, use, bodyLog, redirects);
            });
}

QNetworkReply *JsonNetworkManager::sendCustom(const QNetworkRequest &request, const QByteArray &verb,
                                              const QVariantMap &body)
{
    qInfo() << "Send custom request.";
    QNetworkRequest custom = request;
    custom.setRawHeader("HTTP", verb);
    auto *buffer = new QBuffer;
    buffer->setData(jsonBytes(body));
    buffer->open(QIODevice::ReadOnly);
    QNetworkReply *reply = manager().sendCustomRequest(custom, verb, buffer);
    buffer->setParent(reply);
    return reply;
}

void JsonNetworkManager::handleReply(QNetworkReply *reply, const QElapsedTimer &elapsed,
                                     const JsonSuccessCallback &success, const ErrorCallback &error, ReplyUse use,
                                     BodyLog bodyLog, Redirects redirects, bool redirectedBefore)
{
    qInfo().noquote() << QStringLiteral("'%1' response elapsed time: %2 s.")
                             .arg(urlTextForLog(reply->url()))
                             .arg(elapsed.elapsed() / 1000.0, 0, 'g', 6);
    if (isForeign(reply)) {
        dropForeign(reply, error);
        return;
    }
    bool readable = true;
    QJsonObject object = parseReply(reply, &readable);
    readable = readable || use == ReplyUse::Ignored;
    // A sign-in or identity reply describes a person: like the body that asked for it, it stays out.
    if (bodyLog == BodyLog::Masked) {
        qDebug() << "Response:";
        qDebug().noquote() << bodyTextForLog(object);
    } else {
        qDebug() << "Reply received, not logged: it describes a person.";
    }

    const int status = httpStatus(reply);
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // A relative Location counts from the URL that answered with it.
    const QUrl resolved = reply->url().resolved(target);
    // Only what reads may follow: a page that a write is sent on to says nothing of what the write did. A
    // page that redirects again is not followed: one step is all a move of an address takes.
    const bool follows = !redirectedBefore
        && (redirects == Redirects::SignInPage
            || (reply->operation() == QNetworkAccessManager::GetOperation && onSameHost(reply->url(), resolved)));
    const bool redirected = status >= 300 && status <= 399 && !target.isEmpty() && !ReplySizeLimit::exceeded(reply);
    if (redirected && !follows)
        qWarning().noquote() << "A redirect is not followed:" << urlTextForLog(resolved);
    if (redirected && follows) {
        qDebug() << "redirect" << urlTextForLog(resolved);
        if (redirects == Redirects::SignInPage) {
            QNetworkRequest request(resolved);
            request.setSslConfiguration(reply->request().sslConfiguration());
            QNetworkReply *page = followTo(request, reply);
            connect(page, &QNetworkReply::finished, this,
                    [this, page, object, success, error] { handleSignInPage(page, object, success, error); });
        } else {
            // The page is asked as the first address was, with the sign-in and device headers (on its own host
            // it answers only a request it knows), and its answer is read as the first one's would have been.
            QNetworkRequest request = reply->request();
            request.setUrl(resolved);
            QNetworkReply *page = followTo(request, reply);
            QElapsedTimer pageElapsed;
            pageElapsed.start();
            connect(page, &QNetworkReply::finished, this, [this, page, pageElapsed, success, error, use, bodyLog] {
                handleReply(page, pageElapsed, success, error, use, bodyLog, Redirects::WithinHost, true);
            });
        }
        reply->close();
        reply->deleteLater();
        return;
    }
    deliver(reply, std::move(object), readable, success, error, !m_isSierAuthorized);
}

QNetworkReply *JsonNetworkManager::followTo(const QNetworkRequest &request, const QNetworkReply *redirect)
{
    QNetworkReply *page = manager().get(request);
    ReplySizeLimit::set(page);
    bindAsBefore(page, redirect);
    ReplyTimeout::set(page, m_replyTimeoutMs, ReplyTimeout::Abort);
    return page;
}

void JsonNetworkManager::handleSignInPage(QNetworkReply *page, const QJsonObject &object,
                                          const JsonSuccessCallback &success, const ErrorCallback &error)
{
    if (isForeign(page)) {
        dropForeign(page, error);
        return;
    }
    // The page carries the sign-in values: it is never logged.
    const QByteArray bytes = ReplySizeLimit::takeBody(page);
    const QString text = ReplySizeLimit::exceeded(page) ? QString() : QString::fromUtf8(bytes.constData());
    RawHeaderPairs values;
    if (success && text.contains(QLatin1String("auth_token")) && readSignInValues(text, values)) {
        m_isSierAuthorized = true;
        success(QJsonObject(), values);
        page->close();
        page->deleteLater();
        return;
    }
    // The page is a sign-in page, not an answer: only the first reply's object decides.
    deliver(page, object, true, success, error, !m_isSierAuthorized);
}

void JsonNetworkManager::getRaw(const QString &baseUrl, const QString &path, const RawSuccessCallback &success,
                                const ErrorCallback &error, const QVariantMap &query, const QVariantMap &headers)
{
    qInfo().noquote() << QStringLiteral("Start sending request: %1.").arg(path);
    // No size limit: the bytes are a document the caller keeps, not an answer to parse.
    QNetworkReply *reply =
        manager().get(createRequest(baseUrl, path, query, headers));
    bindToSession(reply, Session::Bound);
    ReplyTimeout::set(reply, m_replyTimeoutMs, ReplyTimeout::Abort);
    QElapsedTimer elapsed;
    elapsed.start();
    connect(reply, &QNetworkReply::finished, this, [this, reply, elapsed, success, error] {
        qInfo().noquote() << QStringLiteral("'%1' response elapsed time: %2 s.")
                                 .arg(urlTextForLog(reply->url()))
                                 .arg(elapsed.elapsed() / 1000.0, 0, 'g', 6);
        if (isForeign(reply)) {
            dropForeign(reply, error);
            return;
        }
        const QByteArray bytes = reply->readAll();
        // A document cut short by a dropped connection is no document, whatever the status says.
        const bool cutShort = bodyCutShort(reply, bytes.size());
        if (isSuccess(reply) && !cutShort) {
            qInfo() << "Request sended.";
            if (success)
                success(bytes, reply->rawHeaderPairs());
        } else {
            reportRefusedToken(reply);
            const NetworkFailure failed = bytes.isEmpty() && !cutShort
                ? NetworkFailure(failureText(reply, QJsonObject()), failureCause(reply, true), httpStatus(reply))
                : NetworkFailure(tr("Ошибка загрузки"),
                                 cutShort ? NetworkFailure::ConnectionLost : failureCause(reply, true),
                                 httpStatus(reply));
            qWarning() << "Sending error:" << failed.text;
            if (error)
                error(failed);
        }
        reply->close();
        reply->deleteLater();
    });
}
