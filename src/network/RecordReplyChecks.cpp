/*
 * Turns a caller's success callback into one that first tests the decoded reply for identity and
 * sends a failing reply to the error callback instead. The work has two stages: a reader builds
 * its predicate and failure text at once, while the predicate, and then either refuse or the
 * success, runs when the returned function is called with a reply. Single records go through
 * identifiedReply or identifiedHandedOver and lists through identifiedList; all three end in
 * identified. The class holds no state, so whatever a wrapper needs later is copied into it.
 */
#include "RecordReplyChecks.h"

#include "api/account/ProfileSchemaResponse.h"
#include "api/account/ServerProfileResponse.h"
#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerDocumentFileJournalData.h"
#include "api/activities/ServerEventData.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/dimensions/VaskDimensionData.h"
#include "api/documents/ServerAttachmentData.h"
#include "api/documents/ServerPaperTemplateData.h"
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
#include "api/replies/LocationsData.h"
#include "api/replies/RejectionReasonResponse.h"
#include "api/replies/TaskData.h"
#include "api/signing/ServerSignSignersResponse.h"
#include "api/support/IssueItem.h"
#include "api/support/SupportProject.h"
#include "model/address/ServerAddressResponse.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/reply/ServerReserveData.h"
#include "model/reply/signing/ServerSignDocumentsResponse.h"
#include "model/reply/vask/ServerVaskReserveData.h"
#include "model/tasks/VksMeetingRequest.h"
#include "model/tasks/filters/TaskFiltersData.h"
#include "network/ApiRepository.h"

bool RecordReplyChecks::hasSignInValues(const ServerAgentDataHeaderResponse &headers)
{
    // Tests presence alone and wraps no callback: the result goes back as a bool, and the caller
    // pairs it with signInValuesMissingText when it has to report the failure.
    return !headers.accessToken.isEmpty() && !headers.client.isEmpty() && !headers.uid.isEmpty();
}

QString RecordReplyChecks::signInValuesMissingText()
{
    // RecordReplyChecks has no tr of its own, so its texts are translated through that of
    // ApiRepository.
    return ApiRepository::tr("Некорректный ответ сервера авторизации.");
}

bool RecordReplyChecks::isUsableKey(const QString &key)
{
    // The trim serves this test alone. The record keeps its key as it came, so a reader that also
    // compares the key must decide about blanks itself, as violationDocumentReply does.
    const QString text = key.trimmed();
    bool isNumber = false;
    // The conversion succeeds only when the whole text is a decimal integer that fits 64 bits.
    // "12a" or a number too large for that leaves isNumber false and is treated as a text key.
    const qlonglong number = text.toLongLong(&isNumber);
    // "17" and "A-3" pass; "", "  ", "0", "000" and "-1" do not. A failed conversion returns 0, so
    // without the isNumber test every text key would be refused as a number of 0.
    return !text.isEmpty() && !(isNumber && number <= 0);
}

bool RecordReplyChecks::isAskedId(int id, int askedId)
{
    // An askedId of 0 or below means that no particular record was asked for. Id 5 passes with
    // askedId 0 or 5 and fails with 7; id 0 fails even when askedId is 0, because the first test
    // does not depend on what was asked.
    return id > 0 && (askedId <= 0 || id == askedId);
}

// The failing branch of identified ends here. The log line is written even when the caller set no
// error callback, so a refused reply leaves a trace in either case.
void RecordReplyChecks::refuse(const QString &failure, const ErrorCallback &error)
{
    qWarning().noquote() << "A reply without the identity of what it answers:" << failure;
    // What the server may give whole at a later request.
    if (error)
        error(NetworkFailure(failure, NetworkFailure::Unreadable));
}

bool RecordReplyChecks::namesParent(const QString &carried, const QString &asked)
{
    // An item that carries no parent is accepted, since it contradicts nothing: with "12" asked,
    // "" and "12" pass and "13" fails. The comparison is exact, without trimming.
    return carried.isEmpty() || carried == asked;
}

QString RecordReplyChecks::taskNotReturnedText()
{
    // Shared by executionReply and taskReply, so a task that did not come back reads the same to
    // the user whichever request was made.
    return ApiRepository::tr("Сервер не вернул задание: данные не изменены");
}

