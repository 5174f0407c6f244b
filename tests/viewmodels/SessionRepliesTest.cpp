#include "AccountFixture.h"
#include "../interactors/TaskCardReply.h"
#include "EventWait.h"
#include "MetaCall.h"
#include "NetworkTestSupport.h"
#include "SmallDisk.h"
#include "TestRegistry.h"
#include "TestsSourceFolder.h"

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
#include "model/tasks/documents/SignRequestDbItem.h"
#include "model/tasks/documents/SignRequestItem.h"
#include "model/tasks/filters/TaskFiltersData.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "interactors/tasks/PlanningInteractor.h"
#include "interactors/tasks/RejectionReasonInteractor.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "network/Downloader.h"
#include "storage/database/CacheTableStatements.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/PositionRepository.h"
#include "network/filters/OutgoingTaskFilters.h"
#include "storage/settings/SignInSession.h"
#include "common/pages/PageNames.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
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
    /** An error callback of either kind: the failure's or the words'. */
    auto failed()
    {
        return [this](const QString &message) { errors << message; };
    }
};

/**
 * The use cases the pages call for the rows, over the account fixture's storage and client, as the
 * composition root wires them.
 */
struct Roads
{
    explicit Roads(AccountFixture *fixture) : f(fixture) {}

    AccountFixture *f;
    Downloader downloader;
    PositionRepository positions{f->positions.get()};
    ComponentAttachmentRepository attachments{f->client.repository.get(), &f->storage, &f->paths, &positions};
    TaskDetailsInteractor taskDetails{f->client.repository.get(), &f->storage, &f->paths, &downloader, f->settings(),
                                      &attachments, &f->tasks, f->positions.get()};
    ProgressActivitiesListInteractor activities{f->client.repository.get(), &f->tasks, &taskDetails};
    DocumentsEDSignatureInteractor signing{f->client.repository.get(), &f->storage, f->settings(), &f->profiles};
    PlanningInteractor planning{&f->storage, f->client.repository.get(), f->settings()};
    RejectionReasonInteractor rejection{f->client.repository.get(), &f->tasks, &f->storage, &f->paths};
};

/** One request of the REST client, as the row of the table asks it. */
struct Endpoint
{
    /** The RestApi operation the row covers. */
    QString operation;
    QString method;
    QString path;
    /** Asks the request as the program does, with the row's callbacks. */
    std::function<void(Roads &r, Told *told)> ask;
    /** A request that belongs to no sign-in: it passes whatever happened meanwhile. */
    bool unbound = false;
    /** The body of the held reply; an answer any reader takes unless given. */
    QByteArray reply = "{}";
    /**
     * The use case writes the database on this reply: released to the sign-in that asked, it changes a
     * table, so that the row's "nothing changed" after a change of account says something.
     */
    bool stores = false;
    /** Where more than one use case asks the request, the one this row goes through. */
    QString road = QString();

    QString tag() const { return road.isEmpty() ? operation : operation + QLatin1String(" via ") + road; }
};

QHttpMultiPart *form()
{
    return oneFileForm(QStringLiteral("file"), QStringLiteral("a.jpg"), "jpeg");
}

RestApi *api(Roads &r)
{
    return r.f->client.api.get();
}

const QString GET = QStringLiteral("GET");
const QString POST = QStringLiteral("POST");
const QString PUT = QStringLiteral("PUT");
const QString PATCH = QStringLiteral("PATCH");
const QString DELETE = QStringLiteral("DELETE");
const QString appeal = QStringLiteral("/api/v1/actor/activity_type/3/appeals/a1");

/** A task list with the task of execution 41 assigned. */
QByteArray assignedTaskReply()
{
    return R"({"executions_assigned":[{"coord":[56.0,38.0],"tasks":[{"execution_id":41,"name":"A"}]}]})";
}

/** The list page's refresh: the filters, then the tasks; the row's held reply goes before these. */
void refreshTaskList(Roads &r, Told *t)
{
    r.f->replyFilters(filterSetReply());
    r.f->replyTasks(assignedTaskReply());
    r.f->progress->proceedNewLocations(0.0, 0.0, 10.0, t->ok(), t->failed());
}

/** The executed tasks' page loading its list: the filters of completed tasks, then the tasks. */
void loadExecutedTasks(Roads &r, Told *t)
{
    r.f->replyFilters(filterSetReply());
    r.f->replyTasks(assignedTaskReply());
    r.f->executed->loadAndSave([t](const QList<TaskItem> &) { ++t->successes; }, t->failed());
}

