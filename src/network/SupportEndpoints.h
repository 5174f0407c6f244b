#pragma once

#include "network/RestApi.h"

class RestSender;

/** Support issues, notifications and the latest version. */
class SupportEndpoints
{
public:
    template <typename... Values>
    using Success = RestApi::Success<Values...>;
    template <typename Value>
    using HandedOver = RestApi::HandedOver<Value>;

    explicit SupportEndpoints(RestSender &sender);

    void launchSupportIssuesRequest(const Success<QList<IssueItem>> &success, const ErrorCallback &error);
    void launchSupportIssueRequest(int issueId, const Success<IssueItem> &success, const ErrorCallback &error);
    void launchSupportDimensionsRequest(const Success<QList<SupportProject>> &success, const ErrorCallback &error);
    void cancelIssue(int issueId, const Success<IssueItem> &success, const ErrorCallback &error);
    /** The device facts go as the report's own headers, in place of the interceptors' ones. */
    void launchSendReportRequest(const ReportRequest &request, const SupportSystemInfo &systemInfo,
                                 const Success<IssueItem> &success, const ErrorCallback &error);
    /** The support photo upload. */
    void uploadPhoto(QHttpMultiPart *body, const Success<ServerAttachmentData> &success, const ErrorCallback &error);
    void getNotificationHistory(int page, quint64 updatedFrom,
                                const Success<QList<NotificationData>, PagingResponse, int> &success,
                                const ErrorCallback &error);
    /** A refusal only changes the log line: success receives the unread count either way. */
    void markNotificationAsReaded(int notificationId, const Success<int> &success, const ErrorCallback &error);
    void markAllNotificationsAsReaded(const Success<int> &success, const ErrorCallback &error);
    void latestVersion(const QString &platform, const QString &channel, const Success<LatestVersionInfo> &success,
                       const ErrorCallback &error);

private:
    RestSender &m_sender;
};
