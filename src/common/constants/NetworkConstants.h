#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Header names, their fixed values, the log server and the error words of the REST client.

namespace HeaderNames {

// Authentication headers, filled from the stored sign-in values.
inline const QByteArray accessToken = QByteArrayLiteral("access-token");
inline const QByteArray client = QByteArrayLiteral("client");
inline const QByteArray uid = QByteArrayLiteral("uid");
inline const QList<QByteArray> authHeaders = {accessToken, client, uid};

// Device headers, set on every request.
inline const QByteArray pushToken = QByteArrayLiteral("X-PUSH-TOKEN");
inline const QByteArray uniqueToken = QByteArrayLiteral("X-UNIQUE-TOKEN");
inline const QByteArray accept = QByteArrayLiteral("Accept");
inline const QByteArray platform = QByteArrayLiteral("X-PLATFORM");
inline const QByteArray appVersion = QByteArrayLiteral("X-APP-VERSION");
inline const QByteArray appBuildNumber = QByteArrayLiteral("X-APP-BUILD-NUMBER");
inline const QList<QByteArray> deviceHeaders = {pushToken, uniqueToken, accept, platform, appVersion, appBuildNumber};

// Log upload headers.
inline const QByteArray authToken = QByteArrayLiteral("X-AUTH-TOKEN");
inline const QByteArray userUid = QByteArrayLiteral("X-USER-UID");
inline const QList<QByteArray> logHeaders = {appVersion, authToken, platform, userUid};

} // namespace HeaderNames

namespace HeaderValues {
inline const QByteArray acceptJson = QByteArrayLiteral("application/json");
inline const QByteArray platformName = QByteArrayLiteral("SailfishOS");
inline const QByteArray appVersion = QByteArray();
inline const QByteArray appBuildNumber = QByteArrayLiteral("0");
} // namespace HeaderValues

namespace LogServer {
/** Log collection server; uploads go to "/api/logs" over plain HTTP on port 80. */
inline const QString host = QStringLiteral("logs.vendrolix.example");
inline const QString uploadPath = QStringLiteral("/api/logs");
inline constexpr int port = 80;
/** Fixed token the log server expects with every upload. */
inline const QString uploadToken = QStringLiteral("5b0c9d27-3a61-4f88-b2e4-7c1d06a9f353");
} // namespace LogServer

// Words the error reader compares with the "attribute" and "type" of a server error, exactly.
namespace ServerErrorWords {
inline const QString execution = QStringLiteral("execution");
inline const QString serverFailure = QStringLiteral("Server failure");
inline const QString serverFailureRu = QStringLiteral("Серверная ошибка");
inline const QString notFound = QStringLiteral("not_found");
inline const QString geoValueBlank = QStringLiteral("geo_value_blank");
inline const QString unprocessableEntity = QStringLiteral("unprocessable_entity");
} // namespace ServerErrorWords

namespace MultipartFields {
/** Name of the file part of an attachment that belongs to a server execution. */
inline const QString documentFile = QStringLiteral("document_file");
} // namespace MultipartFields