std::function<void(ServerReserveData)>
RecordReplyChecks::executionReply(int askedId, const std::function<void(ServerReserveData)> &success,
                                  const ErrorCallback &error)
{
    // The record is taken by value, but the predicate sees it by const reference before it is
    // moved into the success, so the id is read while the content is still whole. The askedId > 0
    // test keeps a reply with id 0 from matching a request made with id 0.
    return identifiedHandedOver<ServerReserveData>(
        [askedId](const ServerReserveData &content) { return askedId > 0 && content.execution.id == askedId; },
        taskNotReturnedText(), success, error);
}

std::function<void(const TaskData &)> RecordReplyChecks::taskReply(int askedId,
                                                                   const std::function<void(const TaskData &)> &success,
                                                                   const ErrorCallback &error)
{
    // The compared id is executionId, the same field taskListReply requires to be positive. An
    // askedId of 0 or below refuses every reply, unlike in the readers built on isAskedId, where
    // it stands for a new record.
    return identifiedReply<TaskData>(
        [askedId](const TaskData &task) { return askedId > 0 && task.executionId == askedId; }, taskNotReturnedText(),
        success, error);
}

std::function<void(const ServerActivityData &)> RecordReplyChecks::activityCardReply(
    const QString &appealId, const std::function<void(const ServerActivityData &)> &success, const ErrorCallback &error)
{
    // The appeal id is captured by value because the returned function may run long after this
    // call, when the caller's string may be gone. An empty appealId refuses every reply; otherwise
    // a card with an empty id would match it.
    return identifiedReply<ServerActivityData>(
        [appealId](const ServerActivityData &card) { return !appealId.isEmpty() && card.id == appealId; },
        ApiRepository::tr("Сервер не вернул мероприятие: данные не изменены"), success, error);
}

std::function<void(const ServerVaskEventTasksData &)>
RecordReplyChecks::eventStepsReply(const QString &appealId, const QString &eventId,
                                   const std::function<void(const ServerVaskEventTasksData &)> &success,
                                   const ErrorCallback &error)
{
    // Both ids are copied into the predicate, as it compares them when the reply arrives and not
    // while the wrapper is being built.
    return identifiedReply<ServerVaskEventTasksData>(
        [appealId, eventId](const ServerVaskEventTasksData &steps) {
            // Both ids must match: steps of another event in the same appeal are refused as firmly
            // as those of another appeal. The two emptiness tests come first so that blank fields
            // in a reply cannot equal blank arguments.
            return !appealId.isEmpty() && !eventId.isEmpty() && steps.appealId == appealId
                   && steps.activeTaskId == eventId;
        },
        ApiRepository::tr("Сервер не вернул шаги события: данные не изменены"), success, error);
}

std::function<void(const ServerActivityEventsData &)>
RecordReplyChecks::activityEventsReply(const QString &appealId,
                                       const std::function<void(const ServerActivityEventsData &)> &success,
                                       const ErrorCallback &error)
{
    return identifiedReply<ServerActivityEventsData>(
        [appealId](const ServerActivityEventsData &events) {
            // The appeal id sits in the nested events record, not on the reply itself. Only that
            // id is tested, so an activity whose events are few or none is still accepted once the
            // appeal matches.
            return !appealId.isEmpty() && events.events.appealId == appealId;
        },
        ApiRepository::tr("Сервер не вернул события мероприятия: данные не изменены"), success, error);
}

std::function<void(const VksMeetingRequest &)>
RecordReplyChecks::meetingReply(int executionId, const std::function<void(const VksMeetingRequest &)> &success,
                                const ErrorCallback &error)
{
    return identifiedReply<VksMeetingRequest>(
        [executionId](const VksMeetingRequest &meeting) {
            // Two identities are needed here: the meeting's own id, which the request cannot know
            // beforehand and which therefore has only to be positive, and the execution, which
            // must equal the one asked. Meeting 4 for execution 9 passes when 9 was asked and
            // fails when 8 was.
            return meeting.id > 0 && executionId > 0 && meeting.executionId == executionId;
        },
        ApiRepository::tr("Сервер не вернул встречу: данные не изменены"), success, error);
}

