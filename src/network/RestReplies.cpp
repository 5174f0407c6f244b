/*
 * Wraps typed callbacks in the JSON callback shape the sender takes, so the checks on a reply's
 * shape sit in one place. Each function returns a lambda holding copies of the caller's callbacks,
 * which runs once a reply is delivered. The list and confirmation readers may still end a
 * delivered reply in the error callback, so error can follow a completed transfer.
 */
#include "RestReplies.h"

#include "model/reply/progress/ServerAnswerResponseData.h"
#include "network/ReplyDate.h"

#include <QDebug>

#include <algorithm>

const QString RestReplies::replyArrayKey = QStringLiteral("magic_array_key");

JsonSuccessCallback
RestReplies::listReply(const QStringList &keys, const ErrorCallback &error,
                       const std::function<void(const QJsonObject &reply, const QJsonArray &items)> &read)
{
    return [keys, error, read](const QJsonObject &reply, const RawHeaderPairs &) {
        bool held = false;
        bool objects = true;
        for (const QString &key : keys) {
            const QJsonValue list = reply.value(key);
            if (list.isUndefined())
                continue;
            // toArray() turns a value of another type into an empty array, and all_of holds for an
            // empty range, so isArray() is tested separately. An empty array passes as an empty
            // list; a null under the key fails the whole reply.
            const QJsonArray items = list.toArray();
            held = held || list.isArray();
            objects = objects && list.isArray() && std::all_of(items.begin(), items.end(), [](const QJsonValue &item) {
                          return item.isObject();
                      });
        }
        if (!held || !objects) {
            qWarning().noquote() << "A list reply without its arrays of records under" << keys.join(QLatin1Char(','));
            if (error)
                error(NetworkFailure(RestApi::tr("Сервер не вернул список: данные не изменены"),
                                     NetworkFailure::Unreadable));
            return;
        }
        // With keys a and b and a reply holding only b, `items` is empty, as it comes from the
        // first key alone. An empty `keys` leaves held false and returns above, so first() has an
        // element.
        read(reply, reply.value(keys.first()).toArray());
    };
}

JsonSuccessCallback
RestReplies::listReply(const QString &key, const ErrorCallback &error,
                       const std::function<void(const QJsonObject &reply, const QJsonArray &items)> &read)
{
    return listReply(QStringList{key}, error, read);
}

JsonSuccessCallback RestReplies::ignoringReply(const std::function<void()> &success)
{
    return [success](const QJsonObject &, const RawHeaderPairs &) {
        if (success)
            success();
    };
}

JsonSuccessCallback RestReplies::readingAnswerReply(const RestApi::Success<ServerAnswerResponseData> &success)
{
    return [success](const QJsonObject &reply, const RawHeaderPairs &headers) {
        ServerAnswerResponseData record = ServerAnswerResponseData::fromJson(reply);
        // Set after fromJson, because the time comes from the headers and not from the body.
        record.serverTime = ReplyDate::secondsOf(headers);
        if (success)
            success(record);
    };
}

JsonSuccessCallback RestReplies::confirmedReply(const std::function<void()> &success, const ErrorCallback &error)
{
    return [success, error](const QJsonObject &reply, const RawHeaderPairs &) {
        // Only a JSON true confirms: toBool() gives false for a missing key, the number 1 or the
        // string "true".
        if (reply.value(QLatin1String("success")).toBool()) {
            if (success)
                success();
            return;
        }
        const QString message = reply.value(QLatin1String("message")).toString();
        // The server answered, and did not take what was sent: a later try would send the same.
        if (error)
            error(NetworkFailure(message.isEmpty() ? RestApi::tr("Сервер не подтвердил выполнение операции") : message,
                                 NetworkFailure::NotConfirmed));
    };
}
