#include "AccountFixture.h"
#include "MetaCall.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/account/ProfileSchemaResponse.h"
#include "api/account/ServerProfileResponse.h"
#include "api/account/UpdatePasswordRequest.h"
#include "api/account/UpdateProfileRequest.h"
#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerActivityPageData.h"
#include "api/activities/ServerDocumentFileJournalData.h"
#include "api/activities/ServerEventData.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "api/answers/ServerAnswersRequest.h"
#include "api/answers/ServerBackupsRequest.h"
#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/auth/ServerAgentDataResponse.h"
#include "api/auth/ServerCredentialsRequest.h"
#include "api/auth/SierAuthJsons.h"
#include "api/dimensions/DimensionsRequest.h"
#include "api/dimensions/VaskDimensionData.h"
#include "api/documents/ServerAddDocumentRequest.h"
#include "api/documents/ServerAttachmentData.h"
#include "api/documents/ServerGeneratePaperTemplateResponce.h"
#include "api/documents/ServerPaperTemplateData.h"
#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "api/notices/ServerFormData.h"
#include "api/notices/ServerNoticeData.h"
#include "api/notices/ServerSubmissionData.h"
#include "api/notifications/NotificationData.h"
#include "api/notifications/PagingResponse.h"
#include "api/planning/LatestVersionInfo.h"
#include "api/planning/RejectionReasonRequest.h"
#include "api/planning/ServerPlanningEventsResponse.h"
#include "api/planning/ServerPlanningTimeRequest.h"
#include "api/replies/LocationsData.h"
#include "api/replies/RejectionReasonResponse.h"
#include "api/replies/TaskData.h"
#include "api/signing/ServerActorEsiaOidRequest.h"
#include "api/signing/ServerSignDocumentsRequest.h"
#include "api/signing/ServerSignSignersResponse.h"
#include "api/support/IssueItem.h"
#include "api/support/ReportRequest.h"
#include "api/support/SupportProject.h"
#include "api/support/SupportSystemInfo.h"
#include "api/track/DailyTrackGeoJsonRequest.h"
#include "model/account/AgentDataHeader.h"
#include "model/account/ProfileData.h"
#include "model/address/ServerAddressResponse.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/reply/ServerReserveData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/reply/signing/ServerEsiaOidFindStatusResponse.h"
#include "model/reply/signing/ServerSignDocumentsResponse.h"
#include "model/reply/vask/ServerVaskReserveData.h"
#include "model/tasks/VksMeetingRequest.h"
#include "model/tasks/filters/TaskFiltersData.h"
#include "network/filters/OutgoingTaskFilters.h"
#include "storage/settings/SignInSession.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using MetaCall::invoke;

namespace {

/** What one request's caller was told. */
struct Told
{
    int successes = 0;
    QStringList errors;

    int calls() const { return successes + errors.size(); }