std::function<void(const ServerVaskReserveData &)>
RecordReplyChecks::submissionReply(const std::function<void(const ServerVaskReserveData &)> &success,
                                   const ErrorCallback &error)
{
    // The id is tested as text, for being more than blanks. It does not go through isUsableKey, so
    // "0" would pass here.
    return identifiedReply<ServerVaskReserveData>(
        [](const ServerVaskReserveData &submission) { return !submission.execution.sId.trimmed().isEmpty(); },
        ApiRepository::tr("Сервер не передал идентификатор выполнения"), success, error);
}

std::function<void(const ServerEventData &)>
RecordReplyChecks::eventReply(const QString &appealId, const std::function<void(const ServerEventData &)> &success,
                              const ErrorCallback &error)
{
    // The event's appeal is compared, and nothing else of the event: the text of the failure
    // speaks of answers not confirmed because a mismatch leaves the caller without proof that they
    // were taken.
    return identifiedReply<ServerEventData>(
        [appealId](const ServerEventData &event) { return !appealId.isEmpty() && event.appealId == appealId; },
        ApiRepository::tr("Сервер не подтвердил приём ответов: данные не изменены"), success, error);
}

std::function<void(const ServerProfileResponse &)>
RecordReplyChecks::profileReply(int agentId, const std::function<void(const ServerProfileResponse &)> &success,
                                const ErrorCallback &error)
{
    // isAskedId lets a caller without a stored agent pass 0 and accept a profile with any positive
    // id. With agent 12 stored, profile 12 passes and profile 13 goes to the error callback.
    return identifiedReply<ServerProfileResponse>(
        [agentId](const ServerProfileResponse &profile) { return isAskedId(profile.id, agentId); },
        ApiRepository::tr("Сервер не вернул профиль: данные не изменены"), success, error);
}

std::function<void(const IssueItem &)>
RecordReplyChecks::issueReply(int askedId, const std::function<void(const IssueItem &)> &success,
                              const ErrorCallback &error)
{
    // One reader serves both creating and reloading an issue: 0 as askedId accepts any positive
    // id, a positive askedId demands that very one.
    return identifiedReply<IssueItem>(
        [askedId](const IssueItem &issue) { return isAskedId(issue.id, askedId); },
        ApiRepository::tr("Сервер не вернул заявку: данные не изменены"), success, error);
}

std::function<void(const ServerSignDocumentsResponse &)> RecordReplyChecks::signRequestReply(
    int askedId, const std::function<void(const ServerSignDocumentsResponse &)> &success, const ErrorCallback &error)
{
    return identifiedReply<ServerSignDocumentsResponse>(
        [askedId](const ServerSignDocumentsResponse &request) {
            // The id may be new or the asked one, as isAskedId decides, but a status is needed in
            // both cases. Its value is not interpreted here; it has only to be non-empty.
            return isAskedId(request.id, askedId) && !request.status.isEmpty();
        },
        ApiRepository::tr("Сервер не вернул запрос на подпись: данные не изменены"), success, error);
}

std::function<void(const ServerViolationDocumentData &)>
RecordReplyChecks::violationDocumentReply(const QString &askedId,
                                          const std::function<void(const ServerViolationDocumentData &)> &success,
                                          const ErrorCallback &error)
{
    return identifiedReply<ServerViolationDocumentData>(
        [askedId](const ServerViolationDocumentData &document) {
            // An empty askedId stands for a document just created, where any usable key will do.
            // For an existing one the reply's id is trimmed before the comparison and askedId is
            // not, so " 31 " matches an asked "31"; callers should pass askedId without blanks.
            return isUsableKey(document.id) && (askedId.isEmpty() || document.id.trimmed() == askedId);
        },
        ApiRepository::tr("Сервер не вернул документ: данные не изменены"), success, error);
}

std::function<void(const ServerViolationData &)> RecordReplyChecks::violationReply(
    const QString &askedId, const std::function<void(const ServerViolationData &)> &success, const ErrorCallback &error)
{
    // An asked id is required here, so this reader does not suit a newly created violation: with
    // an empty askedId the success is never called. The match is exact, with no trimming on either
    // side.
    return identifiedReply<ServerViolationData>(
        [askedId](const ServerViolationData &violation) { return !askedId.isEmpty() && violation.id == askedId; },
        ApiRepository::tr("Сервер не вернул нарушение: данные не изменены"), success, error);
}

