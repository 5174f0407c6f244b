/*
 * Sends the calls for support issues, their photos, the notification history with its read marks,
 * and the version check. Most of them pair a path with a reader from RestReplies and leave the
 * rest to the shared sender. The report goes past sendJson because it brings its own headers, and
 * the read marks use a local reader because a refusal there is no error. No state is kept apart
 * from the sender, so paging and the unread count are the caller's to hold.
 */
#include "SupportEndpoints.h"

#include "api/documents/ServerAttachmentData.h"
#include "api/notifications/NotificationData.h"
#include "api/notifications/PagingResponse.h"
#include "api/planning/LatestVersionInfo.h"
#include "api/support/IssueItem.h"
#include "api/support/ReportRequest.h"
#include "api/support/SupportProject.h"
#include "api/support/SupportSystemInfo.h"
#include "common/constants/NetworkConstants.h"
#include "common/utils/JsonRecordReaders.h"
#include "network/JsonNetworkManager.h"
#include "network/PathFiller.h"
#include "network/RestReplies.h"
#include "network/RestSender.h"

#include <QDebug>
#include <QJsonArray>

namespace {

using Type = InterceptingNetworkManager::Type;
using ReplyUse = InterceptingNetworkManager::ReplyUse;
using Session = InterceptingNetworkManager::Session;

/** A read mark: the server's refusal only changes the log line; the unread count goes on. */
JsonSuccessCallback readMarkReply(const std::function<void(bool marked)> &log, const RestApi::Success<int> &success)
{
    // Both callbacks are copied into the lambda, as the reply comes after the calling method has
    // returned. `log` is called without a test, so a caller has to pass a real function; `success`
    // may be empty.
    return [log, success](const QJsonObject &reply, const RawHeaderPairs &) {
        log(reply.value(QLatin1String("success")).toBool());
        // The count is read whatever "success" says. With "success" false and "unread_count" 3 the
        // log tells of the refusal and the caller gets 3; without a numeric count the caller gets
        // 0.
        if (success)
            success(reply.value(QLatin1String("unread_count")).toInt());
    };
}

} // namespace

// Only a reference is stored, so the sender must live longer than this object.
SupportEndpoints::SupportEndpoints(RestSender &sender)
    : m_sender(sender)
{
}

void SupportEndpoints::launchSupportIssuesRequest(const Success<QList<IssueItem>> &success, const ErrorCallback &error)
{
    // Here `error` serves two cases: the list reader calls it for a reply that is not an array of
    // objects, and the sender receives it for the request.
    m_sender.sendJson(QStringLiteral("/api/v1/support/issues"), Type::GET, RestReplies::readingList(success, error),
                      error);
}

void SupportEndpoints::launchSupportIssueRequest(int issueId, const Success<IssueItem> &success,
                                                 const ErrorCallback &error)
{
    // A single record has no shape check like the lists have: whatever object arrives goes to
    // IssueItem::fromJson and then to success.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/support/issues/%1"), {issueId}), Type::GET,
                      RestReplies::readingRecord(success), error);
}

void SupportEndpoints::launchSupportDimensionsRequest(const Success<QList<SupportProject>> &success,
                                                      const ErrorCallback &error)
{
    m_sender.sendJson(QStringLiteral("/api/v1/support/dimensions"), Type::GET, RestReplies::readingList(success, error),
                      error);
}

void SupportEndpoints::cancelIssue(int issueId, const Success<IssueItem> &success, const ErrorCallback &error)
{
    // The reply is read as an issue too, so the caller can replace its copy with the one the
    // server returned after the cancel.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/support/issues/%1/cancel"), {issueId}), Type::PUT,
                      RestReplies::readingRecord(success), error);
}

