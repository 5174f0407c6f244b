#include "BaseNetworkManager.h"

#include "common/constants/NetworkConstants.h"
#include "network/NetworkText.h"
#include "network/ReplySizeLimit.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

namespace {

const QString arrayKey = QStringLiteral("magic_array_key");

struct ErrorTexts
{
    QHash<int, QString> byNetworkError;
    QHash<int, QString> byStatus;
};

} // namespace

BaseNetworkManager::BaseNetworkManager(QObject *parent)
    : QObject(parent)
{
}

QNetworkAccessManager &BaseNetworkManager::manager() {
  if (!m_manager)
    m_manager = std::make_unique<QNetworkAccessManager>();
  return *m_manager;
}

bool BaseNetworkManager::isSuccess(QNetworkReply *reply)
{
    const int status = httpStatus(reply);
    return reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
}

int BaseNetworkManager::httpStatus(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QJsonObject BaseNetworkManager::parseReply(QNetworkReply *reply, bool *readable)
{
    const QByteArray bytes = ReplySizeLimit::takeBody(reply);
    if (ReplySizeLimit::exceeded(reply)) {
        if (readable)
            *readable = false;
        return QJsonObject();
    }
    const QJsonObject object = parseReplyBytes(bytes, readable);
    // Qt ends a reply whose connection dropped mid-body as if it were complete: a body that was announced
    // and came empty was cut (a cut that left some bytes fails to parse).
    if (readable && bytes.trimmed().isEmpty() && announcesBody(reply))
        *readable = false;
    return object;
}

bool BaseNetworkManager::announcesBody(QNetworkReply *reply)
{
    // "No content" has no body, whatever its headers say.
    if (httpStatus(reply) == 204)
        return false;
    return reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > 0
        || reply->hasRawHeader("Content-Encoding")
        || reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
}

bool BaseNetworkManager::bodyCutShort(QNetworkReply *reply, qint64 received)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && received < length.toLongLong();
}

QJsonObject BaseNetworkManager::parseReplyBytes(const QByteArray &bytes, bool *readable)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (readable)
        *readable = error.error == QJsonParseError::NoError || bytes.trimmed().isEmpty();
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "Json parse error. replyText:" << messageTextForLog(bytes) << "errorString:" << error.errorString();
        return QJsonObject();
    }
    if (document.isArray())
        return QJsonObject{{arrayKey, document.array()}};
    return document.object();
}

QString BaseNetworkManager::replyFault(QNetworkReply *reply, bool readable)
{
    if (ReplySizeLimit::exceeded(reply))
        return tr("Ответ сервера слишком велик.");
    // A redirect that reaches its caller was not followed: whatever it says, the request was not done.
    const int status = httpStatus(reply);
    if (status >= 300 && status <= 399)
        return redirectText(status);
    // An answer that cannot be read is no proof that the server did what was asked.
    if (!readable && isSuccess(reply))
        return tr("Ответ сервера не удалось прочитать.");
    return QString();
}

QString BaseNetworkManager::redirectText(int status)
{
    return tr("%1. Сервер перенаправил запрос на другой адрес, запрос не выполнен. Возможно, сеть требует "
              "входа через браузер.")
        .arg(status);
}

QString BaseNetworkManager::serverErrorText(const QJsonObject &object)
{
    QJsonObject source = object;
    QJsonValue message;
    if (object.contains(QLatin1String("errors"))) {
        source = object.value(QLatin1String("errors")).toArray().at(0).toObject();
        message = source.value(QLatin1String("details")).toObject().value(QLatin1String("message"));
    } else {
        message = object.value(QLatin1String("message"));
    }
    const QString attribute = source.value(QLatin1String("attribute")).toString();
    const QString type = source.value(QLatin1String("type")).toString();

    if (attribute == ServerErrorWords::execution && type == ServerErrorWords::notFound)
        return tr("Задание переназначено на другого пользователя");
    if (type == ServerErrorWords::serverFailure || type == ServerErrorWords::serverFailureRu)
        return tr("Ошибка на сервере");
    if (type == ServerErrorWords::geoValueBlank)
        return tr("Пустое гео у одного из компонентов");
    if (type == ServerErrorWords::unprocessableEntity && message.isNull())
        return tr("Необрабатываемый объект");
    return message.toString();
}