std::function<void(const ProfileSchemaResponse &)>
RecordReplyChecks::profileSchemaReply(const std::function<void(const ProfileSchemaResponse &)> &success,
                                      const ErrorCallback &error)
{
    return identifiedReply<ProfileSchemaResponse>(
        [](const ProfileSchemaResponse &schema) {
            // fieldsListed has to be tested separately because everyItemNamed is true for an empty
            // list. Without the flag, a reply that listed no fields at all would look the same as
            // a form that has none.
            return schema.fieldsListed
                   && everyItemNamed(schema.fields, [](const ProfileSchemaResponse::FieldResponse &field) {
                          // One field with a blank name refuses the whole form, so the caller
                          // never works with a part of it.
                          return !field.name.trimmed().isEmpty();
                      });
        },
        ApiRepository::tr("Сервер не вернул форму профиля: данные не изменены"), success, error);
}

std::function<void(const LatestVersionInfo &)>
RecordReplyChecks::latestVersionReply(const std::function<void(const LatestVersionInfo &)> &success,
                                      const ErrorCallback &error)
{
    // There is nothing to compare with, as the caller asks without naming a version. The name has
    // to hold more than blanks; its format is not checked.
    return identifiedReply<LatestVersionInfo>(
        [](const LatestVersionInfo &info) { return !info.latestVersionName.trimmed().isEmpty(); },
        ApiRepository::tr("Сервер не вернул версию приложения: данные не изменены"), success, error);
}

std::function<void(const ServerCreateRoomVaskVKSData &)>
RecordReplyChecks::createdRoomReply(int activityTypeId, const QString &appealId,
                                    const std::function<void(const ServerCreateRoomVaskVKSData &)> &success,
                                    const ErrorCallback &error)
{
    return identifiedReply<ServerCreateRoomVaskVKSData>(
        [activityTypeId, appealId](const ServerCreateRoomVaskVKSData &room) {
            // The room id is compulsory, while the type and the appeal are checked only when the
            // reply fills them in: 0 and an empty text count as not stated. With type 3 and appeal
            // "A1" asked, 0 with "" passes, 3 with "" passes, and 4 with "A1" is refused.
            return !room.roomId.trimmed().isEmpty()
                   && (room.activityTypeId == 0 || room.activityTypeId == activityTypeId)
                   && (room.appealId.isEmpty() || room.appealId == appealId);
        },
        ApiRepository::tr("Сервер не вернул комнату: данные не изменены"), success, error);
}

std::function<void(const ServerGetRoomVaskVKSData &)>
RecordReplyChecks::roomInfoReply(const std::function<void(const ServerGetRoomVaskVKSData &)> &success,
                                 const ErrorCallback &error)
{
    // Here the room id lies in mediaInfo, unlike in createdRoomReply, where it is a field of the
    // reply itself. Both report a missing room with the same text.
    return identifiedReply<ServerGetRoomVaskVKSData>(
        [](const ServerGetRoomVaskVKSData &room) { return !room.mediaInfo.roomId.trimmed().isEmpty(); },
        ApiRepository::tr("Сервер не вернул комнату: данные не изменены"), success, error);
}

std::function<void(const LocationsData &)>
RecordReplyChecks::taskListReply(const std::function<void(const LocationsData &)> &success, const ErrorCallback &error)
{
    return identifiedReply<LocationsData>(
        [](const LocationsData &locations) {
            // Building block for the six lists below. An empty list passes, so a user without
            // tasks gets an empty task list and not an error.
            const auto named = [](const QVector<TaskData> &tasks) {
                return everyItemNamed(tasks, [](const TaskData &task) { return task.executionId > 0; });
            };
            // Markers carry no identity test of their own; a marker is judged by the tasks it
            // holds, and one without tasks passes. Capturing named by value is cheap, since that
            // lambda holds nothing.
            const auto markersNamed = [named](const QVector<ServerMarkerData> &markers) {
                return everyItemNamed(markers, [named](const ServerMarkerData &marker) { return named(marker.tasks); });
            };
            // One task with executionId 0 in any of the six lists refuses the whole reply. A list
            // added to LocationsData later must be added here too, or its tasks would reach the
            // success unchecked.
            return markersNamed(locations.availableExecutions) && markersNamed(locations.assignedExecutions)
                   && named(locations.assignedTests) && named(locations.availableTests)
                   && named(locations.availableButtons) && named(locations.assignedButtons);
        },
        ApiRepository::tr("Сервер не вернул список заданий: данные не изменены"), success, error);
}

