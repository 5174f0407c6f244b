#pragma once

#include "common/utils/JsonRecordReaders.h"
#include "network/NetworkCallbacks.h"
#include "network/RestApi.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>

/** How the endpoints read a reply: a record, a list of records, a confirmation or a document address. */
class RestReplies
{
public:
    /** The key under which the transport hands over a reply whose top level is an array. */
    static const QString replyArrayKey;

    template <typename Record>
    static JsonSuccessCallback readingRecord(const RestApi::Success<Record> &success)
    {
        return [success](const QJsonObject &reply, const RawHeaderPairs &) {
            if (success)
                success(Record::fromJson(reply));
        };
    }

    /**
     * As readingRecord, for a large record: the reply (and its document) is dropped once the record is
     * read, and the record is handed over to success, which may drop it in turn.
     */
    template <typename Record>
    static JsonSuccessCallback readingHandedOver(const std::function<void(Record)> &success)
    {
        return [success](QJsonObject reply, const RawHeaderPairs &) {
            Record record = Record::fromJson(reply);
            reply = QJsonObject();
            if (success)
                success(std::move(record));
        };
    }

    /**
     * The one home of the list rule: a list reply holds its list under `key` as an array of objects; a
     * record made of lists holds at least one of its `keys`, and each one it holds is such an array. Read
     * leniently, "{}", an empty body, an object of another kind or a list of numbers would come through as
     * an empty or blank list and empty the caller's list: such a reply fails as a whole with one text, and
     * `read` runs only for a list.
     */
    static JsonSuccessCallback
    listReply(const QStringList &keys, const ErrorCallback &error,
              const std::function<void(const QJsonObject &reply, const QJsonArray &items)> &read);
    static JsonSuccessCallback
    listReply(const QString &key, const ErrorCallback &error,
              const std::function<void(const QJsonObject &reply, const QJsonArray &items)> &read);

    /** A record made of lists, read by its own reader once the reply has the shape of one. */
    template <typename Record>
    static JsonSuccessCallback readingListsRecord(const QStringList &keys, const RestApi::Success<Record> &success,
                                                  const ErrorCallback &error)
    {
        return listReply(keys, error, [success](const QJsonObject &reply, const QJsonArray &) {
            if (success)
                success(Record::fromJson(reply));
        });
    }

    /** A list under `key` of the reply, each element read by its record's reader. */
    template <typename Record>
    static JsonSuccessCallback readingListUnder(const QString &key, const RestApi::Success<QList<Record>> &success,
                                                const ErrorCallback &error)
    {
        return listReply(key, error, [success](const QJsonObject &, const QJsonArray &items) {
            if (success)
                success(jsonRecordList<Record>(items));
        });
    }

    /** A reply that is a JSON array of records. */
    template <typename Record>
    static JsonSuccessCallback readingList(const RestApi::Success<QList<Record>> &success, const ErrorCallback &error)
    {
        return readingListUnder(replyArrayKey, success, error);
    }

    static JsonSuccessCallback ignoringReply(const std::function<void()> &success);

    /**
     * An answers reply: the record, and when the server answered by its own clock, as its Date header says. What
     * the phone records of the server's copy is compared with the server's times later, never with the phone's.
     */
    static JsonSuccessCallback readingAnswerReply(const RestApi::Success<ServerAnswerResponseData> &success);

    /**
     * For operations whose reply confirms with "success": true. A reply without it must still end the
     * call, or the caller waits for ever: it fails with the reply's message or a text of its own.
     */
    static JsonSuccessCallback confirmedReply(const std::function<void()> &success, const ErrorCallback &error);

    /**
     * For paper-template replies that carry a document address under `urlKey`. Without one the server
     * explains itself in the first text of "file"; when it does not, the caller still gets a text.
     */
    template <typename Record>
    static JsonSuccessCallback documentReply(const QString &urlKey, const RestApi::Success<Record> &success,
                                             const ErrorCallback &error)
    {
        return [urlKey, success, error](const QJsonObject &reply, const RawHeaderPairs &) {
            if (!reply.value(urlKey).toString().trimmed().isEmpty()) {
                if (success)
                    success(Record::fromJson(reply));
                return;
            }
            const QString message = reply.value(QLatin1String("file")).toArray().at(0).toString();
            if (error)
                error(NetworkFailure(message.isEmpty() ? RestApi::tr("Сервер не вернул документ") : message,
                                     NetworkFailure::NotConfirmed));
        };
    }
};