/** A notice submission reply, whose execution is "exec-7f3a". */
QByteArray submissionReply()
{
    QFile file(testsSourcePath(QStringLiteral("model/data/vask_reply.json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** The steps of event e1 of appeal a1. */
QByteArray eventStepsReply()
{
    return R"({"appeal_id":"a1","active_task_id":"e1","vask_checkLists":[)"
           R"({"guid":"g1","standard_entity_id":8,"name":"Шаг","execution":{"sId":"g1","stage_id":1}}]})";
}


/**
 * What an inspector holds under the ids the rows' requests name: execution 5 planned and taken, the sign
 * request 12 of a journal of appeal a1 waiting. A late reply of the other inspector would drop, move or overwrite them.
 */
void storeTheSameIds(AccountFixture *f)
{
    TaskItem task;
    task.executionId = 5;
    task.type = QStringLiteral("my");
    task.name = QStringLiteral("Задание второго инспектора");
    task.plannedStartTime = 1000;
    task.plannedFinishTime = 2000;
    QVERIFY(f->tasks.saveTask(task));
    QSqlQuery journal;
    QVERIFY(journal.exec(CacheTableStatements::mediafiledbitem));
    QVERIFY(journal.exec(QStringLiteral("INSERT INTO activitydbitem (vaskId) VALUES ('a1')")));
    QVERIFY(journal.exec(QStringLiteral("INSERT INTO mediafiledbitem (vaskId, id) VALUES ('a1', 3)")));
    QVERIFY(f->storage.addSignRequest(SignRequestDbItem(12, QStringLiteral("new"), QStringLiteral("a1"), 3)));
}

/**
 * Every request of the REST client. Where a use case of the program asks it, the row goes through that
 * use case, so that what the use case would store after the reply is checked too.
 */
QVector<Endpoint> endpoints()
{
    return {
        // Sign-in and profile.
        {"launchAuthRequest", POST, "/api/v1/auth/sign_in",
         [](Roads &r, Told *t) {
             api(r)->launchAuthRequest(ServerCredentialsRequest(QStringLiteral("c@x"), QStringLiteral("p")), t->ok(),
                                       t->failed());
         },
         true},
        {"launchSierAuthRequest", POST, "/omniauth/sier/callback",
         [](Roads &r, Told *t) {
             api(r)->launchSierAuthRequest(QStringLiteral(" "), SierAuthJsons(), QJsonObject(), t->ok(), t->failed());
         },
         true},
        {"launchProfileSierSignInRequest", GET, "/api/v1/actor/profile",
         [](Roads &r, Told *t) {
             api(r)->launchProfileSierSignInRequest(AgentDataHeader(), t->ok(), t->failed());
         },
         true},
        {"uploadSelfie", POST, "/api/v1/authorization_track",
         [](Roads &r, Told *t) { api(r)->uploadSelfie(form(), AgentDataHeader(), t->ok(), t->failed()); },
         true},
        {"launchProfileRequest", GET, "/api/v1/actor/profile",
         [](Roads &r, Told *t) { r.f->profileInteractor.getProfile(t->ok(), t->failed(), {}); }, false,
         R"({"id":1,"first_name":"Анна","last_name":"Первая"})", true},
        {"getProfileSchema", GET, "/api/v1/actor/profile/schema",
         [](Roads &r, Told *t) { r.f->profileInteractor.getProfileSchema(t->ok(), t->failed()); }, false,
         R"({"fields":[{"name":"email","title":"Почта"}]})", true},
        {"updateProfile", PUT, "/api/v1/actor/profile",
         [](Roads &r, Told *t) { r.f->profileInteractor.updateProfile(ProfileData(), t->ok(), t->failed(), {}); },
         false, R"({"id":1,"first_name":"Анна","last_name":"Первая"})", true},
        {"changePassword", PUT, "/api/v1/actor/profile",
         [](Roads &r, Told *t) {
             r.f->profileInteractor.updatePassword(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"),
                                                 t->ok(), t->failed());
         },
         false, R"({"id":1,"first_name":"Анна","last_name":"Первая"})"},
        // Execution content and answers.
        {"getExecution", GET, "/api/v1/executions/5/questions",
         [](Roads &r, Told *t) { api(r)->getExecution(5, t->ok(), t->failed()); }},
        {"assignTask", PUT, "/api/v1/actor/executions/5/assign",
         [](Roads &r, Told *t) { api(r)->assignTask(5, false, t->ok(), t->failed()); }},
        // The task card's rejection: the next inspector's task of the same execution id is the one it would drop.
        {"cancelAssignedTask", PUT, "/api/v1/actor/executions/5/cancel",
         [](Roads &r, Told *t) { r.rejection.cancelTask(5, QStringLiteral("c"), 1, t->ok(), t->failed()); }, false,
         R"({"actor_id":7})", true},
        {"getRejectionReasons", GET, "/api/v1/executions/rejection_reasons",
         [](Roads &r, Told *t) { r.rejection.getRejectionReasons(t->ok(), t->failed()); }, false,
         R"([{"id":1,"name":"Нет времени"}])"},
        // The answers and the files of an execution pass: the sending use case records what the server took for the
        // account that sent it (SendingAcrossSignInsTest).
        {"sendAnswers", POST, "/api/v1/executions/5/answers",
         [](Roads &r, Told *t) { api(r)->sendAnswers(5, ServerAnswersRequest(), t->ok(), t->failed()); },
         true, R"({"success":true})"},
        {"sendBackups", POST, "/api/v1/executions/5/backups",
         [](Roads &r, Told *t) {
             api(r)->sendBackups(5, ServerBackupsRequest(), t->ok(), t->failed());
         },
         false, R"({"success":true})"},
        {"updatePlannedTaskTime", POST, "/api/v1/executions/5/plan",
         [](Roads &r, Told *t) { r.planning.savePlannedTask(5, 5000, 9000, t->ok(), t->failed()); }, false, "{}",
         true},
        {"meetingPlan", POST, "/api/v1/executions/5/meeting_plan",
         [](Roads &r, Told *t) { api(r)->meetingPlan(5, 100, t->ok(), t->failed()); }},
        {"meetingPlanUpdate", PUT, "/api/v1/executions/5/meeting_plan",
         [](Roads &r, Told *t) { api(r)->meetingPlanUpdate(5, QStringLiteral("done"), t->ok(), t->failed()); }},
        // Task list, task, filters and planned events: the list refresh asks the filters, then the list.
        {"launchFiltersRequest", GET, "/api/v1/actor/filters", refreshTaskList, false, filterSetReply(), true,
         "list refresh"},
        {"launchFiltersRequest", GET, "/api/v1/actor/filters", loadExecutedTasks, false, filterSetReply(), true,
         "executed list"},
        {"launchLocationsRequest", POST, "/api/v1/actor/executions", refreshTaskList, false, assignedTaskReply(), true,
         "list refresh"},
        {"launchLocationsRequest", POST, "/api/v1/actor/executions", loadExecutedTasks, false, assignedTaskReply(),
         true, "executed list"},
        // The page that opens a task by id stores it itself: its own test holds that road.
        {"launchTaskRequest", GET, "/api/v1/actor/executions/41",
         [](Roads &r, Told *t) { r.taskDetails.getTaskById(41, t->ok(), t->failed()); }, false,
         R"({"execution_id":41,"name":"A"})"},
        {"launchGetMyEventsRequest", GET, "/api/v1/events",
         [](Roads &r, Told *t) {
             api(r)->launchGetMyEventsRequest(0, QString(), QString(), t->ok(), t->failed());
         }},
        // Address search, daily track and conference logs.
        {"getAddresses", GET, "/api/v3/addresses/",
         [](Roads &r, Told *t) { api(r)->getAddresses(QStringLiteral("Мира"), t->ok(), t->failed()); }, false,
         "[]"},
        {"getAddressesByComponent", GET, "/api/v3/addresses/components/",
         [](Roads &r, Told *t) {
             api(r)->getAddressesByComponent(QStringLiteral("Мира"), QStringLiteral("street"), t->ok(), t->failed());
         },
         false, "[]"},
        // The daily track passes: the track's use case deletes what the server took for the account that recorded
        // it, wherever its data lies by then (DailyTrackModelTest).
        {"sendDailyTrack", POST, "/api/v1/daily_track",
         [](Roads &r, Told *t) {
             api(r)->sendDailyTrack(DailyTrackGeoJsonRequest({LocationData(1, 1, 1.0, 2.0, 1000, 0, 5)}), t->ok(),
                                    t->failed());
         },
         true},
        {"sendVksLogRequest", POST, "/api/v1/actor/vks/r1/log",
         [](Roads &r, Told *t) {
             api(r)->sendVksLogRequest(QStringLiteral("r1"), QJsonObject(), t->ok(), t->failed());
         }},
        {"sendVksVideoRecordEmail", POST, "/api/v1/actor/vks/archive_request",
         [](Roads &r, Told *t) {
             api(r)->sendVksVideoRecordEmail(QStringLiteral("r1"), QStringLiteral("a@x"), t->ok(), t->failed());
         }},
        // Execution uploads and paper templates.
        {"uploadPhoto", POST, "/api/v1/executions/5/images",
         [](Roads &r, Told *t) { api(r)->uploadPhoto(5, 7, form(), t->ok(), t->failed()); }, true},
        {"uploadAudio", POST, "/api/v1/executions/5/audios",
         [](Roads &r, Told *t) { api(r)->uploadAudio(5, 7, form(), t->ok(), t->failed()); }, true},
        {"uploadVideo", POST, "/api/v1/executions/5/videos/",
         [](Roads &r, Told *t) { api(r)->uploadVideo(5, form(), t->ok(), t->failed()); }, true},
        {"uploadDocument", POST, "/api/v1/executions/5/document_file",
         [](Roads &r, Told *t) { api(r)->uploadDocument(5, form(), t->ok(), t->failed()); }, true},
        {"getPapersTemplates", GET, "/api/v1/executions/5/paper_templates",
         [](Roads &r, Told *t) { api(r)->getPapersTemplates(5, t->ok(), t->failed()); }, false, "[]"},
        {"generatePapersTemplates", PUT, "/api/v1/executions/5/paper_templates/8",
         [](Roads &r, Told *t) {
             api(r)->generatePapersTemplates(5, 8, ServerBackupsRequest(), t->ok(), t->failed());
         },
         false, R"({"document_url":"http://127.0.0.1/d.pdf"})"},
        {"renderPaperTemplates", POST, "/api/v3/paper_templates/8/render_paper_template",
         [](Roads &r, Told *t) {
             api(r)->renderPaperTemplates(ServerPaperTemplateRequest(8, QStringLiteral("n"), QStringLiteral("pdf"), 5),
                                          t->ok(), t->failed());
         },
         false, R"({"url":"http://127.0.0.1/d.pdf"})"},
        // Notices and submissions.
        {"getNotices", GET, "/api/v3/notices",
         [](Roads &r, Told *t) { api(r)->getNotices(t->ok(), t->failed()); }, false, "[]"},
        {"getNoticeForms", GET, "/api/v3/notices/n1/forms",
         [](Roads &r, Told *t) { api(r)->getNoticeForms(QStringLiteral("n1"), t->ok(), t->failed()); }, false,
         "[]"},
        {"getNoticeSubmissions", GET, "/api/v3/notices/n1/submissions",
         [](Roads &r, Told *t) {
             api(r)->getNoticeSubmissions(QStringLiteral("n1"), 1, 20, t->ok(), t->failed());
         },
         false, "[]"},
        {"createNewSubmission", POST, "/api/v3/notices/n1/submissions",
         [](Roads &r, Told *t) {
             r.taskDetails.createNewSubmission(QStringLiteral("n1"), QStringLiteral("f1"), t->ok(), t->failed());
         },
         false, submissionReply(), true},
        {"getSubmissionAnswers", GET, "/api/v3/notices/n1/submissions/s1",
         [](Roads &r, Told *t) {
             r.taskDetails.getSubmissionAnswers(QStringLiteral("n1"), QStringLiteral("s1"), t->ok(), t->failed());
         },
         false, submissionReply(), true},
        {"sendSubmissionAnswers", POST, "/api/v3/notices/n1/submissions/s1/answers",
         [](Roads &r, Told *t) {
             api(r)->sendSubmissionAnswers(QStringLiteral("n1"), QStringLiteral("s1"), ServerAnswersRequest(), t->ok(),
                                           t->failed());
         },
         true, R"({"success":true})"},
        // Activities.
        {"getVaskDimensions", GET, "/api/v1/actor/dimensions",
         [](Roads &r, Told *t) { api(r)->getVaskDimensions(DimensionsRequest(), t->ok(), t->failed()); }},
        {"getVaskDimensionsWithFilter", POST, "/api/v1/actor/dimensions",
         [](Roads &r, Told *t) {
             api(r)->getVaskDimensionsWithFilter(DimensionsRequest(), t->ok(), t->failed());
         }},
        {"getActivitiesList", GET, "/api/v1/actor/activity_type/3/appeals",
         [](Roads &r, Told *t) {
             r.activities.loadActivitiesFromApi(3, 1, QString(), QStringLiteral("list"), t->ok(), t->failed());
         },
         false, R"({"total_pages":1,"content":[{"id":"a1","vask_id":"a1","name":"Обращение"}]})", true},
        {"getActivityCard", GET, appeal,
         [](Roads &r, Told *t) { r.activities.loadActivityCardFromApi(3, QStringLiteral("a1"), t->ok(), t->failed()); },
         false, R"({"id":"a1","vask_id":"a1","name":"Обращение"})", true},
        {"getActivityEvents", GET, appeal + "/steps",
         [](Roads &r, Told *t) {
             r.activities.loadActivityEventsFromApi(3, QStringLiteral("a1"), t->ok(), t->failed());
         },
         false, R"({"events":{"appeal_id":"a1","events":[{"id":"e1","name":"Первое","execution_id":"x1"}]}})", true},
        {"getEventTasks", GET, appeal + "/events/e1/steps",
         [](Roads &r, Told *t) {
             r.activities.loadEventTasksFromApi(3, QStringLiteral("a1"), QStringLiteral("e1"), QStringLiteral("g"),
                                                QStringLiteral("s"), false, t->ok(), t->failed());
         },
         false, eventStepsReply(), true},
        {"getActivityDocument", GET, "/api/v1/actor/documents/d1",
         [](Roads &r, Told *t) { r.activities.getActivityDocument(QStringLiteral("d1"), t->ok(), t->failed()); },
         false, "%PDF"},
        {"competeEvent", POST, appeal + "/events/e1/complete",
         [](Roads &r, Told *t) {
             r.activities.competeEvent(3, QStringLiteral("a1"), QStringLiteral("e1"), t->ok(), t->failed());
         },
         false, R"({"success":true})"},
        {"completeAction", POST, appeal + "/complete",
         [](Roads &r, Told *t) { r.activities.completeAction(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"updateActivityPlanTime", POST, appeal + "/meeting_plan",
         [](Roads &r, Told *t) {
             r.activities.updateActivityPlanTime(3, QStringLiteral("a1"), QStringLiteral("2030-01-01"), t->ok(),
                                                 t->failed());
         },
         false, R"({"success":true})"},
        {"sendAnswersToVask", PUT, appeal + "/steps/update",
         [](Roads &r, Told *t) {
             api(r)->sendAnswersToVask(3, QStringLiteral("a1"), QStringLiteral("g"), 1, QStringLiteral("x1"),
                                       ServerAnswersRequest(), t->ok(), t->failed());
         },
         true, R"({"id":"e1","appeal_id":"a1"})"},
        {"uploadDocumentToVask", POST, "/api/v1/actor/document_files",
         [](Roads &r, Told *t) { api(r)->uploadDocumentToVask(form(), t->ok(), t->failed()); }},
        // Activity video rooms and print forms.
        {"createRoomVaskVKS", POST, appeal + "/room",
         [](Roads &r, Told *t) { api(r)->createRoomVaskVKS(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"getRoomVaskVKSInfo", GET, appeal + "/room",
         [](Roads &r, Told *t) { api(r)->getRoomVaskVKSInfo(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"closeRoomVaskVKS", DELETE, appeal + "/room",
         [](Roads &r, Told *t) { api(r)->closeRoomVaskVKS(3, QStringLiteral("a1"), t->ok(), t->failed()); },
         false, R"({"success":true})"},
        {"vaskGetPaperTemplate", GET, appeal + "/print_forms/p1",
         [](Roads &r, Told *t) {
             api(r)->vaskGetPaperTemplate(3, QStringLiteral("a1"), QStringLiteral("p1"), t->ok(), t->failed());
         }},
        // Signing, identity look-up and document files.
        {"sendSignDocumentsRequest", POST, "/api/v1/actor/sign_requests",
         [](Roads &r, Told *t) {
             api(r)->sendSignDocumentsRequest(ServerSignDocumentsRequest(), t->ok(), t->failed());
         },
         false, R"({"id":12,"status":"new"})"},
        // The next inspector holds a sign request of the same id: the late state would be written into it.
        {"getSignRequestState", GET, "/api/v1/actor/sign_requests/12",
         [](Roads &r, Told *t) {
             r.signing.getSignRequestState(SignRequestItem(12, QStringLiteral("new"), QStringLiteral("a1"), 3), t->ok(),
                                           t->failed());
         },
         false, R"({"id":12,"status":"signed"})", true},
        {"getSignRequestSigners", GET, "/api/v1/actor/sign_requests/signers",
         [](Roads &r, Told *t) {
             api(r)->getSignRequestSigners(QStringLiteral("1027700000000"), t->ok(), t->failed());
         },
         false, "[]"},
        {"findEsiaOidByActorInfo", POST, "/api/v1/actor/smev_converts/findEsia/envelopes",
         [](Roads &r, Told *t) {
             api(r)->findEsiaOidByActorInfo(ServerActorEsiaOidRequest(), t->ok(), t->failed());
         }},
        {"getEsiaOidFindStatus", GET, "/api/v1/actor/smev_converts/envelopes/4",
         [](Roads &r, Told *t) { api(r)->getEsiaOidFindStatus(4, t->ok(), t->failed()); }},
        {"getDocumentFile", GET, "/api/v1/actor/document_files/6",
         [](Roads &r, Told *t) { api(r)->getDocumentFile(6, t->ok(), t->failed()); }},
        // Injunctions and violations.
        {"getInjunctionsList", GET, "/api/v1/injunctions",
         [](Roads &r, Told *t) { api(r)->getInjunctionsList(t->ok(), t->failed()); }, false,
         R"({"results":[]})"},
        {"getViolations", GET, "/api/v1/injunctions/i1/violations",
         [](Roads &r, Told *t) { api(r)->getViolations(QStringLiteral("i1"), t->ok(), t->failed()); }, false,
         R"({"results":[]})"},
        {"setViewedToInjunction", POST, "/api/v1/injunctions/i1/viewed",
         [](Roads &r, Told *t) { api(r)->setViewedToInjunction(QStringLiteral("i1"), t->ok(), t->failed()); }},
        {"confirmViolationFix", POST, "/api/v1/violations/v1/corrections",
         [](Roads &r, Told *t) { api(r)->confirmViolationFix(QStringLiteral("v1"), t->ok(), t->failed()); }},
        {"addViolationAttachmentFile", POST, "/api/v1/violations/v1/documents",
         [](Roads &r, Told *t) {
             api(r)->addViolationAttachmentFile(QStringLiteral("v1"), form(), t->ok(), t->failed());
         }},
        {"updateViolationAttachmentFile", PATCH, "/api/v1/documents/d1",
         [](Roads &r, Told *t) {
             api(r)->updateViolationAttachmentFile(QStringLiteral("d1"), ServerAddDocumentRequest(), t->ok(),
                                                   t->failed());
         }},
        {"deleteViolationAttachmentFile", DELETE, "/api/v1/documents/d1",
         [](Roads &r, Told *t) {
             api(r)->deleteViolationAttachmentFile(QStringLiteral("d1"), t->ok(), t->failed());
         }},
        // Support, notifications and version.
        {"launchSupportIssuesRequest", GET, "/api/v1/support/issues",
         [](Roads &r, Told *t) { api(r)->launchSupportIssuesRequest(t->ok(), t->failed()); }, false, "[]"},
        {"launchSupportIssueRequest", GET, "/api/v1/support/issues/5",
         [](Roads &r, Told *t) { api(r)->launchSupportIssueRequest(5, t->ok(), t->failed()); }, false,
         R"({"id":5})"},
        {"launchSupportDimensionsRequest", GET, "/api/v1/support/dimensions",
         [](Roads &r, Told *t) { api(r)->launchSupportDimensionsRequest(t->ok(), t->failed()); }, false,
         "[]"},
        {"cancelIssue", PUT, "/api/v1/support/issues/5/cancel",
         [](Roads &r, Told *t) { api(r)->cancelIssue(5, t->ok(), t->failed()); }, false, R"({"id":5})"},
        {"launchSendReportRequest", POST, "/api/v1/support/issues",
         [](Roads &r, Told *t) {
             api(r)->launchSendReportRequest(ReportRequest(), SupportSystemInfo(), t->ok(), t->failed());
         },
         false, R"({"id":5})"},
        {"uploadPhoto(support)", POST, "/api/v1/support/attachments",
         [](Roads &r, Told *t) { api(r)->uploadPhoto(form(), t->ok(), t->failed()); }},
        {"getNotificationHistory", GET, "/api/v1/actor/notifications",
         [](Roads &r, Told *t) { r.f->notificationsInteractor.getNotificationHistory(1, t->ok(), t->failed()); },
         false,
         R"({"notifications":[{"id":3,"title":"A","message":"m"}],"meta":{"current_page":1,"total_pages":1}})",
         true},
        {"markNotificationAsReaded", POST, "/api/v1/actor/notifications/3/read",
         [](Roads &r, Told *t) {
             r.f->notificationsInteractor.markNotificationAsReaded(3, t->ok(), t->failed());
         }},
        {"markAllNotificationsAsReaded", POST, "/api/v1/actor/notifications/all/read",
         [](Roads &r, Told *t) { r.f->notificationsInteractor.markAllNotificationsAsReaded(t->ok(), t->failed()); }},
        {"latestVersion", GET, "/api/v1/appstore/current/aurora/stable",
         [](Roads &r, Told *t) {
             api(r)->latestVersion(QStringLiteral("aurora"), QStringLiteral("stable"), t->ok(), t->failed());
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

/** What A's held files hold: no file of the folders the program writes may hold it afterwards. */
const QByteArray fileOfA = "file of inspector A";
// A picture by its first bytes, so that the avatar keeps its suffix.
const QByteArray avatarOfB = QByteArray("\x89PNG\r\n\x1a\n", 8) + "face of inspector B";

QByteArray fileContentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** One road of the program that downloads a file, asked as its page asks it. */
struct DownloadRow
{
    /** The function of the program that starts the download; every one has a row. */
    QString caller;
    QString name;
    /** The file whose reply the server holds. */
    QString heldPath;
    /** Asks the download; what comes before the held file is served at once. */
    std::function<void(Roads &r, Told *t)> ask;
    /** The road hands the caller an error handler, which hears of the change of account. */
    bool toldChange = true;
};

const QString assignPath = QStringLiteral("/api/v1/actor/executions/4/assign");

QByteArray taskCardReply(AccountFixture *f)
{
    return QString::fromUtf8(taskCardExecutionReply).arg(f->server().baseUrl()).toUtf8();
}

/** The task card's take of task 4: its content, then its entity files, then its answer files. */
void takeTaskFour(Roads &r, Told *t)
{
    TaskItem task;
    task.executionId = 4;
    task.type = QStringLiteral("new");
    task.name = QStringLiteral("task 4");
    r.f->server().setReply(PUT, assignPath, 200, taskCardReply(r.f));
    r.taskDetails.assignTask(task, true, QStringLiteral("my"), t->ok(), t->failed(), t->failed());
}

QByteArray profileWithAvatar(int id, const QString &avatarUrl)
{
    return QStringLiteral(R"({"id":%1,"first_name":"Иван","last_name":"Петров","avatar":"%2"})")
        .arg(id)
        .arg(avatarUrl)
        .toUtf8();
}

QVector<DownloadRow> downloadRows()
{
    return {
        {"ProfileInteractor::onProfileBecome", "avatar", "/files/avatarA.png",
         [](Roads &r, Told *t) {
             TestHttpServer::Reply profile;
             profile.body = profileWithAvatar(1, r.f->server().url("/files/avatarA.png"));
             r.f->server().setNextReply(GET, profilePath, profile);
             // Only the avatar's end is the download's: the profile itself arrives while A is signed in.
             r.f->profileInteractor.getProfile([](const ProfileData &) {}, [](const QString &) {}, t->ok());
         },
         false},
        {"TaskDetailsInteractor::runDownloads", "task card's entity files", "/files/31/plan.pdf", takeTaskFour},
        {"TaskDetailsInteractor::runDownloads", "task card's answer files", "/files/a.jpg",
         [](Roads &r, Told *t) {
             r.f->server().setReply(GET, QStringLiteral("/files/31/plan.pdf"), 200, "plan");
             takeTaskFour(r, t);
         }},
        {"SystemModel::fetch", "documents", "/files/act.pdf",
         [](Roads &r, Told *t) {
             r.f->systemModel.downloadFile(r.f->server().url("/files/act.pdf"), t->ok(), t->failed(), false);
         }},
        {"AnswerFilesRecovery::fetchNext", "answer files lost from the device", "/files/lost.pdf",
         [](Roads &r, Told *t) {
             // A document of execution 6 whose copy is gone, fetched again before it goes up.
             AttachmentItem lost;
             lost.fileUrl = QStringLiteral("/nowhere/lost.pdf");
             lost.serverUrl = r.f->server().url("/files/lost.pdf");
             lost.type = ComponentType(ComponentType::Document);
             lost.executionId = 6;
             lost.componentId = 41;
             QVERIFY(r.f->storage.addFileAttachment(lost) > 0);
             r.f->server().setReply(POST, QStringLiteral("/api/v1/executions/6/document_file"), 200,
                                    R"({"id":901,"url":"https:\/\/files.example/901.pdf","size":19})");
             r.f->progressInteractor.uploadAttachments(6, QString(), {}, t->ok(), t->failed());
         }},
        {"SystemModel::openWhenDownloaded", "templates", "/files/template.pdf",
         [](Roads &r, Told *) { r.f->systemModel.downloadAndOpenFile(r.f->server().url("/files/template.pdf")); },
         false},
        {"SupportInteractor::downloadAttachments", "support attachments", "/files/screen.png",
         [](Roads &r, Told *t) {
             r.f->supportInteractor.downloadAttachments(
                 5, {SupportAttachmentItem(9, QString(), r.f->server().url("/files/screen.png"))}, t->ok(),
                 t->failed());
         }},
    };
}

/**
 * The functions of the program that start a download: those that call the downloader, the download
 * repository or the download action, outside the three themselves. A definition starts at the first column.
 */
QSet<QString> downloadCallers()
{
    static const QRegularExpression call(
        QStringLiteral(R"((->|\.)(downloadFile|downloadUserAvatar|download)\(|DownloadFileAction>\()"));
    static const QRegularExpression definition(QStringLiteral(R"(^[\w:<>,*& ]*?\b(\w+::\w+)\()"),
                                               QRegularExpression::MultilineOption);
    static const QStringList own{QStringLiteral("Downloader.cpp"), QStringLiteral("DownloadFilesRepository.cpp"),
                                 QStringLiteral("DownloadFileAction.cpp")};
    QSet<QString> callers;
    QDirIterator files(QStringLiteral(TELVARION_SOURCE_ROOT "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (own.contains(QFileInfo(path).fileName()))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto calls = call.globalMatch(text);
        while (calls.hasNext()) {
            const int at = calls.next().capturedStart();
            QString owner;
            auto definitions = definition.globalMatch(text.left(at));
            while (definitions.hasNext())
                owner = definitions.next().captured(1);
            // A page that asks SystemModel to download goes through SystemModel's own road.
            if (!owner.isEmpty() && !text.mid(at - 16, 16).contains(QLatin1String("m_systemModel")))
                callers.insert(owner);
        }
    }
    return callers;
}

/** The files under the folder that hold what A's held files hold. */
QStringList filesOfA(const QString &folder)
{
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(fileOfA))
            found << file.fileName();
    }
    return found;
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
    /** By default the profile answered is the plain one of the agent signing in. */
    void signIn(int id, const QByteArray &token, const QByteArray &profile = QByteArray())
    {
        f->server().setReply(POST, signInPath, 200, agentJson(id, QStringLiteral("inspector")),
                             {{"access-token", token}, {"client", "C" + token}, {"uid", "u" + token}});
        f->signingInId = id;
        f->replyProfile(profile);
        const int notifications = f->server().requests(GET, QStringLiteral("/api/v1/actor/notifications")).size();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("user%1@example.org").arg(id), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        // What the sign-in asks beside the profile has come and is stored before the test looks.
        TRY_VERIFY(f->server().requests(GET, QStringLiteral("/api/v1/actor/notifications")).size() > notifications);
        TRY_VERIFY(!f->info.isBlockInput());
        QTest::qWait(100);
    }

    void signOut() { invoke(f->currentUser.get(), "logout"); }

    /** Asks the row's request; the server holds its reply until released. */
    void askHeld(const Endpoint &endpoint, Roads &roads, Told *told)
    {
        TestHttpServer::Reply held;
        held.body = endpoint.reply;
        held.held = true;
        f->server().setNextReply(endpoint.method, endpoint.path, held);
        const int before = f->server().requests(endpoint.method, endpoint.path).size();
        endpoint.ask(roads, told);
        TRY_VERIFY(f->server().requests(endpoint.method, endpoint.path).size() > before);
    }

    /** Asks the row's download; the server holds the file, which holds what A's files hold. */
    void askDownloadHeld(const DownloadRow &download, Roads &roads, Told *told)
    {
        TestHttpServer::Reply held;
        held.body = fileOfA;
        held.held = true;
        f->server().setReply(GET, download.heldPath, held);
        download.ask(roads, told);
        TRY_COMPARE(f->server().requests(GET, download.heldPath).size(), 1);
    }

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
            QTest::newRow(qPrintable(all.at(row).tag())) << row;
    }

    void aReplyAfterAnotherSignInReachesNothing()
    {
        QFETCH(int, row);
        const Endpoint endpoint = endpoints().at(row);
        prepare();
        signIn(1, "TA");
        Roads roads{f};
        Told told;
        askHeld(endpoint, roads, &told);
        if (QTest::currentTestFailed())
            return;

        signOut();
        if (!endpoint.unbound) {
            // The sign-out ends the request: its caller hears of it now, not when the reply would have come.
            TRY_COMPARE(told.errors, QStringList{SignInSession::changedText()});
        }
        signIn(2, "TB");
        storeTheSameIds(f);
        const QStringList stored = databaseRows();

        f->server().releaseHeld();
        if (endpoint.unbound) {
            // The sign-in itself and the version check belong to nobody's sign-in: they pass.
            TRY_COMPARE(told.calls(), 1);
            QTest::qWait(100);
            QCOMPARE(told.errors, QStringList());
            QCOMPARE(told.successes, 1);
            return;
        }
        TRY_VERIFY(told.calls() > 0);
        QTest::qWait(100);
        QCOMPARE(told.successes, 0);
        QCOMPARE(told.errors, QStringList{SignInSession::changedText()});
        QCOMPARE(databaseRows(), stored);
    }

    void aStoringRowsReplyIsStoredForTheSignInThatAsked_data()
    {
        QTest::addColumn<int>("row");
        const QVector<Endpoint> all = endpoints();
        for (int row = 0; row < all.size(); ++row) {
            if (all.at(row).stores)
                QTest::newRow(qPrintable(all.at(row).tag())) << row;
        }
    }

    /** The reply a row holds changes the database when nobody's sign-in ended: the row's comparison can fail. */
    void aStoringRowsReplyIsStoredForTheSignInThatAsked()
    {
        QFETCH(int, row);
        const Endpoint endpoint = endpoints().at(row);
        prepare();
        signIn(1, "TA");
        storeTheSameIds(f);
        Roads roads{f};
        Told told;
        askHeld(endpoint, roads, &told);
        if (QTest::currentTestFailed())
            return;
        const QStringList stored = databaseRows();

        f->server().releaseHeld();
        TRY_VERIFY(told.calls() > 0);
        QTest::qWait(100);
        QCOMPARE(told.errors, QStringList());
        QCOMPARE(told.successes, 1);
        QVERIFY(databaseRows() != stored);
    }

    void everyDownloadRoadHasARow()
    {
        QSet<QString> rows;
        for (const DownloadRow &row : downloadRows())
            rows.insert(row.caller);
        const QSet<QString> callers = downloadCallers();
        QVERIFY(callers.size() >= 4);
        QCOMPARE(QSet<QString>(callers).subtract(rows), QSet<QString>());
        QCOMPARE(QSet<QString>(rows).subtract(callers), QSet<QString>());
    }

    void aDownloadOfAnEndedSignInLeavesNoFile_data()
    {
        QTest::addColumn<int>("row");
        const QVector<DownloadRow> all = downloadRows();
        for (int row = 0; row < all.size(); ++row)
            QTest::newRow(qPrintable(all.at(row).name)) << row;
    }

    /**
     * A asks; the server holds the file; A signs out, which ends the download at once, and B signs in with
     * an avatar of B's own; then the held file comes.
     */
    void aDownloadOfAnEndedSignInLeavesNoFile()
    {
        QFETCH(int, row);
        const DownloadRow download = downloadRows().at(row);
        prepare();
        signIn(1, "TA");
        Roads roads{f};
        Told told;
        QSignalSpy opened(&f->systemModel, &SystemModel::openFile);
        askDownloadHeld(download, roads, &told);
        if (QTest::currentTestFailed())
            return;

        signOut();
        const QStringList expected =
            download.toldChange ? QStringList{SignInSession::changedText()} : QStringList();
        // The sign-out ends the download: its caller hears of it now, not when the file would have come.
        TRY_COMPARE(told.errors, expected);

        f->server().setReply(GET, QStringLiteral("/files/avatarB.png"), 200, avatarOfB);
        signIn(2, "TB", profileWithAvatar(2, f->server().url("/files/avatarB.png")));
        const QString avatarOfBPath =
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                .filePath(QStringLiteral("media/userAvatar.png"));
        TRY_COMPARE(fileContentOf(avatarOfBPath), avatarOfB);
        const QStringList stored = databaseRows();

        f->server().releaseHeld();
        QTest::qWait(200);
        QCOMPARE(told.successes, 0);
        QCOMPARE(told.errors, expected);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(fileContentOf(avatarOfBPath), avatarOfB);
        QCOMPARE(filesOfA(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)), QStringList());
        QCOMPARE(filesOfA(SystemModel::viewingFolder()), QStringList());
        QCOMPARE(databaseRows(), stored);
    }

    /**
     * The same download with nobody's sign-in ended takes its place: the row's "no file" can fail. A
     * template that arrives is opened in another program, which a test does not start.
     */
    void aDownloadOfTheSignInOfNowTakesItsPlace_data()
    {
        QTest::addColumn<int>("row");
        const QVector<DownloadRow> all = downloadRows();
        for (int row = 0; row < all.size(); ++row) {
            if (all.at(row).caller != QLatin1String("SystemModel::openWhenDownloaded"))
                QTest::newRow(qPrintable(all.at(row).name)) << row;
        }
    }

    void aDownloadOfTheSignInOfNowTakesItsPlace()
    {
        QFETCH(int, row);
        const DownloadRow download = downloadRows().at(row);
        prepare();
        signIn(1, "TA");
        Roads roads{f};
        Told told;
        // The answer files follow the entity files in the same take.
        f->server().setReply(GET, QStringLiteral("/files/a.jpg"), 200, fileOfA);
        askDownloadHeld(download, roads, &told);
        if (QTest::currentTestFailed())
            return;

        f->server().releaseHeld();
        TRY_VERIFY(!filesOfA(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).isEmpty()
                   || !filesOfA(SystemModel::viewingFolder()).isEmpty());
        QTest::qWait(100);
        QCOMPARE(told.errors, QStringList());
    }

    /** Asked while nobody is signed in, a reply belongs to nobody: the next sign-in drops it. */
    void aReplyAskedWhileSignedOutReachesNothingAfterTheNextSignIn()
    {
        prepare();
        signIn(1, "TA");
        signOut();
        Told told;
        TestHttpServer::Reply held;
        held.body = R"({"id":1,"first_name":"Анна","last_name":"Первая"})";
        held.held = true;
        f->server().setNextReply(GET, profilePath, held);
        const int before = f->server().requests(GET, profilePath).size();
        f->profileInteractor.getProfile(told.ok(), told.failed(), {});
        TRY_VERIFY(f->server().requests(GET, profilePath).size() > before);

        signIn(2, "TB");
        const QStringList stored = databaseRows();
        f->server().releaseHeld();
        TRY_VERIFY(told.calls() > 0);
        QTest::qWait(100);
        QCOMPARE(told.successes, 0);
        QCOMPARE(told.errors, QStringList{SignInSession::changedText()});
        QCOMPARE(databaseRows(), stored);
    }

    /** The page a reply redirects to is asked under the first request's sign-in. */
    void aRedirectedPageOfAnEndedSignInReachesNothing()
    {
        prepare();
        signIn(1, "TA");
        const QString page = QStringLiteral("/redirected/profile");
        TestHttpServer::Reply redirect;
        redirect.status = 302;
        redirect.headers = {{"Location", page.toUtf8()}};
        f->server().setNextReply(GET, profilePath, redirect);
        TestHttpServer::Reply held;
        held.body = R"({"id":1,"first_name":"Анна","last_name":"Первая"})";
        held.held = true;
        f->server().setReply(GET, page, held);
        Told told;
        f->profileInteractor.getProfile(told.ok(), told.failed(), {});
        TRY_COMPARE(f->server().requests(GET, page).size(), 1);

        signOut();
        // The sign-out ends the page's request too: its caller hears of it now.
        TRY_COMPARE(told.errors, QStringList{SignInSession::changedText()});
        signIn(2, "TB");
        const QStringList stored = databaseRows();
        f->server().releaseHeld();
        QTest::qWait(200);
        QCOMPARE(told.successes, 0);
        QCOMPARE(told.errors, QStringList{SignInSession::changedText()});
        QCOMPARE(databaseRows(), stored);
    }

    /**
     * The disk is full when the inspector signs out: the page says that the sign-out was not stored, and a
     * program started afterwards finds nobody signed in.
     */
    void aSignOutOnAFullDiskLeavesTheNextStartSignedOut()
    {
        SmallDisk disk;
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        // The settings, the data folder and the database of the run live on the small disk.
        QVERIFY(renewIn(disk.path()));
        const QByteArray token = "TOKEN-OF-A-7c1e";
        prepare();
        signIn(1, token);
        const QString userFile = f->settings()->userFilePath();
        QVERIFY2(userFile.startsWith(disk.path()), qPrintable(userFile));
        QVERIFY(f->settings()->hasAuthHeaders());
        QVERIFY(disk.fill());

        signOut();
        QVERIFY(f->shown.contains(QStringLiteral("error: ") + ProfileInteractor::signOutNotStoredText()));
        QCOMPARE(f->pages.last(), QStringLiteral("push ") + PageNames::Login);

        // What a program started now reads: the files on the disk, byte for byte.
        QStringList holdingTheToken;
        QDirIterator files(QFileInfo(userFile).absolutePath(), QDir::Files | QDir::Hidden);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(token))
                holdingTheToken << file.fileName();
        }
        QCOMPARE(holdingTheToken, QStringList());
        SettingsStore restarted(userFile, f->settings()->deploymentFilePath());
        QVERIFY(!restarted.hasAuthHeaders());

        disk.free();
        // The run's files go before the small disk does.
        f = nullptr;
        m_environment.reset();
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
        TRY_COMPARE(f->server().requests(POST, dailyTrackPath).size(), 1);

        signOut();
        signIn(2, "TB");
        // B's first points take the row ids that A's sent point had in A's database.
        f->dailyTrackInteractor.addTrackPoint(GeoStamp(QDateTime::currentDateTime(), 22.22, 1.0, 5, 0));
        f->dailyTrackInteractor.addTrackPoint(GeoStamp(QDateTime::currentDateTime(), 33.33, 1.0, 5, 0));
        f->server().releaseHeld();
        TRY_VERIFY(!f->dailyTrackInteractor.isSending() && f->dailyTrackInteractor.getStoredPoints().isEmpty());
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
        QVERIFY(f->loginInteractor.saveAuthHeaders(AgentDataHeader(QStringLiteral("C"), QStringLiteral("TA2"), QStringLiteral("u"))));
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