std::function<void(const TaskFiltersData &)>
RecordReplyChecks::filtersReply(const std::function<void(const TaskFiltersData &)> &success, const ErrorCallback &error)
{
    return identifiedReply<TaskFiltersData>(
        [](const TaskFiltersData &filters) {
            // The generic lambda lets one rule cover all three lists even if their item types
            // differ; it needs no more of an item than a numeric id.
            const auto named = [](const auto &list) {
                return everyItemNamed(list, [](const auto &filter) { return filter.id > 0; });
            };
            // The three lists stand or fall together: a filter with id 0 in one of them keeps the
            // other two from the caller as well. Empty lists pass.
            return named(filters.distanceFilters) && named(filters.listFilters) && named(filters.issueTypeFilters);
        },
        ApiRepository::tr("Сервер не вернул список фильтров: данные не изменены"), success, error);
}

std::function<void(const ApiTaskUpdateFieldsData &)>
RecordReplyChecks::cancelReply(const std::function<void(const ApiTaskUpdateFieldsData &)> &success,
                               const ErrorCallback &error)
{
    // The actor id is compared with nothing, because the caller passes none in; a positive one is
    // taken as the server's confirmation that the task was given back.
    return identifiedReply<ApiTaskUpdateFieldsData>(
        [](const ApiTaskUpdateFieldsData &fields) { return fields.actorId() > 0; },
        ApiRepository::tr("Сервер не подтвердил отказ от задания: данные не изменены"), success, error);
}

std::function<void(const QList<RejectionReasonResponse> &)>
RecordReplyChecks::rejectionReasonsReply(const std::function<void(const QList<RejectionReasonResponse> &)> &success,
                                         const ErrorCallback &error)
{
    // The reasons are tested item by item by identifiedList. An empty list has no item to fail and
    // reaches the success, which must be ready for it.
    return identifiedList<RejectionReasonResponse>(
        [](const RejectionReasonResponse &reason) { return reason.id > 0; },
        ApiRepository::tr("Сервер не вернул список причин отказа: данные не изменены"), success, error);
}

std::function<void(const QList<ServerPaperTemplateData> &)>
RecordReplyChecks::paperTemplatesReply(const std::function<void(const QList<ServerPaperTemplateData> &)> &success,
                                       const ErrorCallback &error)
{
    // A template is later picked by its id, so a single one with id 0 or below refuses the list
    // instead of being left out of it without notice.
    return identifiedList<ServerPaperTemplateData>(
        [](const ServerPaperTemplateData &paper) { return paper.id > 0; },
        ApiRepository::tr("Сервер не вернул список шаблонов документов: данные не изменены"), success, error);
}

std::function<void(const ServerRenderPaperTemplateResponce &)>
RecordReplyChecks::paperDocumentReply(const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                                      const ErrorCallback &error)
{
    return identifiedReply<ServerRenderPaperTemplateResponce>(
        [](const ServerRenderPaperTemplateResponce &document) {
            // Both parts are needed: an id without an address gives nothing to fetch, and an
            // address without an id names no document. The address has only to be non-blank; its
            // form is not checked.
            return document.id > 0 && !document.url.trimmed().isEmpty();
        },
        ApiRepository::tr("Сервер не вернул печатную форму: данные не изменены"), success, error);
}

std::function<void(const ServerDocumentFileJournalData &)> RecordReplyChecks::documentFileReply(
    int askedId, const std::function<void(const ServerDocumentFileJournalData &)> &success, const ErrorCallback &error)
{
    // The file must already be known by its id: an askedId of 0 or below refuses every reply, so
    // this reader cannot take a file that was just created.
    return identifiedReply<ServerDocumentFileJournalData>(
        [askedId](const ServerDocumentFileJournalData &file) { return askedId > 0 && file.id == askedId; },
        ApiRepository::tr("Сервер не вернул файл документа: данные не изменены"), success, error);
}