    /** A success callback of any signature. */
    auto ok()
    {
        return [this](auto &&...) { ++successes; };
    }
    ErrorCallback failed()
    {
        return [this](const QString &message) { errors << message; };
    }
};

/** One request of the REST client, as the row of the table asks it. */
struct Endpoint
{
    /** The RestApi operation the row covers. */
    QString operation;
    QString method;
    QString path;
    /** Asks the request as the program does, with the row's callbacks. */
    std::function<void(AccountFixture *f, Told *told)> ask;
    /** A request that belongs to no sign-in: it passes whatever happened meanwhile. */
    bool unbound = false;
    /** The body of the held reply; an answer any reader takes unless given. */
    QByteArray reply = "{}";
};

QHttpMultiPart *form()
{
    return oneFileForm(QStringLiteral("file"), QStringLiteral("a.jpg"), "jpeg");
}

RestApi *api(AccountFixture *f)
{
    return f->client.api.get();
}

const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");
const QString PUT = QStringLiteral("PUT");
const QString PATCH = QStringLiteral("PATCH");
const QString DELETE = QStringLiteral("DELETE");
const QString appeal = QStringLiteral("/api/v1/actor/activity_type/3/appeals/a1");

/**
 * Every request of the REST client. Where a use case of the program asks it, the row goes through that
 * use case, so that what the use case would store after the reply is checked too.
 */
QVector<Endpoint> endpoints()
{
    return {
        // Sign-in and profile.
        {"launchAuthRequest", POST, "/api/v1/auth/sign_in",
         [](AccountFixture *f, Told *t) {
             api(f)->launchAuthRequest(ServerCredentialsRequest(QStringLiteral("c@x"), QStringLiteral("p")), t->ok(),
                                       t->failed());
         },
         true},
        {"launchSierAuthRequest", POST, "/omniauth/sier/callback",
         [](AccountFixture *f, Told *t) {
             api(f)->launchSierAuthRequest(QStringLiteral(" "), SierAuthJsons(), QJsonObject(), t->ok(), t->failed());
         },
         true},
        {"launchProfileSierSignInRequest", GET, "/api/v1/actor/profile",
         [](AccountFixture *f, Told *t) { api(f)->launchProfileSierSignInRequest(t->ok(), t->failed()); }, true},
        {"uploadSelfie", POST, "/api/v1/authorization_track",
         [](AccountFixture *f, Told *t) { api(f)->uploadSelfie(form(), AgentDataHeader(), t->ok(), t->failed()); },
         true},
        {"launchProfileRequest", GET, "/api/v1/actor/profile",
         [](AccountFixture *f, Told *t) { f->profileInteractor.getProfile(t->ok(), t->failed(), {}); }, false,
         R"({"id":1,"first_name":"Анна","last_name":"Первая"})"},
        {"getProfileSchema", GET, "/api/v1/actor/profile/schema",
         [](AccountFixture *f, Told *t) { f->profileInteractor.getProfileSchema(t->ok(), t->failed()); }, false,
         R"({"fields":[{"name":"email"}]})"},
        {"updateProfile", PUT, "/api/v1/actor/profile",
         [](AccountFixture *f, Told *t) { f->profileInteractor.updateProfile(ProfileData(), t->ok(), t->failed(), {}); },
         false, R"({"id":1,"first_name":"Анна","last_name":"Первая"})"},
        {"changePassword", PUT, "/api/v1/actor/profile",
         [](AccountFixture *f, Told *t) {
             f->profileInteractor.updatePassword(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"),
                                                 t->ok(), t->failed());
         },
         false, R"({"id":1,"first_name":"Анна","last_name":"Первая"})"},
        // Execution content and answers.
        {"getExecution", GET, "/api/v1/executions/5/questions",
         [](AccountFixture *f, Told *t) { api(f)->getExecution(5, t->ok(), t->failed()); }},
        {"assignTask", PUT, "/api/v1/actor/executions/5/assign",
         [](AccountFixture *f, Told *t) { api(f)->assignTask(5, false, t->ok(), t->failed()); }},
        {"cancelAssignedTask", PUT, "/api/v1/actor/executions/5/cancel",
         [](AccountFixture *f, Told *t) {
             api(f)->cancelAssignedTask(5, RejectionReasonRequest(QStringLiteral("c"), 1), t->ok(), t->failed());
         }},
        {"getRejectionReasons", GET, "/api/v1/executions/rejection_reasons",
         [](AccountFixture *f, Told *t) { api(f)->getRejectionReasons(t->ok(), t->failed()); }, false, "[]"},
        {"sendAnswers", POST, "/api/v1/executions/5/answers",
         [](AccountFixture *f, Told *t) { api(f)->sendAnswers(5, ServerAnswersRequest(), t->ok(), t->failed()); },
         false, R"({"success":true})"},
        {"sendBackups", POST, "/api/v1/executions/5/backups",
         [](AccountFixture *f, Told *t) {
             api(f)->sendBackups(5, ServerBackupsRequest(), t->ok(), t->failed());
         },
         false, R"({"success":true})"},
        {"updatePlannedTaskTime", POST, "/api/v1/executions/5/plan",
         [](AccountFixture *f, Told *t) {
             api(f)->updatePlannedTaskTime(5, ServerPlanningTimeRequest(1, 2), t->ok(), t->failed());
         }},
        {"meetingPlan", POST, "/api/v1/executions/5/meeting_plan",
         [](AccountFixture *f, Told *t) { api(f)->meetingPlan(5, 100, t->ok(), t->failed()); }},
        {"meetingPlanUpdate", PUT, "/api/v1/executions/5/meeting_plan",
         [](AccountFixture *f, Told *t) { api(f)->meetingPlanUpdate(5, QStringLiteral("done"), t->ok(), t->failed()); }},
        // Task list, task, filters and planned events: the list refresh asks the filters, then the list.
        {"launchFiltersRequest", GET, "/api/v1/actor/filters",
         [](AccountFixture *f, Told *t) { f->progress->proceedNewLocations(0.0, 0.0, 10.0, t->ok(), t->failed()); },
         false, filterSetReply()},
        {"launchLocationsRequest", POST, "/api/v1/actor/executions",
         [](AccountFixture *f, Told *t) {
             f->replyFilters(filterSetReply());
             f->progress->proceedNewLocations(0.0, 0.0, 10.0, t->ok(), t->failed());
         },
         false,
         R"({"markers":[{"id":1,"lat":1.0,"lon":2.0,"tasks":[{"execution_id":41,"task_type":"new","name":"A"}]}]})"},
        {"launchTaskRequest", GET, "/api/v1/actor/executions/41",
         [](AccountFixture *f, Told *t) {
             f->client.repository->getTaskShort(41, t->ok(), t->failed());
         },
         false, R"({"execution_id":41,"name":"A"})"},
        {"launchGetMyEventsRequest", GET, "/api/v1/events",
         [](AccountFixture *f, Told *t) {
             api(f)->launchGetMyEventsRequest(0, QString(), QString(), t->ok(), t->failed());
         }},
        // Address search, daily track and conference logs.
        {"getAddresses", GET, "/api/v3/addresses/",
         [](AccountFixture *f, Told *t) { api(f)->getAddresses(QStringLiteral("Мира"), t->ok(), t->failed()); }, false,
         "[]"},
        {"getAddressesByComponent", GET, "/api/v3/addresses/components/",
         [](AccountFixture *f, Told *t) {
             api(f)->getAddressesByComponent(QStringLiteral("Мира"), QStringLiteral("street"), t->ok(), t->failed());
         },
         false, "[]"},
        {"sendDailyTrack", POST, "/api/v1/daily_track",
         [](AccountFixture *f, Told *t) {
             api(f)->sendDailyTrack(DailyTrackGeoJsonRequest({LocationData(1, 1, 1.0, 2.0, 1000, 0, 5)}), t->ok(),
                                    t->failed());
         }},
        {"sendVksLogRequest", POST, "/api/v1/actor/vks/r1/log",
         [](AccountFixture *f, Told *t) {
             api(f)->sendVksLogRequest(QStringLiteral("r1"), QJsonObject(), t->ok(), t->failed());
         }},
        {"sendVksVideoRecordEmail", POST, "/api/v1/actor/vks/archive_request",
         [](AccountFixture *f, Told *t) {
             api(f)->sendVksVideoRecordEmail(QStringLiteral("r1"), QStringLiteral("a@x"), t->ok(), t->failed());
         }},
        // Execution uploads and paper templates.
        {"uploadPhoto", POST, "/api/v1/executions/5/images",
         [](AccountFixture *f, Told *t) { api(f)->uploadPhoto(5, 7, form(), t->ok(), t->failed()); }},
        {"uploadAudio", POST, "/api/v1/executions/5/audios",
         [](AccountFixture *f, Told *t) { api(f)->uploadAudio(5, 7, form(), t->ok(), t->failed()); }},
        {"uploadVideo", POST, "/api/v1/executions/5/videos/",
         [](AccountFixture *f, Told *t) { api(f)->uploadVideo(5, form(), t->ok(), t->failed()); }},
        {"uploadDocument", POST, "/api/v1/executions/5/document_file",
         [](AccountFixture *f, Told *t) { api(f)->uploadDocument(5, form(), t->ok(), t->failed()); }},
        {"getPapersTemplates", GET, "/api/v1/executions/5/paper_templates",
         [](AccountFixture *f, Told *t) { api(f)->getPapersTemplates(5, t->ok(), t->failed()); }, false, "[]"},
        {"generatePapersTemplates", PUT, "/api/v1/executions/5/paper_templates/8",
         [](AccountFixture *f, Told *t) {
             api(f)->generatePapersTemplates(5, 8, ServerBackupsRequest(), t->ok(), t->failed());
         },
         false, R"({"document_url":"http://127.0.0.1/d.pdf"})"},
        {"renderPaperTemplates", POST, "/api/v3/paper_templates/8/render_paper_template",
         [](AccountFixture *f, Told *t) {
             api(f)->renderPaperTemplates(ServerPaperTemplateRequest(8, QStringLiteral("n"), QStringLiteral("pdf"), 5),
                                          t->ok(), t->failed());
         },
         false, R"({"url":"http://127.0.0.1/d.pdf"})"},
        // Notices and submissions.
        {"getNotices", GET, "/api/v3/notices",
         [](AccountFixture *f, Told *t) { api(f)->getNotices(t->ok(), t->failed()); }, false, "[]"},
        {"getNoticeForms", GET, "/api/v3/notices/n1/forms",
         [](AccountFixture *f, Told *t) { api(f)->getNoticeForms(QStringLiteral("n1"), t->ok(), t->failed()); }, false,
         "[]"},
        {"getNoticeSubmissions", GET, "/api/v3/notices/n1/submissions",
         [](AccountFixture *f, Told *t) {
             api(f)->getNoticeSubmissions(QStringLiteral("n1"), 1, 20, t->ok(), t->failed());
         },
         false, "[]"},
        {"createNewSubmission", POST, "/api/v3/notices/n1/submissions",
         [](AccountFixture *f, Told *t) {
             api(f)->createNewSubmission(QStringLiteral("n1"), QStringLiteral("f1"), t->ok(), t->failed());
         }},
        {"getSubmissionAnswers", GET, "/api/v3/notices/n1/submissions/s1",
         [](AccountFixture *f, Told *t) {
             api(f)->getSubmissionAnswers(QStringLiteral("n1"), QStringLiteral("s1"), t->ok(), t->failed());
         }},
        {"sendSubmissionAnswers", POST, "/api/v3/notices/n1/submissions/s1/answers",
         [](AccountFixture *f, Told *t) {
             api(f)->sendSubmissionAnswers(QStringLiteral("n1"), QStringLiteral("s1"), ServerAnswersRequest(), t->ok(),
                                           t->failed());
         },
         false, R"({"success":true})"},
        // Activities.
        {"getVaskDimensions", GET, "/api/v1/actor/dimensions",
         [](AccountFixture *f, Told *t) { api(f)->getVaskDimensions(DimensionsRequest(), t->ok(), t->failed()); }},
        {"getVaskDimensionsWithFilter", POST, "/api/v1/actor/dimensions",
         [](AccountFixture *f, Told *t) {
             api(f)->getVaskDimensionsWithFilter(DimensionsRequest(), t->ok(), t->failed());
         }},
        {"getActivitiesList", GET, "/api/v1/actor/activity_type/3/appeals",
         [](AccountFixture *f, Told *t) {
             api(f)->getActivitiesList(3, 1, QString(), QStringLiteral("list"), t->ok(), t->failed());
         },
         false, "[]"},
        {"getActivityCard", GET, appeal,
         [](AccountFixture *f, Told *t) { api(f)->getActivityCard(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"getActivityEvents", GET, appeal + "/steps",
         [](AccountFixture *f, Told *t) { api(f)->getActivityEvents(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"getEventTasks", GET, appeal + "/events/e1/steps",
         [](AccountFixture *f, Told *t) {
             api(f)->getEventTasks(3, QStringLiteral("a1"), QStringLiteral("e1"), QStringLiteral("g"),
                                   QStringLiteral("s"), false, t->ok(), t->failed());
         }},
        {"getActivityDocument", GET, "/api/v1/actor/documents/d1",
         [](AccountFixture *f, Told *t) {
             api(f)->getActivityDocument(QStringLiteral("d1"), t->ok(), t->failed());
         },
         false, "%PDF"},
        {"competeEvent", POST, appeal + "/events/e1/complete",
         [](AccountFixture *f, Told *t) {
             api(f)->competeEvent(3, QStringLiteral("a1"), QStringLiteral("e1"), t->ok(), t->failed());
         },
         false, R"({"success":true})"},
        {"completeAction", POST, appeal + "/complete",
         [](AccountFixture *f, Told *t) { api(f)->completeAction(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"updateActivityPlanTime", POST, appeal + "/meeting_plan",
         [](AccountFixture *f, Told *t) {
             api(f)->updateActivityPlanTime(3, QStringLiteral("a1"), QStringLiteral("2030-01-01"), t->ok(),
                                            t->failed());
         },
         false, R"({"success":true})"},
        {"sendAnswersToVask", PUT, appeal + "/steps/update",
         [](AccountFixture *f, Told *t) {
             api(f)->sendAnswersToVask(3, QStringLiteral("a1"), QStringLiteral("g"), 1, QStringLiteral("x1"),
                                       ServerAnswersRequest(), t->ok(), t->failed());
         }},
        {"uploadDocumentToVask", POST, "/api/v1/actor/document_files",
         [](AccountFixture *f, Told *t) { api(f)->uploadDocumentToVask(form(), t->ok(), t->failed()); }},
        // Activity video rooms and print forms.
        {"createRoomVaskVKS", POST, appeal + "/room",
         [](AccountFixture *f, Told *t) { api(f)->createRoomVaskVKS(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"getRoomVaskVKSInfo", GET, appeal + "/room",
         [](AccountFixture *f, Told *t) { api(f)->getRoomVaskVKSInfo(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"closeRoomVaskVKS", DELETE, appeal + "/room",
         [](AccountFixture *f, Told *t) { api(f)->closeRoomVaskVKS(3, QStringLiteral("a1"), t->ok(), t->failed()); },
         false, R"({"success":true})"},
        {"vaskGetPaperTemplate", GET, appeal + "/print_forms/p1",
         [](AccountFixture *f, Told *t) {
             api(f)->vaskGetPaperTemplate(3, QStringLiteral("a1"), QStringLiteral("p1"), t->ok(), t->failed());
         }},
        // Signing, identity look-up and document files.
        {"sendSignDocumentsRequest", POST, "/api/v1/actor/sign_requests",
         [](AccountFixture *f, Told *t) {
             api(f)->sendSignDocumentsRequest(ServerSignDocumentsRequest(), t->ok(), t->failed());
         },
         false, R"({"id":12,"status":"new"})"},
        {"getSignRequestState", GET, "/api/v1/actor/sign_requests/12",
         [](AccountFixture *f, Told *t) { api(f)->getSignRequestState(12, t->ok(), t->failed()); }, false,
         R"({"id":12,"status":"signed"})"},
        {"getSignRequestSigners", GET, "/api/v1/actor/sign_requests/signers",
         [](AccountFixture *f, Told *t) {
             api(f)->getSignRequestSigners(QStringLiteral("1027700000000"), t->ok(), t->failed());
         },
         false, "[]"},
        {"findEsiaOidByActorInfo", POST, "/api/v1/actor/smev_converts/findEsia/envelopes",
         [](AccountFixture *f, Told *t) {
             api(f)->findEsiaOidByActorInfo(ServerActorEsiaOidRequest(), t->ok(), t->failed());
         }},
        {"getEsiaOidFindStatus", GET, "/api/v1/actor/smev_converts/envelopes/4",
         [](AccountFixture *f, Told *t) { api(f)->getEsiaOidFindStatus(4, t->ok(), t->failed()); }},
        {"getDocumentFile", GET, "/api/v1/actor/document_files/6",
         [](AccountFixture *f, Told *t) { api(f)->getDocumentFile(6, t->ok(), t->failed()); }},
        // Injunctions and violations.
        {"getInjunctionsList", GET, "/api/v1/injunctions",
         [](AccountFixture *f, Told *t) { api(f)->getInjunctionsList(t->ok(), t->failed()); }, false,
         R"({"results":[]})"},
        {"getViolations", GET, "/api/v1/injunctions/i1/violations",
         [](AccountFixture *f, Told *t) { api(f)->getViolations(QStringLiteral("i1"), t->ok(), t->failed()); }, false,
         R"({"results":[]})"},
        {"setViewedToInjunction", POST, "/api/v1/injunctions/i1/viewed",
         [](AccountFixture *f, Told *t) { api(f)->setViewedToInjunction(QStringLiteral("i1"), t->ok(), t->failed()); }},
        {"confirmViolationFix", POST, "/api/v1/violations/v1/corrections",
         [](AccountFixture *f, Told *t) { api(f)->confirmViolationFix(QStringLiteral("v1"), t->ok(), t->failed()); }},
        {"addViolationAttachmentFile", POST, "/api/v1/violations/v1/documents",
         [](AccountFixture *f, Told *t) {
             api(f)->addViolationAttachmentFile(QStringLiteral("v1"), form(), t->ok(), t->failed());
         }},
        {"updateViolationAttachmentFile", PATCH, "/api/v1/documents/d1",
         [](AccountFixture *f, Told *t) {
             api(f)->updateViolationAttachmentFile(QStringLiteral("d1"), ServerAddDocumentRequest(), t->ok(),
                                                   t->failed());
         }},
        {"deleteViolationAttachmentFile", DELETE, "/api/v1/documents/d1",
         [](AccountFixture *f, Told *t) {
             api(f)->deleteViolationAttachmentFile(QStringLiteral("d1"), t->ok(), t->failed());
         }},
        // Support, notifications and version.
        {"launchSupportIssuesRequest", GET, "/api/v1/support/issues",
         [](AccountFixture *f, Told *t) { api(f)->launchSupportIssuesRequest(t->ok(), t->failed()); }, false, "[]"},
        {"launchSupportIssueRequest", GET, "/api/v1/support/issues/5",
         [](AccountFixture *f, Told *t) { api(f)->launchSupportIssueRequest(5, t->ok(), t->failed()); }, false,
         R"({"id":5})"},
        {"launchSupportDimensionsRequest", GET, "/api/v1/support/dimensions",
         [](AccountFixture *f, Told *t) { api(f)->launchSupportDimensionsRequest(t->ok(), t->failed()); }, false,
         "[]"},
        {"cancelIssue", PUT, "/api/v1/support/issues/5/cancel",
         [](AccountFixture *f, Told *t) { api(f)->cancelIssue(5, t->ok(), t->failed()); }, false, R"({"id":5})"},
        {"launchSendReportRequest", POST, "/api/v1/support/issues",
         [](AccountFixture *f, Told *t) {
             api(f)->launchSendReportRequest(ReportRequest(), SupportSystemInfo(), t->ok(), t->failed());
         },
         false, R"({"id":5})"},
        {"uploadPhoto(support)", POST, "/api/v1/support/attachments",
         [](AccountFixture *f, Told *t) { api(f)->uploadPhoto(form(), t->ok(), t->failed()); }},
        {"getNotificationHistory", GET, "/api/v1/actor/notifications",
         [](AccountFixture *f, Told *t) { f->notificationsInteractor.getNotificationHistory(1, t->ok(), t->failed()); },
         false,
         R"({"notifications":[{"id":3,"title":"A","message":"m"}],"meta":{"current_page":1,"total_pages":1}})"},
        {"markNotificationAsReaded", POST, "/api/v1/actor/notifications/3/read",
         [](AccountFixture *f, Told *t) {
             f->notificationsInteractor.markNotificationAsReaded(3, t->ok(), t->failed());
         }},
        {"markAllNotificationsAsReaded", POST, "/api/v1/actor/notifications/all/read",
         [](AccountFixture *f, Told *t) { f->notificationsInteractor.markAllNotificationsAsReaded(t->ok(), t->failed()); }},
        {"latestVersion", GET, "/api/v1/appstore/current/aurora/stable",
         [](AccountFixture *f, Told *t) {
             api(f)->latestVersion(QStringLiteral("aurora"), QStringLiteral("stable"), t->ok(), t->failed());
         },
         true},
    };
}

/** The operations RestApi declares: its public functions that end in an error callback. */
QSet<QString> declaredOperations()
{
    QFile header(QStringLiteral(TELVARION_SOURCE_ROOT "/src/network/RestApi.h"));
    if (!header.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(header.readAll());
    text = text.mid(text.indexOf(QLatin1String("public:")));
    text = text.left(text.indexOf(QLatin1String("private:")));
    QSet<QString> names;
    // A declaration runs from its name to its semicolon, over several lines.
    static const QRegularExpression declaration(QStringLiteral(R"(\bvoid\s+(\w+)\s*\(([^;]*)\)\s*;)"));
    auto it = declaration.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!match.captured(2).contains(QLatin1String("ErrorCallback")))
            continue;
        QString name = match.captured(1);
        // Two uploads share a name: the support photo takes no execution.
        if (name == QLatin1String("uploadPhoto") && !match.captured(2).contains(QLatin1String("executionId")))
            name += QLatin1String("(support)");
        names.insert(name);
    }
    return names;
}

/** Every row of every table of the database open now, sorted. */
QStringList databaseRows()
{
    QStringList rows;
    QSqlQuery tables(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    for (const QString &table : qAsConst(names)) {
        QSqlQuery query(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column)
                values << query.value(column).toString();
            rows << table + QLatin1String(": ") + values.join(QLatin1Char('|'));
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

/**
 * A reply is the sign-in's that asked for it. Inspector A asks; the server holds the reply; A signs out
 * and inspector B signs in through the sign-in page (the database made anew); then the reply comes.
 */
class SessionRepliesTest : public AccountTestCase
{
    Q_OBJECT

private:
    /** Signs in through the sign-in page as the inspector with this id and token, and waits until all is loaded. */
    void signIn(int id, const QByteArray &token)
    {
        f->server().setReply(POST, signInPath, 200, agentJson(id, QStringLiteral("inspector")),
                             {{"access-token", token}, {"client", "C" + token}, {"uid", "u" + token}});
        const int notifications = f->server().requests(GET, QStringLiteral("/api/v1/actor/notifications")).size();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("user%1@example.org").arg(id), QStringLiteral("p")});
        QTRY_COMPARE_WITH_TIMEOUT(successful.count(), 1, 10000);
        // What the sign-in asks beside the profile has come and is stored before the test looks.
        QTRY_VERIFY(f->server().requests(GET, QStringLiteral("/api/v1/actor/notifications")).size() > notifications);
        QTRY_VERIFY(!f->info.isBlockInput());
        QTest::qWait(100);
    }

    void signOut() { invoke(f->currentUser.get(), "logout"); }

    void prepare()
    {
        f->replyProfile();
        f->server().setReply(GET, QStringLiteral("/api/v1/actor/notifications"), 200,
                             R"({"notifications":[],"meta":{"current_page":1,"total_pages":1}})");
        f->server().setReply(POST, dailyTrackPath, 200, "{}");
        f->client.api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        f->build();
    }

private slots:
    void everyRequestOfTheRestClientHasARow()
    {
        QSet<QString> rows;
        for (const Endpoint &endpoint : endpoints())
            rows.insert(endpoint.operation);
        const QSet<QString> declared = declaredOperations();
        QVERIFY(declared.size() > 50);
        QCOMPARE(QSet<QString>(declared).subtract(rows), QSet<QString>());
        QCOMPARE(QSet<QString>(rows).subtract(declared), QSet<QString>());
    }

    void aReplyAfterAnotherSignInReachesNothing_data()
    {
        QTest::addColumn<int>("row");
        const QVector<Endpoint> all = endpoints();
        for (int row = 0; row < all.size(); ++row)
            QTest::newRow(qPrintable(all.at(row).operation)) << row;
    }

    void aReplyAfterAnotherSignInReachesNothing()
    {
        QFETCH(int, row);
        const Endpoint endpoint = endpoints().at(row);
        prepare();
        signIn(1, "TA");

        TestHttpServer::Reply held;
        held.body = endpoint.reply;
        held.held = true;
        f->server().setNextReply(endpoint.method, endpoint.path, held);
        const int before = f->server().requests(endpoint.method, endpoint.path).size();
        Told told;
        endpoint.ask(f, &told);
        QTRY_VERIFY(f->server().requests(endpoint.method, endpoint.path).size() > before);

        signOut();
        signIn(2, "TB");
        const QStringList stored = databaseRows();

        f->server().releaseHeld();
        if (endpoint.unbound) {
            // The sign-in itself and the version check belong to nobody's sign-in: they pass.
            QTRY_COMPARE(told.calls(), 1);
            QTest::qWait(100);
            QCOMPARE(told.errors, QStringList());
            QCOMPARE(told.successes, 1);
            return;
        }
        QTRY_VERIFY(told.calls() > 0);
        QTest::qWait(100);
        QCOMPARE(told.successes, 0);
        QCOMPARE(told.errors, QStringList{SignInSession::changedText()});
        QCOMPARE(databaseRows(), stored);
    }

    void theDailyTrackOfTheNextInspectorIsKeptAndSentWhole()
    {
        prepare();
        signIn(1, "TA");
        QVERIFY(f->dailyTrackInteractor.isEnabled());
        TestHttpServer::Reply held;
        held.body = "{}";
        held.held = true;
        f->server().setNextReply(POST, dailyTrackPath, held);
        f->dailyTrackInteractor.addTrackPoint(GeoStamp(QDateTime::currentDateTime(), 11.11, 1.0, 5, 0));
        QTRY_COMPARE(f->server().requests(POST, dailyTrackPath).size(), 1);

        signOut();
        signIn(2, "TB");
        // B's first points take the row ids that A's sent point had in A's database.
        f->dailyTrackInteractor.addTrackPoint(GeoStamp(QDateTime::currentDateTime(), 22.22, 1.0, 5, 0));
        f->dailyTrackInteractor.addTrackPoint(GeoStamp(QDateTime::currentDateTime(), 33.33, 1.0, 5, 0));
        f->server().releaseHeld();
        QTRY_VERIFY(!f->dailyTrackInteractor.isSending() && f->dailyTrackInteractor.getStoredPoints().isEmpty());
        QTest::qWait(100);

        QStringList sentByB;
        for (const TestHttpServer::Request &request : f->server().requests(POST, dailyTrackPath)) {
            if (request.header("access-token") != "TB")
                continue;
            for (const QString &latitude : {QStringLiteral("11.11"), QStringLiteral("22.22"), QStringLiteral("33.33")})
                if (request.body.contains(latitude.toUtf8()))
                    sentByB << latitude;
        }
        sentByB.removeDuplicates();
        std::sort(sentByB.begin(), sentByB.end());
        QCOMPARE(sentByB, (QStringList{"22.22", "33.33"}));
        QVERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());
    }

    void theSessionChangesAtSignInAndSignOutOnly()
    {
        prepare();
        SignInSession *session = f->settings()->session();
        const quint64 start = session->number();
        signIn(1, "TA");
        const quint64 first = session->number();
        QVERIFY(first != start);
        // A new token of the same sign-in is no new session.
        f->loginInteractor.saveAuthHeaders(AgentDataHeader(QStringLiteral("C"), QStringLiteral("TA2"), QStringLiteral("u")));
        QCOMPARE(session->number(), first);
        signOut();
        const quint64 signedOut = session->number();
        QVERIFY(signedOut != first);
        signIn(1, "TA");
        QVERIFY(session->number() != signedOut && session->number() != first);
    }
};

TELVARION_TEST(SessionRepliesTest)

#include "SessionRepliesTest.moc"
