/*
 * Turns each notice operation into one request on the shared sender: a path, a verb, a reader that
 * wraps the typed success callback, and the error callback. Keys and ids enter the path through
 * fillPath(). Nothing is remembered between calls, so a caller has to pass the notice key and
 * submission id each time.
 */
#include "NoticeEndpoints.h"

#include "api/answers/ServerAnswersRequest.h"
#include "api/notices/ServerFormData.h"
#include "api/notices/ServerNoticeData.h"
#include "api/notices/ServerSubmissionData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/reply/vask/ServerVaskReserveData.h"
#include "network/PathFiller.h"
#include "network/RestReplies.h"
#include "network/RestSender.h"

#include <QJsonArray>

namespace {

using Type = InterceptingNetworkManager::Type;

} // namespace

NoticeEndpoints::NoticeEndpoints(RestSender &sender)
    : m_sender(sender)
{
}

void NoticeEndpoints::getNotices(const Success<QList<ServerNoticeData>> &success, const ErrorCallback &error)
{
    // The list reader gets the error callback as well as the sender, unlike the readers of single
    // records below, which take the success callback alone.
    m_sender.sendJson(QStringLiteral("/api/v3/notices"), Type::GET, RestReplies::readingList(success, error), error);
}

void NoticeEndpoints::getNoticeForms(const QString &noticeKey, const Success<QList<ServerFormData>> &success,
                                     const ErrorCallback &error)
{
    m_sender.sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/forms"), {noticeKey}), Type::GET,
                      RestReplies::readingList(success, error), error);
}

void NoticeEndpoints::getNoticeSubmissions(const QString &noticeKey, int page, int perPage,
                                           const Success<QList<ServerSubmissionData>> &success,
                                           const ErrorCallback &error)
{
    // The empty map holds the body's place, and paging goes in the map after it. Both numbers are
    // passed on as given, with no range check here.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/submissions"), {noticeKey}), Type::GET,
                      RestReplies::readingList(success, error), error, {},
                      {{QStringLiteral("page"), page}, {QStringLiteral("per_page"), perPage}});
}

void NoticeEndpoints::createNewSubmission(const QString &noticeKey, const QString &formId,
                                          const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    // Same path as getNoticeSubmissions(): the verb alone makes this a creation, so calling it
    // twice posts twice. The form id takes the place that paging has there.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/submissions"), {noticeKey}), Type::POST,
                      RestReplies::readingRecord(success), error, {}, {{QStringLiteral("form_id"), formId}});
}

void NoticeEndpoints::getSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                                           const Success<ServerVaskReserveData> &success, const ErrorCallback &error)
{
    // The placeholders are filled in list order, %1 with the notice key and %2 with the submission
    // id. Both are strings, so the compiler would not catch a swap.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/submissions/%2"), {noticeKey, submissionId}),
                      Type::GET, RestReplies::readingRecord(success), error);
}

// The answers are converted to a map during the call. ReplyUse::Read is spelled out because the
// session argument comes after it.
void NoticeEndpoints::sendSubmissionAnswers(const QString &noticeKey, const QString &submissionId,
                                            const ServerAnswersRequest &request,
                                            const Success<ServerAnswerResponseData> &success,
                                            const ErrorCallback &error)
{
    // Its answer is recorded for the account that sent it, whatever became of the sign-in meanwhile.
    m_sender.sendJson(fillPath(QStringLiteral("/api/v3/notices/%1/submissions/%2/answers"), {noticeKey, submissionId}),
                      Type::POST, RestReplies::readingAnswerReply(success), error, request.toVariantMap(), {},
                      InterceptingNetworkManager::ReplyUse::Read, InterceptingNetworkManager::Session::Unbound);
}
