#include "InterceptingNetworkManager.h"

#include "common/constants/NetworkConstants.h"
#include "network/IRequestInterceptor.h"
#include "network/NetworkText.h"
#include "storage/settings/SignInSession.h"

#include <QMetaEnum>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace {

/** The reply's property that holds the number of the session its request was asked under. */
const char sessionProperty[] = "signInSession";

} // namespace

InterceptingNetworkManager::InterceptingNetworkManager(QObject *parent)
    : BaseNetworkManager(parent)
{
}

void InterceptingNetworkManager::addInterceptor(IRequestInterceptor *interceptor)
{
    m_interceptors.append(interceptor);
}

void InterceptingNetworkManager::setSslConfiguration(QSslConfiguration *configuration)
{
    m_sslConfiguration = configuration;
}

void InterceptingNetworkManager::setSession(const SignInSession *session)
{
    m_session = session;
}

void InterceptingNetworkManager::bindToSession(QNetworkReply *reply, Session session)
{
    if (!m_session || session == Session::Unbound)
        return;
    reply->setProperty(sessionProperty, m_session->number());
    // The account's last word is sent whole; its late reply is still dropped on arrival.
    if (m_session->isEnding())
        return;
    // Queued: the callbacks of what is aborted run after the sign-out or sign-in has done its work.
    connect(m_session, &SignInSession::renewed, reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void InterceptingNetworkManager::bindAsBefore(QNetworkReply *reply, const QNetworkReply *before)
{
    const QVariant stamp = before->property(sessionProperty);
    if (!m_session || !stamp.isValid())
        return;
    reply->setProperty(sessionProperty, stamp);
    connect(m_session, &SignInSession::renewed, reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

bool InterceptingNetworkManager::isForeign(const QNetworkReply *reply) const
{
    const QVariant stamp = reply->property(sessionProperty);
    return m_session && stamp.isValid() && stamp.toULongLong() != m_session->number();
}

void InterceptingNetworkManager::dropForeign(QNetworkReply *reply, const ErrorCallback &error)
{
    // The reply, a success or a failure, is the account's that was signed in when it was asked: the
    // storage open now is another's, and a refusal says nothing about the sign-in of now.
    qWarning().noquote() << "A reply asked under an ended sign-in is dropped:" << urlTextForLog(reply->url());
    if (error)
        error(NetworkFailure(SignInSession::changedText(), NetworkFailure::AccountChanged));
    reply->close();
    reply->deleteLater();
}

QVariantMap InterceptingNetworkManager::interceptorHeaders() const
{
    QVariantMap headers;
    for (IRequestInterceptor *interceptor : m_interceptors) {
        QNetworkRequest request;
        interceptor->intercept(request);
        for (const QByteArray &name : request.rawHeaderList())
            headers.insert(QString::fromUtf8(name), request.rawHeader(name));
    }
    return headers;
}

QString InterceptingNetworkManager::typeName(Type type)
{
    return QString::fromLatin1(QMetaEnum::fromType<Type>().valueToKey(type));
}

QUrl InterceptingNetworkManager::makeUrl(const QString &baseUrl, const QString &path, const QVariantMap &query)
{
    QUrl url(baseUrl + path, QUrl::TolerantMode);
    if (query.isEmpty())
        return url;
    QByteArrayList items;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        items.append(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value().toString()));
    url.setQuery(QString::fromLatin1(items.join('&')), QUrl::StrictMode);
    return url;
}

QNetworkRequest InterceptingNetworkManager::prepareRequest(const QUrl &url, const QByteArray &contentType,
                                                           const QVariantMap &headers) const
{
    QNetworkRequest request(url);
    for (IRequestInterceptor *interceptor : m_interceptors)
        interceptor->intercept(request);
    if (!contentType.isEmpty())
        request.setRawHeader("Content-Type", contentType);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        const QVariant &value = it.value();
        const QByteArray bytes =
            value.type() == QVariant::ByteArray ? value.toByteArray() : value.toString().toUtf8();
        request.setRawHeader(it.key().toUtf8(), presentHeaderValue(bytes));
    }
    if (m_sslConfiguration)
        request.setSslConfiguration(*m_sslConfiguration);
    return request;
}

void InterceptingNetworkManager::deliver(QNetworkReply *reply, QJsonObject object, bool readable,
                                         const JsonSuccessCallback &success, const ErrorCallback &error,
                                         bool signalAuthorization)
{
    if (replyFault(reply, readable).isEmpty() && isSuccess(reply)) {
        qInfo() << "Request sended.";
        if (success)
            success(std::move(object), reply->rawHeaderPairs());
    } else {
        if (signalAuthorization)
            reportRefusedToken(reply);
        const NetworkFailure failed = failure(reply, object, readable);
        qWarning() << "Sending error:" << failed.text << failed.cause;
        qWarning().noquote() << "JSON Server answer:" << bodyTextForLog(object);
        if (error)
            error(failed);
    }
    reply->close();
    reply->deleteLater();
}

void InterceptingNetworkManager::reportRefusedToken(const QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::AuthenticationRequiredError)
        return;
    // A request still in flight from before a sign-in carries the earlier token: its refusal says
    // nothing about the user signed in now.
    const QByteArray sent = reply->request().rawHeader(HeaderNames::accessToken);
    const QByteArray stored = interceptorHeaders().value(QString::fromLatin1(HeaderNames::accessToken)).toByteArray();
    // With nobody signed in there is no sign-in to end, and no page to change.
    if (stored.isEmpty()) {
        qInfo() << "A request was refused while nobody is signed in; nothing to sign out";
        return;
    }
    if (sent != stored) {
        qInfo() << "A request made with an earlier token was refused; the current sign-in stays";
        return;
    }
    emit authorizationFailed();
}

void InterceptingNetworkManager::failUnsupportedType(const ErrorCallback &error)
{
    const QString message = tr("Неподдерживаемый тип запроса");
    qWarning() << "Sending error:" << message;
    if (error)
        QTimer::singleShot(0, this, [error, message] { error(NetworkFailure(message, NetworkFailure::Unsendable)); });
}
