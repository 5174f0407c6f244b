/*
 * Checks what the REST client makes of redirects. writes() is a table of writing requests; a test
 * answers them with five redirect codes and expects one error and no visit to the target page.
 * Another test reads the client's own source for operations that write and fails if one has no
 * row. The later tests cover a GET, which may follow a redirect on its own host, and the sign-in
 * POST, which has to follow one. Told gathers what the callbacks report, and the checks begin once
 * the outcome has settled.
 */
#include "EventWait.h"
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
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
#include "network/filters/OutgoingTaskFilters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

/** What one request's caller was told. */
struct Told
{
    int successes = 0;
    // A list instead of the last text, so one comparison with a single-entry list checks both the
    // wording and that the error came once.
    QStringList errors;

    int calls() const { return successes + errors.size(); }

    // The variadic lambda accepts any arguments, so it fits success callbacks that hand over a
    // record, a list or nothing. It holds a pointer to this object, which therefore must stay in
    // place until the request has ended.
    auto ok()
    {
        return [this](auto &&...) { ++successes; };
    }
    ErrorCallback failed()
    {
        return [this](const QString &message) { errors << message; };
    }
};

/** One request of the REST client that writes. */
struct Write
{
    /** The RestApi operation. */
    QString operation;
    // The method and path under which the test server gets its reply, so both must be what the
    // operation really sends. The path is written without a query.
    QString method;
    QString path;
    // Starts the request and returns at once; the result arrives later in Told. Both pointers must
    // be valid until then.
    std::function<void(RestApi *api, Told *told)> ask;
};

// Makes a new form at each call. The rows call it inside their lambdas, so building the table
// allocates no forms; one is made only when a request is really asked.
QHttpMultiPart *form()
{
    return oneFileForm(QStringLiteral("file"), QStringLiteral("a.jpg"), "jpeg");
}

const QString POST = QStringLiteral("POST");
const QString PUT = QStringLiteral("PUT");
const QString PATCH = QStringLiteral("PATCH");
const QString DELETE = QStringLiteral("DELETE");
// Common start of the paths of one appeal. The rows that use it must pass activity type 3 and
// appeal a1, or their request goes to an address without a reply.
const QString appeal = QStringLiteral("/api/v1/actor/activity_type/3/appeals/a1");

