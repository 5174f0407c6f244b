#pragma once

#include "network/NetworkCallbacks.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>

class ApiTaskUpdateFieldsData;
class AttachmentItem;
struct IssueItem;
struct LatestVersionInfo;
struct LocationsData;
struct NotificationData;
struct PagingResponse;
struct ProfileSchemaResponse;
struct RejectionReasonResponse;
struct ServerActivityData;
struct ServerActivityEventsData;
struct ServerAddressResponse;
struct ServerAgentDataHeaderResponse;
struct ServerAttachmentData;
struct ServerCreateRoomVaskVKSData;
struct ServerDocumentFileJournalData;
struct ServerEventData;
struct ServerFormData;
struct ServerGetRoomVaskVKSData;
struct ServerInjunctionData;
struct ServerNoticeData;
struct ServerPaperTemplateData;
struct ServerProfileResponse;
struct ServerRenderPaperTemplateResponce;
struct ServerReserveData;
struct ServerSignDocumentsResponse;
struct ServerSignSignersResponse;
struct ServerSubmissionData;
struct ServerVaskEventTasksData;
struct ServerVaskReserveData;
struct ServerViolationData;
struct ServerViolationDocumentData;
struct SupportProject;
struct TaskData;
struct TaskFiltersData;
struct VaskDimensionData;
struct VksMeetingRequest;

/**
 * The reply checks of the records the client keeps or acts on: each wraps a success so that a reply
 * which does not name what it answers reaches the error callback instead, with the record's own text.
 */
class RecordReplyChecks
{
public:
    using NotificationsSuccess = std::function<void(const QList<NotificationData> &, const PagingResponse &, int)>;

    /**
     * A reply that the client keeps or acts on counts only when it names what it answers: a 2xx reply
     * without that identity ("{}", an empty body, a list, an id 0 or -1, another record) proves nothing
     * was done. The caller then gets `failure` as its error, so it stores nothing and changes nothing on
     * the screen. Every kept record passes here, through the reader of its type below.
     */
    template <typename Reply>
    static std::function<void(const Reply &)>
    identifiedReply(const std::function<bool(const Reply &)> &answers, const QString &failure,
                    const std::function<void(const Reply &)> &success, const ErrorCallback &error)
    {
        return identified<const Reply &>(answers, failure, success, error);
    }

    /** The same for a large record handed over by value, which the success may drop once it has read it. */
    template <typename Reply>
    static std::function<void(Reply)>
    identifiedHandedOver(const std::function<bool(const Reply &)> &answers, const QString &failure,
                         const std::function<void(Reply)> &success, const ErrorCallback &error)
    {
        return identified<Reply>(answers, failure, success, error);
    }

    /**
     * Whether every item of a list names itself. A list is shown or kept whole: one item without its
     * identity refuses the whole reply, and the caller's list stays as it was.
     */
    template <typename List, typename Named>
    static bool everyItemNamed(const List &items, Named named)
    {
        return std::all_of(items.cbegin(), items.cend(), named);
    }

    /**
     * A list counts only when every item names itself: a positive id or a non-empty key, and the parent
     * the request named, where the item carries one. A batch is kept or shown whole, so one item without
     * its identity refuses the whole reply, with `failure`, and the caller's list stays as it was. What
     * the success takes after the list (a page, a count) is handed on as it came.
     */
    template <typename Item, template <typename> class List = QList, typename... More>
    static std::function<void(const List<Item> &, More...)>
    identifiedList(const std::function<bool(const Item &)> &named, const QString &failure,
                   const std::function<void(const List<Item> &, More...)> &success, const ErrorCallback &error)
    {
        return identified<const List<Item> &, More...>(
            [named](const List<Item> &items) { return everyItemNamed(items, named); }, failure, success, error);
    }

    /** Every later request carries the three sign-in values: a sign-in without one of them is no sign-in. */
    static bool hasSignInValues(const ServerAgentDataHeaderResponse &headers);

    static QString signInValuesMissingText();

    /** An execution's content is the asked execution's when its header carries that execution's id. */
    static std::function<void(ServerReserveData)>
    executionReply(int askedId, const std::function<void(ServerReserveData)> &success, const ErrorCallback &error);

    /** A task asked for by its id comes back with that id. */
    static std::function<void(const TaskData &)>
    taskReply(int askedId, const std::function<void(const TaskData &)> &success, const ErrorCallback &error);

    /** An activity card comes back with the appeal id it was asked under. */
    static std::function<void(const ServerActivityData &)>
    activityCardReply(const QString &appealId, const std::function<void(const ServerActivityData &)> &success,
                      const ErrorCallback &error);