std::function<void(const QList<ServerActivityData> &)>
RecordReplyChecks::activitiesReply(const std::function<void(const QList<ServerActivityData> &)> &success,
                                   const ErrorCallback &error)
{
    // Activity ids are texts, hence isUsableKey and not a comparison with 0. A list carries no
    // asked id; activityCardReply does that comparison when a single card is loaded.
    return identifiedList<ServerActivityData>(
        [](const ServerActivityData &card) { return isUsableKey(card.id); },
        ApiRepository::tr("Сервер не вернул список мероприятий: данные не изменены"), success, error);
}

std::function<void(const QList<ServerInjunctionData> &)>
RecordReplyChecks::injunctionsReply(const std::function<void(const QList<ServerInjunctionData> &)> &success,
                                    const ErrorCallback &error)
{
    // The same key rule as for activities: an injunction with the id "0" or a blank one refuses
    // the whole list.
    return identifiedList<ServerInjunctionData>(
        [](const ServerInjunctionData &injunction) { return isUsableKey(injunction.id); },
        ApiRepository::tr("Сервер не вернул список предписаний: данные не изменены"), success, error);
}

std::function<void(const QList<ServerViolationData> &)>
RecordReplyChecks::violationsReply(const QString &injunctionId,
                                   const std::function<void(const QList<ServerViolationData> &)> &success,
                                   const ErrorCallback &error)
{
    return identifiedList<ServerViolationData>(
        [injunctionId](const ServerViolationData &violation) {
            // The item's own key is compulsory, its parent optional. With injunction "12" asked,
            // violations naming "12" or no injunction pass together, and one that names "13"
            // refuses them all, which keeps another injunction's violations from being stored
            // under this one.
            return isUsableKey(violation.id) && namesParent(violation.injunctionId, injunctionId);
        },
        ApiRepository::tr("Сервер не вернул список нарушений: данные не изменены"), success, error);
}

std::function<void(const QList<ServerNoticeData> &)>
RecordReplyChecks::noticesReply(const std::function<void(const QList<ServerNoticeData> &)> &success,
                                const ErrorCallback &error)
{
    // The identity tested is the field key, where the neighbouring lists test id.
    return identifiedList<ServerNoticeData>(
        [](const ServerNoticeData &notice) { return isUsableKey(notice.key); },
        ApiRepository::tr("Сервер не вернул список уведомлений: данные не изменены"), success, error);
}

std::function<void(const QList<ServerFormData> &)>
RecordReplyChecks::noticeFormsReply(const std::function<void(const QList<ServerFormData> &)> &success,
                                    const ErrorCallback &error)
{
    // A form is judged by its own id; the notice it belongs to is not compared, as the caller does
    // not pass it in.
    return identifiedList<ServerFormData>(
        [](const ServerFormData &form) { return isUsableKey(form.id); },
        ApiRepository::tr("Сервер не вернул список форм уведомления: данные не изменены"), success, error);
}

std::function<void(const QList<ServerSubmissionData> &)>
RecordReplyChecks::submissionsReply(const std::function<void(const QList<ServerSubmissionData> &)> &success,
                                    const ErrorCallback &error)
{
    // This tests the submission's own id. submissionReply tests the execution id of an opened
    // submission, which is a different value, so the two checks do not replace each other.
    return identifiedList<ServerSubmissionData>(
        [](const ServerSubmissionData &submission) { return isUsableKey(submission.id); },
        ApiRepository::tr("Сервер не вернул список заявлений: данные не изменены"), success, error);
}

std::function<void(const QList<ServerSignSignersResponse> &)>
RecordReplyChecks::signersReply(const std::function<void(const QList<ServerSignSignersResponse> &)> &success,
                                const ErrorCallback &error)
{
    // Signers have numeric ids, so a positive number is enough and isUsableKey is not needed.
    return identifiedList<ServerSignSignersResponse>(
        [](const ServerSignSignersResponse &signer) { return signer.id > 0; },
        ApiRepository::tr("Сервер не вернул список подписантов: данные не изменены"), success, error);
}

