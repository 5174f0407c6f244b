/*
 * Declares the typed calls about an execution: taking it on, answering it, planning it, attaching
 * files and producing papers. Nothing is returned directly. A call reports through the success
 * callback, whose type names the record it yields, or through the error callback with a failure.
 * The class adds no state of its own beyond a reference to the sender, so the calls share nothing
 * else.
 */
#pragma once

#include "network/RestApi.h"

/* A forward declaration is enough while the header only holds a reference; code that calls the
   sender must include its header. */
class RestSender;

/** An execution's questions, answers, plans, uploads and paper templates. */
class ExecutionEndpoints
{
public:
    template <typename... Values>
    using Success = RestApi::Success<Values...>;
    /* Takes a single value type, unlike Success, which takes a list of them. Here it is the
       callback of the two calls that yield ServerReserveData. */
    template <typename Value>
    using HandedOver = RestApi::HandedOver<Value>;

    /* The sender is kept by reference, so it must outlive this object. */
    explicit ExecutionEndpoints(RestSender &sender);

    void getExecution(int executionId, const HandedOver<ServerReserveData> &success, const ErrorCallback &error);
    /* Yields the same record type as getExecution, so one handler can serve both. */
    void assignTask(int executionId, bool backup, const HandedOver<ServerReserveData> &success,
                    const ErrorCallback &error);
    void cancelAssignedTask(int executionId, const RejectionReasonRequest &request,
                            const Success<ApiTaskUpdateFieldsData> &success, const ErrorCallback &error);
    void getRejectionReasons(const Success<QList<RejectionReasonResponse>> &success, const ErrorCallback &error);
    /** A false flag from the server still comes through the success callback. */
    void sendAnswers(int executionId, const ServerAnswersRequest &request,
                     const Success<ServerAnswerResponseData> &success, const ErrorCallback &error);
    void sendBackups(int executionId, const ServerBackupsRequest &request,
                     const Success<ServerAnswerResponseData> &success, const ErrorCallback &error);
    /* The success callback takes no arguments: the caller learns that the call succeeded but gets
       no updated record back. */
    void updatePlannedTaskTime(int executionId, const ServerPlanningTimeRequest &request,
                               const std::function<void()> &success, const ErrorCallback &error);
    void meetingPlan(int executionId, int meetingTime, const Success<VksMeetingRequest> &success,
                     const ErrorCallback &error);
    /* Despite its name, VksMeetingRequest is what both meeting calls hand back on success. */
    void meetingPlanUpdate(int executionId, const QString &status, const Success<VksMeetingRequest> &success,
                           const ErrorCallback &error);

    /* Photo and audio uploads also name a question component; video and document uploads take the
       execution id alone. */
    void uploadPhoto(int executionId, int questionComponentId, QHttpMultiPart *body,
                     const Success<ServerAttachmentData> &success, const ErrorCallback &error);
    void uploadAudio(int executionId, int questionComponentId, QHttpMultiPart *body,
                     const Success<ServerAttachmentData> &success, const ErrorCallback &error);
    void uploadVideo(int executionId, QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                     const ErrorCallback &error);
    void uploadDocument(int executionId, QHttpMultiPart *body, const Success<ServerAttachmentData> &success,
                        const ErrorCallback &error);
    void getPapersTemplates(int executionId, const Success<QList<ServerPaperTemplateData>> &success,
                            const ErrorCallback &error);
    /** A reply without a document address (or a blank one) fails with the first text of its "file" list. */
    void generatePapersTemplates(int executionId, int templateId, const ServerBackupsRequest &request,
                                 const Success<ServerGeneratePaperTemplateResponce> &success,
                                 const ErrorCallback &error);
    /** A reply without a file address fails with the first text of its "file" list. */
    void renderPaperTemplates(const ServerPaperTemplateRequest &request,
                              const Success<ServerRenderPaperTemplateResponce> &success, const ErrorCallback &error);

private:
    RestSender &m_sender;
};
