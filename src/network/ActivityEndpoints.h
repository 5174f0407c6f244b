#pragma once

#include "network/RestApi.h"

class RestSender;

/** Activities, their events, video rooms and print forms. */
class ActivityEndpoints
{
public:
    template <typename... Values>
    using Success = RestApi::Success<Values...>;
    template <typename Value>
    using HandedOver = RestApi::HandedOver<Value>;

    explicit ActivityEndpoints(RestSender &sender);

    void getVaskDimensions(const DimensionsRequest &request,
                           const Success<QList<VaskDimensionData>, PagingResponse> &success,
                           const ErrorCallback &error);
    void getVaskDimensionsWithFilter(const DimensionsRequest &request,
                                     const Success<QList<VaskDimensionData>, PagingResponse> &success,
                                     const ErrorCallback &error);
    void getActivitiesList(int activityTypeId, int page, const QString &search, const QString &viewType,
                           const Success<QList<ServerActivityData>> &success, const ErrorCallback &error);
    void getActivityCard(int activityTypeId, const QString &appealId, const Success<ServerActivityData> &success,
                         const ErrorCallback &error);
    void getActivityEvents(int activityTypeId, const QString &appealId,
                           const Success<ServerActivityEventsData> &success, const ErrorCallback &error);
    /** An offline request also asks the server for what offline work needs. */
    void getEventTasks(int activityTypeId, const QString &appealId, const QString &eventId,
                       const QString &subserviceGuid, const QString &subserviceId, bool offline,
                       const Success<ServerVaskEventTasksData> &success, const ErrorCallback &error);
    /** Hands over the reply's bytes as they came (a PDF, an image). */
    void getActivityDocument(const QString &documentId, const Success<QByteArray> &success, const ErrorCallback &error);
    /**
     * Completes an event. Only a reply holding "success": true is a success; any other fails with
     * the reply's "message", or with a text of its own when it has none.
     */
    void competeEvent(int activityTypeId, const QString &appealId, const QString &eventId,
                      const std::function<void()> &success, const ErrorCallback &error);
    /** Completes the whole activity; any successful reply is a success. */
    void completeAction(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                        const ErrorCallback &error);
    /** Needs "success": true like `competeEvent`. */
    void updateActivityPlanTime(int activityTypeId, const QString &appealId, const QString &meetingTime,
                                const std::function<void()> &success, const ErrorCallback &error);
    void sendAnswersToVask(int activityTypeId, const QString &appealId, const QString &subserviceGuid,
                           int standardEntityId, const QString &executionId, const ServerAnswersRequest &answers,
                           const Success<ServerEventData> &success, const ErrorCallback &error);
    void uploadDocumentToVask(QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                              const ErrorCallback &error);

    void createRoomVaskVKS(int activityTypeId, const QString &appealId,
                           const Success<ServerCreateRoomVaskVKSData> &success, const ErrorCallback &error);
    void getRoomVaskVKSInfo(int activityTypeId, const QString &appealId,
                            const Success<ServerGetRoomVaskVKSData> &success, const ErrorCallback &error);
    /** Needs "success": true like `competeEvent`. */
    void closeRoomVaskVKS(int activityTypeId, const QString &appealId, const std::function<void()> &success,
                          const ErrorCallback &error);
    void vaskGetPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                              const Success<ServerRenderPaperTemplateResponce> &success, const ErrorCallback &error);

private:
    RestSender &m_sender;
};