std::function<void(const ServerAttachmentData &)>
RecordReplyChecks::uploadReply(const std::function<void(const ServerAttachmentData &)> &success,
                               const ErrorCallback &error)
{
    // Two wrappers are nested so that each missing part has its own text. The outer one tests the
    // id and hands on to the inner one, which tests the address and then calls the caller's
    // success. Id 0 reports the missing number even if the address is missing too; id 7 without an
    // address reports the address. Either way the error callback runs once.
    return identifiedReply<ServerAttachmentData>(
        [](const ServerAttachmentData &reply) { return reply.id > 0; },
        ApiRepository::tr("Сервер не вернул номер загруженного файла"),
        identifiedReply<ServerAttachmentData>(
            [](const ServerAttachmentData &reply) { return !reply.url.trimmed().isEmpty(); },
            ApiRepository::tr("Сервер не вернул адрес загруженного файла"), success, error),
        error);
}

std::function<void(const ServerAttachmentData &)>
RecordReplyChecks::attachmentReply(const std::function<void(const AttachmentItem &)> &success,
                                   const ErrorCallback &error)
{
    // The adapter sits inside uploadReply, so a reply is turned into an attachment item only after
    // both its id and its address have passed.
    return uploadReply(
        [success](const ServerAttachmentData &reply) {
            // This test is needed although identified has one of its own: the lambda around it is
            // never an empty function, so the test there cannot tell that the caller's success is
            // missing, and calling an empty std::function throws.
            if (success)
                success(makeAttachmentItem(reply));
        },
        error);
}

std::function<void(const QList<IssueItem> &)>
RecordReplyChecks::supportIssuesReply(const std::function<void(const QList<IssueItem> &)> &success,
                                      const ErrorCallback &error)
{
    // The list asks for a positive id, the same as issueReply does for a new issue, so an issue
    // taken from the list can later be asked for by that id.
    return identifiedList<IssueItem>([](const IssueItem &issue) { return issue.id > 0; },
                                     ApiRepository::tr("Сервер не вернул список заявок: данные не изменены"), success,
                                     error);
}

std::function<void(const QList<SupportProject> &)>
RecordReplyChecks::supportProjectsReply(const std::function<void(const QList<SupportProject> &)> &success,
                                        const ErrorCallback &error)
{
    return identifiedList<SupportProject>(
        [](const SupportProject &project) {
            // The check goes two levels down: one topic with id 0 refuses all projects, not just
            // its own. A project without topics passes, because an empty list has no item to fail.
            return project.id > 0
                   && everyItemNamed(project.topics, [](const SupportTopic &topic) { return topic.id > 0; });
        },
        ApiRepository::tr("Сервер не вернул список тематик поддержки: данные не изменены"), success, error);
}

RecordReplyChecks::NotificationsSuccess RecordReplyChecks::notificationsReply(const NotificationsSuccess &success,
                                                                              const ErrorCallback &error)
{
    // The paging data and the number after the list are deduced from the success type and passed
    // on unread. When an item is refused they are dropped with the list, so the caller does not
    // move its paging forward for a page it never got.
    return identifiedList<NotificationData>(
        [](const NotificationData &notification) { return notification.id > 0; },
        ApiRepository::tr("Сервер не вернул список уведомлений: данные не изменены"), success, error);
}

std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)> RecordReplyChecks::collectionReply(
    const std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)> &success,
    const ErrorCallback &error)
{
    // Values are named by vaskId, a text key, so blanks, "0" and negative numbers are refused. The
    // paging data goes to the success together with the list or not at all.
    return identifiedList<VaskDimensionData>(
        [](const VaskDimensionData &value) { return isUsableKey(value.vaskId); },
        ApiRepository::tr("Сервер не вернул список значений справочника: данные не изменены"), success, error);
}

std::function<void(const QVector<ServerAddressResponse> &)>
RecordReplyChecks::addressesReply(const std::function<void(const QVector<ServerAddressResponse> &)> &success,
                                  const ErrorCallback &error)
{
    // An address is identified by its text, not by an id, so the test is for more than blanks. The
    // list type is deduced from the success, which lets identifiedList serve a QVector here
    // without a conversion.
    return identifiedList<ServerAddressResponse>(
        [](const ServerAddressResponse &address) { return !address.fullAddress.trimmed().isEmpty(); },
        ApiRepository::tr("Сервер не вернул список адресов: данные не изменены"), success, error);
}