    /** The steps of an event name the appeal and the event (its active task) they were asked for. */
    static std::function<void(const ServerVaskEventTasksData &)>
    eventStepsReply(const QString &appealId, const QString &eventId,
                    const std::function<void(const ServerVaskEventTasksData &)> &success, const ErrorCallback &error);

    /** An activity's events name the appeal they were asked for. */
    static std::function<void(const ServerActivityEventsData &)>
    activityEventsReply(const QString &appealId, const std::function<void(const ServerActivityEventsData &)> &success,
                        const ErrorCallback &error);

    /** A meeting request has a positive id and names the execution it plans. */
    static std::function<void(const VksMeetingRequest &)>
    meetingReply(int executionId, const std::function<void(const VksMeetingRequest &)> &success,
                 const ErrorCallback &error);

    /**
     * A notice submission is stored under its execution id and opened by it. The id differs from the
     * submission's own, so it cannot be compared with what was asked.
     */
    static std::function<void(const ServerVaskReserveData &)>
    submissionReply(const std::function<void(const ServerVaskReserveData &)> &success, const ErrorCallback &error);

    /** An event record answers the step of the appeal the answers went to. */
    static std::function<void(const ServerEventData &)>
    eventReply(const QString &appealId, const std::function<void(const ServerEventData &)> &success,
               const ErrorCallback &error);

    /**
     * A profile names its user by a positive id, the signed-in agent's when one is stored: stored, a
     * profile of nobody or of another user would make the next sign-in of this one look like another
     * account's.
     */
    static std::function<void(const ServerProfileResponse &)>
    profileReply(int agentId, const std::function<void(const ServerProfileResponse &)> &success,
                 const ErrorCallback &error);

    /** A new issue has a positive id; an issue asked for by its id comes back with that id. */
    static std::function<void(const IssueItem &)>
    issueReply(int askedId, const std::function<void(const IssueItem &)> &success, const ErrorCallback &error);

    /** A sign request has a positive id and a status; one asked for by its id comes back with that id. */
    static std::function<void(const ServerSignDocumentsResponse &)>
    signRequestReply(int askedId, const std::function<void(const ServerSignDocumentsResponse &)> &success,
                     const ErrorCallback &error);

    /** A violation's document has an id (a text; "0" or "-1" is a number, no id); a changed one keeps its own. */
    static std::function<void(const ServerViolationDocumentData &)>
    violationDocumentReply(const QString &askedId,
                           const std::function<void(const ServerViolationDocumentData &)> &success,
                           const ErrorCallback &error);

    /** A violation comes back with the id it was asked under. */
    static std::function<void(const ServerViolationData &)>
    violationReply(const QString &askedId, const std::function<void(const ServerViolationData &)> &success,
                   const ErrorCallback &error);

    /** A profile form lists its fields, each named; an empty list is a form of no fields. */
    static std::function<void(const ProfileSchemaResponse &)>
    profileSchemaReply(const std::function<void(const ProfileSchemaResponse &)> &success, const ErrorCallback &error);

    /** The store's newest build is named by its version. */
    static std::function<void(const LatestVersionInfo &)>
    latestVersionReply(const std::function<void(const LatestVersionInfo &)> &success, const ErrorCallback &error);

    /** A new room has an id to enter it by; the activity it names, when it names one, is the one it was opened for. */
    static std::function<void(const ServerCreateRoomVaskVKSData &)>
    createdRoomReply(int activityTypeId, const QString &appealId,
                     const std::function<void(const ServerCreateRoomVaskVKSData &)> &success,
                     const ErrorCallback &error);

    /** A room to join has an id to enter it by. */
    static std::function<void(const ServerGetRoomVaskVKSData &)>
    roomInfoReply(const std::function<void(const ServerGetRoomVaskVKSData &)> &success, const ErrorCallback &error);

    /** Every task of the task list, on the map's markers and in the plain lists, names its execution. */
    static std::function<void(const LocationsData &)>
    taskListReply(const std::function<void(const LocationsData &)> &success, const ErrorCallback &error);

    /** Every filter names itself by a positive id. */
    static std::function<void(const TaskFiltersData &)>
    filtersReply(const std::function<void(const TaskFiltersData &)> &success, const ErrorCallback &error);

    /** A task given back names the actor the server recorded for it. */
    static std::function<void(const ApiTaskUpdateFieldsData &)>
    cancelReply(const std::function<void(const ApiTaskUpdateFieldsData &)> &success, const ErrorCallback &error);

    static std::function<void(const QList<RejectionReasonResponse> &)>
    rejectionReasonsReply(const std::function<void(const QList<RejectionReasonResponse> &)> &success,
                          const ErrorCallback &error);

    static std::function<void(const QList<ServerPaperTemplateData> &)>
    paperTemplatesReply(const std::function<void(const QList<ServerPaperTemplateData> &)> &success,
                        const ErrorCallback &error);