/** Every request of the REST client whose method writes, asked as its use case asks it. */
QVector<Write> writes()
{
    // A row is the operation's name, its method, its path and the call. The name has to equal the
    // RestApi method, since everyWriteHasARow() compares names, and the ids in the call have to
    // match the path, as with execution 5 in /executions/5/assign.
    return {
        {"launchAuthRequest", POST, "/api/v1/auth/sign_in",
         [](RestApi *api, Told *t) {
             api->launchAuthRequest(ServerCredentialsRequest(QStringLiteral("c@x"), QStringLiteral("p")), t->ok(),
                                    t->failed());
         }},
        {"updateProfile", PUT, "/api/v1/actor/profile",
         [](RestApi *api, Told *t) { api->updateProfile(UpdateProfileRequest(), form(), t->ok(), t->failed()); }},
        {"changePassword", PUT, "/api/v1/actor/profile",
         [](RestApi *api, Told *t) { api->changePassword(UpdatePasswordRequest(), t->ok(), t->failed()); }},
        {"uploadSelfie", POST, "/api/v1/authorization_track",
         [](RestApi *api, Told *t) { api->uploadSelfie(form(), AgentDataHeader(), t->ok(), t->failed()); }},
        {"assignTask", PUT, "/api/v1/actor/executions/5/assign",
         [](RestApi *api, Told *t) { api->assignTask(5, false, t->ok(), t->failed()); }},
        {"cancelAssignedTask", PUT, "/api/v1/actor/executions/5/cancel",
         [](RestApi *api, Told *t) { api->cancelAssignedTask(5, RejectionReasonRequest(), t->ok(), t->failed()); }},
        {"sendAnswers", POST, "/api/v1/executions/5/answers",
         [](RestApi *api, Told *t) { api->sendAnswers(5, ServerAnswersRequest(), t->ok(), t->failed()); }},
        {"sendBackups", POST, "/api/v1/executions/5/backups",
         [](RestApi *api, Told *t) { api->sendBackups(5, ServerBackupsRequest(), t->ok(), t->failed()); }},
        {"updatePlannedTaskTime", POST, "/api/v1/executions/5/plan",
         [](RestApi *api, Told *t) {
             // The plan has no parameters of its own in the path: execution 5 is the part that
             // shows there.
             api->updatePlannedTaskTime(5, ServerPlanningTimeRequest(), t->ok(), t->failed());
         }},
        {"meetingPlan", POST, "/api/v1/executions/5/meeting_plan",
         [](RestApi *api, Told *t) { api->meetingPlan(5, 100, t->ok(), t->failed()); }},
        {"meetingPlanUpdate", PUT, "/api/v1/executions/5/meeting_plan",
         [](RestApi *api, Told *t) { api->meetingPlanUpdate(5, QStringLiteral("done"), t->ok(), t->failed()); }},
        {"launchLocationsRequest", POST, "/api/v1/actor/executions",
         [](RestApi *api, Told *t) { api->launchLocationsRequest(OutgoingTaskFilters(), t->ok(), t->failed()); }},
        {"sendDailyTrack", POST, "/api/v1/daily_track",
         [](RestApi *api, Told *t) {
             // One location is passed, so the request carries a track with a point in it.
             api->sendDailyTrack(DailyTrackGeoJsonRequest({LocationData(1, 1, 1.0, 2.0, 1000, 0, 5)}), t->ok(),
                                 t->failed());
         }},
        {"sendVksLogRequest", POST, "/api/v1/actor/vks/r1/log",
         [](RestApi *api, Told *t) {
             // The room id r1 is a segment of the path here; in the row after this one it does not
             // appear in the path.
             api->sendVksLogRequest(QStringLiteral("r1"), QJsonObject(), t->ok(), t->failed());
         }},
        {"sendVksVideoRecordEmail", POST, "/api/v1/actor/vks/archive_request",
         [](RestApi *api, Told *t) {
             api->sendVksVideoRecordEmail(QStringLiteral("r1"), QStringLiteral("a@x"), t->ok(), t->failed());
         }},
        {"uploadPhoto", POST, "/api/v1/executions/5/images",
         [](RestApi *api, Told *t) { api->uploadPhoto(5, 7, form(), t->ok(), t->failed()); }},
        {"uploadAudio", POST, "/api/v1/executions/5/audios",
         [](RestApi *api, Told *t) { api->uploadAudio(5, 7, form(), t->ok(), t->failed()); }},
        {"uploadVideo", POST, "/api/v1/executions/5/videos/",
         [](RestApi *api, Told *t) { api->uploadVideo(5, form(), t->ok(), t->failed()); }},
        {"uploadDocument", POST, "/api/v1/executions/5/document_file",
         [](RestApi *api, Told *t) { api->uploadDocument(5, form(), t->ok(), t->failed()); }},
        {"generatePapersTemplates", PUT, "/api/v1/executions/5/paper_templates/8",
         [](RestApi *api, Told *t) {
             // The execution comes first and the template second: 5 and 8 give
             // /executions/5/paper_templates/8.
             api->generatePapersTemplates(5, 8, ServerBackupsRequest(), t->ok(), t->failed());
         }},
        {"renderPaperTemplates", POST, "/api/v3/paper_templates/8/render_paper_template",
         [](RestApi *api, Told *t) {
             // The template id 8 is taken from the request object, not from a separate argument,
             // and has to agree with the 8 in the path.
             api->renderPaperTemplates(ServerPaperTemplateRequest(8, QStringLiteral("n"), QStringLiteral("pdf"), 5),
                                       t->ok(), t->failed());
         }},
        {"createNewSubmission", POST, "/api/v3/notices/n1/submissions",
         [](RestApi *api, Told *t) {
             // The form id f1 is not part of the path to match; the operation sends it in the
             // query.
             api->createNewSubmission(QStringLiteral("n1"), QStringLiteral("f1"), t->ok(), t->failed());
         }},
        {"sendSubmissionAnswers", POST, "/api/v3/notices/n1/submissions/s1/answers",
         [](RestApi *api, Told *t) {
             api->sendSubmissionAnswers(QStringLiteral("n1"), QStringLiteral("s1"), ServerAnswersRequest(), t->ok(),
                                        t->failed());
         }},
        {"getVaskDimensionsWithFilter", POST, "/api/v1/actor/dimensions",
         [](RestApi *api, Told *t) { api->getVaskDimensionsWithFilter(DimensionsRequest(), t->ok(), t->failed()); }},
        {"competeEvent", POST, appeal + "/events/e1/complete",
         [](RestApi *api, Told *t) {
             // The operation string repeats the method's name letter for letter, because the
             // completeness check compares it with the name read from the source.
             api->competeEvent(3, QStringLiteral("a1"), QStringLiteral("e1"), t->ok(), t->failed());
         }},
        {"completeAction", POST, appeal + "/complete",
         [](RestApi *api, Told *t) { api->completeAction(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"updateActivityPlanTime", POST, appeal + "/meeting_plan",
         [](RestApi *api, Told *t) {
             api->updateActivityPlanTime(3, QStringLiteral("a1"), QStringLiteral("2030-01-01"), t->ok(), t->failed());
         }},
        {"sendAnswersToVask", PUT, appeal + "/steps/update",
         [](RestApi *api, Told *t) {
             // Of these arguments the path shows just the activity type 3 and the appeal a1.
             api->sendAnswersToVask(3, QStringLiteral("a1"), QStringLiteral("g"), 1, QStringLiteral("x1"),
                                    ServerAnswersRequest(), t->ok(), t->failed());
         }},
        {"uploadDocumentToVask", POST, "/api/v1/actor/document_files",
         [](RestApi *api, Told *t) { api->uploadDocumentToVask(form(), t->ok(), t->failed()); }},
        {"createRoomVaskVKS", POST, appeal + "/room",
         [](RestApi *api, Told *t) { api->createRoomVaskVKS(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"closeRoomVaskVKS", DELETE, appeal + "/room",
         [](RestApi *api, Told *t) { api->closeRoomVaskVKS(3, QStringLiteral("a1"), t->ok(), t->failed()); }},
        {"sendSignDocumentsRequest", POST, "/api/v1/actor/sign_requests",
         [](RestApi *api, Told *t) {
             api->sendSignDocumentsRequest(ServerSignDocumentsRequest(), t->ok(), t->failed());
         }},
        {"findEsiaOidByActorInfo", POST, "/api/v1/actor/smev_converts/findEsia/envelopes",
         [](RestApi *api, Told *t) {
             api->findEsiaOidByActorInfo(ServerActorEsiaOidRequest(), t->ok(), t->failed());
         }},
        {"setViewedToInjunction", POST, "/api/v1/injunctions/i1/viewed",
         [](RestApi *api, Told *t) { api->setViewedToInjunction(QStringLiteral("i1"), t->ok(), t->failed()); }},
        {"confirmViolationFix", POST, "/api/v1/violations/v1/corrections",
         [](RestApi *api, Told *t) { api->confirmViolationFix(QStringLiteral("v1"), t->ok(), t->failed()); }},
        {"addViolationAttachmentFile", POST, "/api/v1/violations/v1/documents",
         [](RestApi *api, Told *t) {
             // The violation id v1 is in the path, and the file goes as a multipart form, so this
             // row sends a redirected upload and not a JSON request.
             api->addViolationAttachmentFile(QStringLiteral("v1"), form(), t->ok(), t->failed());
         }},
        {"updateViolationAttachmentFile", PATCH, "/api/v1/documents/d1",
         [](RestApi *api, Told *t) {
             // The one PATCH row of the table, so it alone checks that method against redirects.
             api->updateViolationAttachmentFile(QStringLiteral("d1"), ServerAddDocumentRequest(), t->ok(),
                                                t->failed());
         }},
        {"deleteViolationAttachmentFile", DELETE, "/api/v1/documents/d1",
         [](RestApi *api, Told *t) {
             // A DELETE changes data as a POST does, so a redirect must not pass for a finished
             // deletion either.
             api->deleteViolationAttachmentFile(QStringLiteral("d1"), t->ok(), t->failed());
         }},
        {"cancelIssue", PUT, "/api/v1/support/issues/5/cancel",
         [](RestApi *api, Told *t) { api->cancelIssue(5, t->ok(), t->failed()); }},
        {"launchSendReportRequest", POST, "/api/v1/support/issues",
         [](RestApi *api, Told *t) {
             api->launchSendReportRequest(ReportRequest(), SupportSystemInfo(), t->ok(), t->failed());
         }},
        {"uploadPhoto(support)", POST, "/api/v1/support/attachments",
         [](RestApi *api, Told *t) { api->uploadPhoto(form(), t->ok(), t->failed()); }},
        {"markNotificationAsReaded", POST, "/api/v1/actor/notifications/3/read",
         [](RestApi *api, Told *t) { api->markNotificationAsReaded(3, t->ok(), t->failed()); }},
        {"markAllNotificationsAsReaded", POST, "/api/v1/actor/notifications/all/read",
         [](RestApi *api, Told *t) { api->markAllNotificationsAsReaded(t->ok(), t->failed()); }},
    };
}

/**
 * The operations of the REST client that send with a method other than GET, read from their definitions:
 * the first method named in each. They live in RestApi.cpp and in the endpoint classes it forwards to (the
 * files of src/network whose names end in Endpoints.cpp); every one of those files is read. The external
 * sign-in's callback is left out: its redirect leads to the page of its sign-in values, and its own test
 * follows it.
 */
QSet<QString> writingOperations()
{
    // The source tree has to be present when the test runs, as the operations are read from the
    // code itself and not from a list kept by hand.
    const QDir folder(testsSourcePath(QStringLiteral("../src/network")));
    QStringList files{QStringLiteral("RestApi.cpp")};
    files << folder.entryList({QStringLiteral("*Endpoints.cpp")}, QDir::Files, QDir::Name);
    // Captures the name and the argument list. To be found, a definition must start its line with
    // void and belong to RestApi or a class whose name ends in Endpoints. The list may span lines
    // but ends at the first closing bracket. For "void RestApi::cancelIssue(int id)" the captures
    // are cancelIssue and "int id".
    static const QRegularExpression definition(
        QStringLiteral(R"(\nvoid\s+(?:RestApi|\w+Endpoints)::(\w+)\s*\(([^)]*)\))"));
    // Finds a request type such as Type::POST and captures the word after the colons.
    static const QRegularExpression method(QStringLiteral(R"(\bType::(\w+))"));
    QSet<QString> names;
    for (const QString &file : files) {
        QFile source(folder.filePath(file));
        // An unreadable file gives an empty set. That cannot pass unnoticed: everyWriteHasARow()
        // first looks for several names that must be there.
        if (!source.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(source.readAll());
        // All definitions are collected first, because the end of one body is known only from the
        // start of the next.
        QList<QRegularExpressionMatch> definitions;
        for (auto found = definition.globalMatch(text); found.hasNext();)
            definitions << found.next();
        for (int i = 0; i < definitions.size(); ++i) {
            // The searched text runs from the end of the argument list to the next definition, or
            // to the end of the file for the last one. If one match ends at 120 and the next
            // starts at 400, the 280 characters between are searched. Any other function standing
            // there counts as part of the first.
            const int from = definitions.at(i).capturedEnd();
            const int to = i + 1 < definitions.size() ? definitions.at(i + 1).capturedStart() : text.size();
            // The first type named decides, so an operation that names two is judged by the
            // earlier one.
            const QRegularExpressionMatch type = method.match(text.mid(from, to - from));
            QString name = definitions.at(i).captured(1);
            // Skips operations that name no type of their own, those that read with GET, and the
            // sign-in callback, which theSignInCallbackFollowsToItsValues() covers.
            if (!type.hasMatch() || type.captured(1) == QLatin1String("GET")
                || name == QLatin1String("launchSierAuthRequest"))
                continue;
            // The helpers every operation sends through name their type as an argument.
            if (definitions.at(i).captured(2).contains(QLatin1String("Type type")))
                continue;
            // Two uploads share a name: the support photo takes no execution.
            if (name == QLatin1String("uploadPhoto")
                && !definitions.at(i).captured(2).contains(QLatin1String("executionId")))
                name += QLatin1String("(support)");
            // A set merges overloads of one name. That is why the support photo gets a suffix
            // above: without it, a row for either uploadPhoto would hide a missing row for the
            // other.
            names.insert(name);
        }
    }
    return names;
}

/** A reply that any reader of the table takes as done: what a page behind a redirect must not pass for. */
const QByteArray taken = R"({"success":true,"id":12,"status":"new","url":"http://127.0.0.1/d.pdf",)"
                         R"("document_url":"http://127.0.0.1/d.pdf","actor_id":7,"execution_id":5})";

// The full text the client reports, starting with the code: 302 gives "302. Сервер перенаправил…".
// The tests compare it whole, so a change of wording in the client has to be made here too.
QString redirectText(int status)
{
    return QStringLiteral("%1. Сервер перенаправил запрос на другой адрес, запрос не выполнен. Возможно, сеть требует "
                          "входа через браузер.")
        .arg(status);
}

} // namespace

// Lets a Write travel in a test data column. QFETCH needs the type to be declared at global scope
// before it is used.
Q_DECLARE_METATYPE(Write)

/**
 * A request that writes, answered with a redirect, has failed: a login page of a Wi-Fi network or an
 * operator's page answers a POST so, and the page it leads to says nothing of what was stored. Its caller
 * is told so once, and the page is never asked for. A GET still follows a redirect on its own host.
 */
class RedirectedWritesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RestClient> m_client;

    // Usable between init() and cleanup(), while m_client is set; the data functions run outside
    // that span and must not call it.
    TestHttpServer &server() { return m_client->transport.server; }

private slots:
    void init()
    {
        // A new client, with its own server, for a data row: the request counts checked below
        // start at zero, and no reply set for an earlier row is left.
        m_client = std::make_unique<RestClient>();
        // Sends the injunction requests to the local server, which the setViewedToInjunction row
        // needs.
        m_client->api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
    }

    void cleanup() { m_client.reset(); }

    void aRedirectedWriteFails_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<int>("status");
        // Each operation is paired with each code, giving names such as "assignTask 307". The
        // codes ask for different things: 303 tells a client to go on with GET, 307 and 308 to
        // repeat the same method and body. None of them may be followed.
        for (const Write &write : writes()) {
            for (const int status : {301, 302, 303, 307, 308})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(write.operation).arg(status))) << write << status;
        }
    }

    void aRedirectedWriteFails()
    {
        QFETCH(Write, write);
        QFETCH(int, status);
        MessageCatcher quiet;
        const QString landing = QStringLiteral("/landing");
        TestHttpServer::Reply redirect;
        redirect.status = status;
        // The redirect carries a body any reader takes: it must not count whatever it says.
        redirect.body = taken;
        redirect.headers = {{"Location", landing.toUtf8()}};
        // Registered for the method and path of the row, so the redirect is met only if the
        // operation really asks for that address.
        server().setReply(write.method, write.path, redirect);
        // The landing page would answer with a readable success. A client that followed would
        // report success, and the checks below would catch it.
        server().setReply(QStringLiteral("GET"), landing, 200, taken);

        // Declared before the request starts, because the callbacks write into it while
        // settlesOnce() runs the event loop.
        Told told;
        write.ask(m_client->api.get(), &told);
        QVERIFY(settlesOnce([&] { return told.calls(); }));
        // Proves that the row's path is the one the operation uses and that the write was not sent
        // a second time.
        QCOMPARE(server().requests(write.method, write.path).size(), 1);
        QCOMPARE(told.successes, 0);
        // Covers the count and the text at once: two errors, or one with other wording, differ
        // from this list.
        QCOMPARE(told.errors, QStringList{redirectText(status)});
        QCOMPARE(server().requests(QStringLiteral("GET"), landing).size(), 0);
    }

    /** Every operation that writes has its rows above. */
    void everyWriteHasARow()
    {
        const QSet<QString> declared = writingOperations();
        // The reading of the definitions finds what it must.
        for (const char *name : {"sendAnswers", "sendDailyTrack", "uploadPhoto", "uploadPhoto(support)",
                                 "deleteViolationAttachmentFile", "updateViolationAttachmentFile", "closeRoomVaskVKS",
                                 "launchAuthRequest", "createNewSubmission", "sendSignDocumentsRequest"})
            QVERIFY2(declared.contains(QLatin1String(name)), name);
        // The opposite check: operations that read and a sending helper must be left out. If the
        // filters in writingOperations() stopped working, this would show it.
        for (const char *name : {"getExecution", "launchProfileRequest", "getActivityDocument", "sendJson"})
            QVERIFY2(!declared.contains(QLatin1String(name)), name);
        QSet<QString> withRows;
        for (const Write &write : writes())
            withRows.insert(write.operation);
        // Looks in one direction: operations found in the source without a row. With a and b
        // declared and rows for a and c, the result is b, and c goes unreported.
        QStringList missing = (declared - withRows).values();
        // QSet has no fixed order; sorting keeps the failure message the same from run to run.
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("without rows: ") + missing.join(QStringLiteral(", "))));
    }

    /**
     * A GET follows a redirect on its own host and port: the page is asked as the first address was, with the
     * stored sign-in, and what it serves is the answer, whatever the redirect's own body said. A redirect to
     * another host or port fails unasked, and so does a page that redirects again.
     */
    void aReadFollowsARedirectOnlyOnItsHost_data()
    {
        // Holds a marker where the address of the server belongs. The data function runs before
        // init(), so no server exists yet and its port is unknown.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QByteArray>("redirectBody");
        QTest::addColumn<bool>("followed");
        const QByteArray html = "<html><body>Moved</body></html>";
        // A valid record with id 2, put in the redirect itself. The target page serves id 1, so
        // the id shows which body was read.
        const QByteArray otherRecord = R"({"id":2,"first_name":"Борис"})";
        QTest::newRow("relative") << QStringLiteral("/moved/profile") << html << true;
        QTest::newRow("relative, a record in the redirect") << QStringLiteral("/moved/profile") << otherRecord << true;
        // The markers are filled in by the test: %1 with the base address, %2 with the server's
        // port, %3 with a different port.
        QTest::newRow("same host, whole address") << QStringLiteral("%1/moved/profile") << html << true;
        // The name localhost is expected to count as another host, even with the server's own
        // port: the names are what differ.
        QTest::newRow("another host") << QStringLiteral("http://localhost:%2/moved/profile") << html << false;
        QTest::newRow("another port") << QStringLiteral("http://127.0.0.1:%3/moved/profile") << html << false;
    }

    void aReadFollowsARedirectOnlyOnItsHost()
    {
        QFETCH(QString, location);
        QFETCH(QByteArray, redirectBody);
        QFETCH(bool, followed);
        MessageCatcher quiet;
        // Stored before the request, so that the headers on the followed page can be compared with
        // known values.
        QVERIFY(m_client->transport.settings.store->setAuthHeaders(
            AgentDataHeader(QStringLiteral("cl-7"), QStringLiteral("tok-7"), QStringLiteral("uid-7"))));
        // Replaced by name and not with arg(), which fills the lowest marker present: in
        // "localhost:%2" it would put the base address where the port belongs. The other port is
        // the next one, 40001 for 40000; after 65535 there is none, so 1 is taken.
        location = location.replace(QLatin1String("%1"), server().baseUrl())
                       .replace(QLatin1String("%2"), QString::number(server().port()))
                       .replace(QLatin1String("%3"), QString::number(server().port() == 65535 ? 1 : server().port() + 1));
        // The redirect is declared as HTML even when its body is a record; neither may be used as
        // the answer.
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/profile"), 302, redirectBody,
                          {{"Location", location.toUtf8()}, {"Content-Type", "text/html"}});
        server().setReply(QStringLiteral("GET"), QStringLiteral("/moved/profile"), 200, R"({"id":1,"first_name":"Анна"})");

        Told told;
        ServerProfileResponse profile;
        // Counts by hand instead of using ok(), because the record itself is needed to tell which
        // page it came from.
        m_client->api->launchProfileRequest(
            [&](const ServerProfileResponse &received) {
                profile = received;
                ++told.successes;
            },
            told.failed());
        QVERIFY(settlesOnce([&] { return told.calls(); }));
        const QList<TestHttpServer::Request> pages =
            server().requests(QStringLiteral("GET"), QStringLiteral("/moved/profile"));
        // For a refused target the request ends with the redirect's text. The localhost address
        // carries this server's port, so a request sent to it could be recorded here; the empty
        // list shows there was none.
        if (!followed) {
            QCOMPARE(told.errors, QStringList{redirectText(302)});
            QCOMPARE(pages.size(), 0);
            return;
        }
        QCOMPARE(told.errors, QStringList());
        QCOMPARE(told.successes, 1);
        // Id 1 comes from the target page. Id 2 would mean that the body of the redirect was read.
        QCOMPARE(profile.id, 1);
        QCOMPARE(profile.firstName, QStringLiteral("Анна"));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().header("access-token"), QByteArray("tok-7"));
        QCOMPARE(pages.first().header("client"), QByteArray("cl-7"));
        QCOMPARE(pages.first().header("uid"), QByteArray("uid-7"));
    }

    /**
     * The page a GET is redirected to answers as any reply does: a failure, an unreadable body, a page that
     * never answers or a second redirect fails the request with its own text, once.
     */
    void aRedirectedReadFailsAsItsPageDoes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("message");
        QTest::newRow("401") << 401 << QByteArray() << false << QStringLiteral("401. Неверный логин или пароль.");
        QTest::newRow("404") << 404 << QByteArray() << false << QStringLiteral("404. Запрашиваемый ресурс не найден.");
        // The message in the body stands alone, without the code in front, whereas the empty 401
        // and 404 above get the client's own text with the code.
        QTest::newRow("500 with the server's text")
            << 500 << QByteArray(R"({"message":"Сбой"})") << false << QStringLiteral("Сбой");
        QTest::newRow("503") << 503 << QByteArray() << false << QStringLiteral("Ошибка сервера. HTTP error: 503 (403)");
        // A 200 is not enough for a read: a body that is no JSON record, such as a portal page,
        // has to fail.
        QTest::newRow("unreadable 200") << 200 << QByteArray("<html>portal</html>") << false
                                        << QStringLiteral("Ответ сервера не удалось прочитать.");
        // The held body is a readable record, so only the missing answer can make this row fail.
        QTest::newRow("never answers") << 200 << QByteArray(R"({"id":1})") << true << QStringLiteral("0. Таймаут");
        QTest::newRow("redirected again") << 302 << QByteArray() << false << redirectText(302);
    }

    void aRedirectedReadFailsAsItsPageDoes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, held);
        QFETCH(QString, message);
        MessageCatcher quiet;
        // The redirect carries a readable profile. If the client fell back to it when the page
        // failed, the error list would stay empty.
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/profile"), 302,
                          R"({"id":1,"first_name":"Анна"})", {{"Location", "/moved/profile"}});
        TestHttpServer::Reply page;
        page.status = status;
        page.body = body;
        // A held page has to be ended by the client. Its limit is cut to 1000 ms below, well
        // inside the 5000 ms that settlesOnce() waits for a first callback.
        page.held = held;
        // Only the second redirect needs a target. The target is served with a valid record, so a
        // client that went on to it would report success.
        if (status == 302)
            page.headers = {{"Location", "/moved/again"}};
        server().setReply(QStringLiteral("GET"), QStringLiteral("/moved/profile"), page);
        server().setReply(QStringLiteral("GET"), QStringLiteral("/moved/again"), 200, R"({"id":1})");
        // The held page sends nothing at all: only the stall limit can end it.
        if (held)
            m_client->transport.manager.setReplyTimeoutMs(1000);

        Told told;
        m_client->api->launchProfileRequest(told.ok(), told.failed());
        QVERIFY(settlesOnce([&] { return told.calls(); }));
        // Comes after the wait: released earlier, the page could answer before the time-out that
        // the row is about.
        server().releaseHeld();
        QCOMPARE(told.errors, QStringList{message});
        // The page was asked once, so its failure did not lead to another try.
        QCOMPARE(server().requests(QStringLiteral("GET"), QStringLiteral("/moved/profile")).size(), 1);
        QCOMPARE(server().requests(QStringLiteral("GET"), QStringLiteral("/moved/again")).size(), 0);
    }

    /** The external sign-in's callback is a POST whose redirect leads to the page of its sign-in values. */
    void theSignInCallbackFollowsToItsValues()
    {
        MessageCatcher quiet;
        // Unlike the rows of the table, this POST has to go on to its target, as the sign-in
        // values are found only there.
        server().setReply(QStringLiteral("POST"), QStringLiteral("/omniauth/sier/callback"), 302, QByteArray(),
                          {{"Location", "/omniauth/sier/done"}});
        // The separators are HTML-escaped as &amp;, so the reader has to end the token there: Tq7,
        // not "Tq7&amp;client_id=Cz4".
        server().setReply(QStringLiteral("GET"), QStringLiteral("/omniauth/sier/done"), 200,
                          "auth_token=Tq7&amp;client_id=Cz4&amp;uid=Uy2");
        int successes = 0;
        QByteArray token;
        m_client->api->launchSierAuthRequest(
            QStringLiteral(" "), SierAuthJsons(), QJsonObject(),
            [&](const ServerAgentDataHeaderResponse &headers) {
                // The first token is kept and later calls only raise the count, so the comparison
                // below is about the first answer.
                if (successes++ == 0)
                    token = headers.accessToken;
            },
            [](const QString &) {});
        // The error callback does nothing, so a failed sign-in shows here as a count that stays at
        // 0.
        TRY_VERIFY(successes > 0);
        QCOMPARE(token, QByteArray("Tq7"));
    }
};

// The moc include that follows belongs after the class: it holds the meta-object code of a
// Q_OBJECT class defined in a source file and needs the full definition.
TELVARION_TEST(RedirectedWritesTest)
#include "RedirectedWritesTest.moc"
