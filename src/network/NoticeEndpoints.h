/*
 * Offers the notice calls of the REST interface as methods that return nothing and report through
 * callbacks. Each pairs a success callback, typed for its result, with a common error callback,
 * and the work is passed to a sender the object borrows.
 */
#pragma once

#include "network/RestApi.h"

/* A forward declaration is enough while the header holds just a reference; the source file
   includes the full type. */
class RestSender;

/** Notices, their forms and submissions. */
class NoticeEndpoints
{
public:
    /* Taken from RestApi, so callbacks declared there fit these methods without conversion. */
    template <typename... Values>
    using Success = RestApi::Success<Values...>;
    template <typename Value>
    using HandedOver = RestApi::HandedOver<Value>;

    explicit NoticeEndpoints(RestSender &sender);

    void getNotices(const Success<QList<ServerNoticeData>> &success, const ErrorCallback &error);
    void getNoticeForms(const QString &noticeKey, const Success<QList<ServerFormData>> &success,
                        const ErrorCallback &error);
    void getNoticeSubmissions(const QString &noticeKey, int page, int perPage,
                              const Success<QList<ServerSubmissionData>> &success, const ErrorCallback &error);
    void createNewSubmission(const QString &noticeKey, const QString &formId,
                             const Success<ServerVaskReserveData> &success, const ErrorCallback &error);
    void getSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                              const Success<ServerVaskReserveData> &success, const ErrorCallback &error);
    /** A false flag from the server still comes through the success callback. */
    void sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                               const ServerAnswersRequest &request, const Success<ServerAnswerResponseData> &success,
                               const ErrorCallback &error);

private:
    /* Not owned: the sender must outlive this object. As a reference it cannot be reseated, which
       also rules out assigning one instance to another. */
    RestSender &m_sender;
};