void SupportEndpoints::launchSendReportRequest(const ReportRequest &request, const SupportSystemInfo &systemInfo,
                                               const Success<IssueItem> &success, const ErrorCallback &error)
{
    // Most values are turned into UTF-8 bytes, which keeps text outside ASCII, as a device name
    // may have, in a defined encoding. The unique token is put in as it stands. Names shared with
    // other code come from HeaderNames; the two others are written out here.
    const QVariantMap headers{
        {QString::fromLatin1(HeaderNames::platform), systemInfo.platform.toUtf8()},
        {QStringLiteral("X-PLATFORM-VERSION"), systemInfo.platformVersion.toUtf8()},
        {QString::fromLatin1(HeaderNames::uniqueToken), systemInfo.uniqueToken},
        {QString::fromLatin1(HeaderNames::appVersion), systemInfo.appVersion.toUtf8()},
        {QStringLiteral("X-DEVICE-NAME"), systemInfo.deviceName.toUtf8()},
    };
    // sendJson would always send the interceptors' map, so the manager is called directly with
    // this one. A header that an interceptor supplies is therefore absent from this request unless
    // it is listed above. The arguments after the headers are left to the manager's defaults.
    m_sender.jsonManager()->send(m_sender.baseUrl(), QStringLiteral("/api/v1/support/issues"),
                                 RestReplies::readingRecord(success), error, Type::POST, request.toVariantMap(), {},
                                 headers);
}

void SupportEndpoints::uploadPhoto(QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                                   const ErrorCallback &error)
{
    // With no headers of its own, the upload carries just the interceptors' ones.
    m_sender.sendUpload(QStringLiteral("/api/v1/support/attachments"), Type::POST, body,
                        RestReplies::readingRecord(success), error);
}

void SupportEndpoints::getNotificationHistory(int page, quint64 updatedFrom,
                                              const Success<QList<NotificationData>, PagingResponse, int> &success,
                                              const ErrorCallback &error)
{
    // The list sits under a named key, not at the top level, because the same object also carries
    // the paging and the unread count. A reply without a "notifications" array fails as a whole,
    // so the paging is not handed over alone.
    m_sender.sendJson(QStringLiteral("/api/v1/actor/notifications"), Type::GET,
                      RestReplies::listReply(QStringLiteral("notifications"), error,
                                             [success](const QJsonObject &reply, const QJsonArray &notifications) {
                                                 // All three values come from one reply and are
                                                 // handed over in one call, so they belong to the
                                                 // same moment. An empty array is a valid page:
                                                 // success gets an empty list along with the paging
                                                 // and the count. A missing "unread_count" reads as
                                                 // 0.
                                                 if (success)
                                                     success(jsonRecordList<NotificationData>(notifications),
                                                             PagingResponse::fromJson(reply),
                                                             reply.value(QLatin1String("unread_count")).toInt());
                                             }),
                      error, {},
                      {{QStringLiteral("page"), page}, {QStringLiteral("updated_from"), QString::number(updatedFrom)}});
}

void SupportEndpoints::markNotificationAsReaded(int notificationId, const Success<int> &success,
                                                const ErrorCallback &error)
{
    // The two callbacks have separate jobs: the first only writes the log line, the second
    // receives the count. A request that fails altogether is left to `error`.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/actor/notifications/%1/read"), {notificationId}), Type::POST,
                      readMarkReply(
                          [notificationId](bool marked) {
                              // The id is captured by value, since the method's argument is gone
                              // by the time the reply is logged.
                              qInfo() << "Уведомление" << notificationId
                                      << (marked ? " успешно помечено прочитанным" : " не помечено прочитанным");
                          },
                          success),
                      error);
}

void SupportEndpoints::markAllNotificationsAsReaded(const Success<int> &success, const ErrorCallback &error)
{
    // Same reader as for a single mark, so here as well success receives the count after a
    // refusal.
    m_sender.sendJson(QStringLiteral("/api/v1/actor/notifications/all/read"), Type::POST,
                      readMarkReply(
                          [](bool marked) {
                              qInfo() << "Уведомления "
                                      << (marked ? " успешно помечены прочитанными" : " не помечены прочитанными");
                          },
                          success),
                      error);
}

// Session::Unbound is the last argument of sendJson, so the empty body, the empty query and
// ReplyUse::Read before it have to be written out. Dropping them would bring back the default,
// Session::Bound. Platform and channel fill the two places of the path in that order.
void SupportEndpoints::latestVersion(const QString &platform, const QString &channel,
                                     const Success<LatestVersionInfo> &success, const ErrorCallback &error)
{
    // Asked at the sign-in page too: the version is nobody's account data.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v1/appstore/current/%1/%2"), {platform, channel}), Type::GET,
                      RestReplies::readingRecord(success), error, {}, {}, ReplyUse::Read, Session::Unbound);
}