    /** A filled template names its document by a positive id and gives the address to fetch it from. */
    static std::function<void(const ServerRenderPaperTemplateResponce &)>
    paperDocumentReply(const std::function<void(const ServerRenderPaperTemplateResponce &)> &success,
                       const ErrorCallback &error);

    /** A document file asked for by its id comes back with that id. */
    static std::function<void(const ServerDocumentFileJournalData &)>
    documentFileReply(int askedId, const std::function<void(const ServerDocumentFileJournalData &)> &success,
                      const ErrorCallback &error);

    static std::function<void(const QList<ServerActivityData> &)>
    activitiesReply(const std::function<void(const QList<ServerActivityData> &)> &success, const ErrorCallback &error);

    static std::function<void(const QList<ServerInjunctionData> &)>
    injunctionsReply(const std::function<void(const QList<ServerInjunctionData> &)> &success,
                     const ErrorCallback &error);

    /** The violations of an injunction name it, when they name one. */
    static std::function<void(const QList<ServerViolationData> &)>
    violationsReply(const QString &injunctionId, const std::function<void(const QList<ServerViolationData> &)> &success,
                    const ErrorCallback &error);

    /** A notice is opened by its key. */
    static std::function<void(const QList<ServerNoticeData> &)>
    noticesReply(const std::function<void(const QList<ServerNoticeData> &)> &success, const ErrorCallback &error);

    static std::function<void(const QList<ServerFormData> &)>
    noticeFormsReply(const std::function<void(const QList<ServerFormData> &)> &success, const ErrorCallback &error);

    static std::function<void(const QList<ServerSubmissionData> &)>
    submissionsReply(const std::function<void(const QList<ServerSubmissionData> &)> &success,
                     const ErrorCallback &error);

    static std::function<void(const QList<ServerSignSignersResponse> &)>
    signersReply(const std::function<void(const QList<ServerSignSignersResponse> &)> &success,
                 const ErrorCallback &error);

    /**
     * An upload counts when the reply names the stored file by a positive id and gives the address the
     * answers send with it: a row without either would be sent naming no file, or uploaded again and again.
     */
    static std::function<void(const ServerAttachmentData &)>
    uploadReply(const std::function<void(const ServerAttachmentData &)> &success, const ErrorCallback &error);

    /** The attachment the reply describes; the caller merges it into its own. */
    static std::function<void(const ServerAttachmentData &)>
    attachmentReply(const std::function<void(const AttachmentItem &)> &success, const ErrorCallback &error);

    static std::function<void(const QList<IssueItem> &)>
    supportIssuesReply(const std::function<void(const QList<IssueItem> &)> &success, const ErrorCallback &error);

    /** Each support project, and each topic it offers, is named by a positive id. */
    static std::function<void(const QList<SupportProject> &)>
    supportProjectsReply(const std::function<void(const QList<SupportProject> &)> &success, const ErrorCallback &error);

    static NotificationsSuccess notificationsReply(const NotificationsSuccess &success, const ErrorCallback &error);

    /** Each value of a collection's page is named by its key, which an answer keeps. */
    static std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)>
    collectionReply(const std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)> &success,
                    const ErrorCallback &error);

    /** Each suggested address has the text the page offers and an answer keeps. */
    static std::function<void(const QVector<ServerAddressResponse> &)>
    addressesReply(const std::function<void(const QVector<ServerAddressResponse> &)> &success,
                   const ErrorCallback &error);

private:
    /**
     * The one rule of every check above: the reply (the first of what the success takes) passes `answers`,
     * or the error gets `failure` and the success nothing. The reply is handed on as it was taken: by
     * reference, or moved when taken by value; what comes after it is handed on as it came.
     */
    template <typename Reply, typename... More>
    static std::function<void(Reply, More...)>
    identified(const std::function<bool(const std::decay_t<Reply> &)> &answers, const QString &failure,
               const std::function<void(Reply, More...)> &success, const ErrorCallback &error)
    {
        return [answers, failure, success, error](Reply reply, More... more) {
            if (!answers(reply)) {
                refuse(failure, error);
                return;
            }
            if (success)
                success(std::forward<Reply>(reply), std::forward<More>(more)...);
        };
    }

    static void refuse(const QString &failure, const ErrorCallback &error);

    /** A key names a record when it holds more than blanks and is no number 0 or below. */
    static bool isUsableKey(const QString &key);

    /** A record's id names it when it is positive, and is the asked one when one was asked (above 0). */
    static bool isAskedId(int id, int askedId);

    /** A parent the item names, when it names one, is the one the request asked under. */
    static bool namesParent(const QString &carried, const QString &asked);

    static QString taskNotReturnedText();
};