namespace {

/** The failures of the network itself, whatever status came with them. */
NetworkFailure::Cause networkCause(int code)
{
    switch (code) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyTimeoutError:
        return NetworkFailure::Stalled;
    // A reset link, or none there yet.
    case QNetworkReply::UnknownNetworkError:
        return NetworkFailure::NoConnection;
    // The link went while the request was under way: the server is not to blame.
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return NetworkFailure::ConnectionLost;
    // No connection was made: the server is down, its address unknown, or the network does not reach it.
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return NetworkFailure::Unreachable;
    default:
        return NetworkFailure::Other;
    }
}

} // namespace

QString BaseNetworkManager::errorText(QNetworkReply *reply)
{
    const int code = reply->error();
    if (code == QNetworkReply::NoError)
        return QString();

    static const ErrorTexts texts = [] {
        ErrorTexts table;
        table.byNetworkError = {
            {NetworkFailure::Stalled, tr("Таймаут")},
            {NetworkFailure::NoConnection, noConnectionText()},
            {NetworkFailure::ConnectionLost, connectionLostText()},
            {NetworkFailure::Unreachable, unreachableText()},
        };
        table.byStatus = {
            {401, tr("Неверный логин или пароль.")},
            // A refusal of the server: an expired sign-in comes as 401, and a reassigned or closed task as 403.
            {403, tr("Нет доступа: сервер отказал в выполнении запроса.")},
            {ResourceNotFoundError, tr("Запрашиваемый ресурс не найден.")},
            {WrongFormDataError, tr("Неверно заполненная форма.")},
            {ServerError, tr("Ошибка сервера.")},
            {ServerConnectionError, tr("Ошибка обмена данных сервера.")},
            {ServerTimeoutError, tr("Истекло время ожидания от сервера.")},
        };
        return table;
    }();

    const int status = httpStatus(reply);
    // The network's own failure says more than the status that came with it.
    QString text = texts.byNetworkError.value(networkCause(code));
    if (text.isEmpty())
        text = texts.byStatus.value(status);
    if (text.isEmpty())
        return generalErrorText(status, code);
    return QStringLiteral("%1. %2").arg(status).arg(text);
}

NetworkFailure::Cause BaseNetworkManager::failureCause(QNetworkReply *reply, bool readable)
{
    if (ReplySizeLimit::exceeded(reply))
        return NetworkFailure::TooLarge;
    const int status = httpStatus(reply);
    if (status >= 300 && status <= 399)
        return NetworkFailure::Redirected;
    if (!readable && isSuccess(reply))
        return NetworkFailure::Unreadable;
    const NetworkFailure::Cause cause = networkCause(reply->error());
    if (cause != NetworkFailure::Other)
        return cause;
    return NetworkFailure::causeOfStatus(status);
}

NetworkFailure BaseNetworkManager::failure(QNetworkReply *reply, const QJsonObject &object, bool readable)
{
    const QString fault = replyFault(reply, readable);
    return NetworkFailure(fault.isEmpty() ? failureText(reply, object) : fault, failureCause(reply, readable),
                          httpStatus(reply));
}

QString BaseNetworkManager::connectionLostText()
{
    return tr("Соединение с сервером прервано");
}

QString BaseNetworkManager::noConnectionText()
{
    return tr("Отсутствует Интернет-соединение. Пожалуйста, попробуйте повторить действие, когда соединение "
              "появится.");
}

QString BaseNetworkManager::unreachableText()
{
    return tr("Не удалось подключиться к серверу. Проверьте подключение к сети.");
}

bool BaseNetworkManager::isConnectionLost(const QString &message)
{
    // A link that goes mid-request ends it closed, or reset (which Qt reports as an unknown network error); one
    // that is not there yet lets no connection be made. Each leaves what was sent to a later try.
    return message.contains(connectionLostText()) || message.contains(noConnectionText())
        || message.contains(unreachableText());
}

QString BaseNetworkManager::generalErrorText(int status, int networkError)
{
    return tr("Ошибка сервера. HTTP error: %1 (%2)").arg(status).arg(networkError);
}

QString BaseNetworkManager::failureText(QNetworkReply *reply, const QJsonObject &object)
{
    // A body without words of its own is told by its status, as an empty one is.
    QString text = object.isEmpty() ? QString() : serverErrorText(object);
    if (text.isEmpty())
        text = errorText(reply);
    return text.isEmpty() ? generalErrorText(httpStatus(reply), reply->error()) : text;
}
