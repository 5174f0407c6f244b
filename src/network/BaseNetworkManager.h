#pragma once

#include "network/NetworkFailure.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <memory>

class QNetworkReply;

/** What the transports and the downloader share: the access manager, the success test and the error texts. */
class BaseNetworkManager : public QObject
{
    Q_OBJECT

public:
    enum CustomNetworkError
    {
        ResourceNotFoundError = 404,
        WrongFormDataError = 422,
        ServerError = 500,
        ServerConnectionError = 502,
        ServerTimeoutError = 504,
    };
    Q_ENUM(CustomNetworkError)

    explicit BaseNetworkManager(QObject *parent = nullptr);

    /** No network error and an HTTP status from 200 to 299. */
    static bool isSuccess(QNetworkReply *reply);
    /** The HTTP status of the reply; 0 when none arrived. */
    static int httpStatus(QNetworkReply *reply);

    /**
     * Reads the rest of the reply: a JSON object as it is, an array under "magic_array_key",
     * anything else as an empty object. readable turns false for a body that is there but not JSON, and
     * for one that the headers announced but that came empty.
     */
    static QJsonObject parseReply(QNetworkReply *reply, bool *readable = nullptr);
    static QJsonObject parseReplyBytes(const QByteArray &bytes, bool *readable = nullptr);

    /**
     * Why a finished reply fails whatever its status says: its body passed the size limit, it is a
     * redirect that was not followed, or a success came with a body that is not JSON. Empty when none holds.
     */
    static QString replyFault(QNetworkReply *reply, bool readable);

    /**
     * The text of a redirect that is not followed: one that answers a request that writes (a login page
     * of a Wi-Fi network or an operator's page answers a POST with one, and its page is no proof that
     * anything was stored), or one of a GET that leads to another host.
     */
    static QString redirectText(int status);

    /** The text of the server's error answer; may be empty. */
    static QString serverErrorText(const QJsonObject &object);
    /** The text of the reply's network error; empty when it has none. */
    static QString errorText(QNetworkReply *reply);
    /** What a request whose connection was lost on its way reports, within its error text. */
    static QString connectionLostText();
    /** What a request that found no network reports, within its error text. */
    static QString noConnectionText();
    /** What a request that could not connect to the server (refused, host not found) reports, within its error text. */
    static QString unreachableText();
    /**
     * The error text of a request tells that its connection was lost on its way, never made, or that the server
     * could not be reached.
     */
    static bool isConnectionLost(const QString &message);
    /** "Ошибка сервера. HTTP error: %1 (%2)" with the status and the network error code. */
    static QString generalErrorText(int status, int networkError);

    /**
     * The one text a failed reply reaches its caller with: the server's text when the reply object
     * is not empty, else the network error's; never empty.
     */
    static QString failureText(QNetworkReply *reply, const QJsonObject &object);

    /**
     * The one place a failed reply gets its cause, and with it its kind: what a later try can mend, what the
     * server refused. readable as replyFault takes it.
     */
    static NetworkFailure::Cause failureCause(QNetworkReply *reply, bool readable);
    /** A failed reply as its caller gets it: the text replyFault or failureText gives, and its cause. */
    static NetworkFailure failure(QNetworkReply *reply, const QJsonObject &object, bool readable);

    /**
     * Fewer bytes of a GET reply's body arrived than its Content-Length announced. Qt 5 may end a reply whose
     * connection dropped mid-body as complete, depending on when it sees the drop. A reply Qt decoded itself
     * carries no Content-Length any more, and chunks announce none: those are not judged.
     */
    static bool bodyCutShort(QNetworkReply *reply, qint64 received);

protected:
    /** The headers promise a body: a length above 0, an encoding, or chunks. */
    static bool announcesBody(QNetworkReply *reply);

    /**
     * The access manager, made on first use: making one starts the network
     * bearer layer (plugins and their thread), which nothing before the first
     * request needs.
     */
    QNetworkAccessManager &manager();

  private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
