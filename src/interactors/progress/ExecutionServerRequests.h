/*
 * Declares asynchronous server calls that share one shape: each takes its request values, a
 * success callback typed to its reply and an error callback, and returns nothing itself. The
 * caller therefore continues from whichever callback runs. Replies carrying a VksMeetingRequest
 * have a private wrapper of their own, storeMeetingRequest, while the other replies are plain
 * strings, a flag, lists or a rendered template. The four collaborators are held as plain pointers
 * for the life of the object.
 */
#pragma once

#include "network/NetworkCallbacks.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

/* Forward declarations are enough here because these types appear only behind pointers, references
   and callback signatures. Code that builds a request or reads a reply's fields must include the
   header of that type. */
class AnswersSender;
class ApiRepository;
class TaskProgress;
class TaskRepository;
struct PaperTemplateItem;
struct ServerAddressResponse;
struct ServerPaperTemplateRequest;
struct ServerRenderPaperTemplateResponce;
struct VksMeetingRequest;

/**
 * The server requests of the execution screen besides its sending: paper templates, backups, addresses
 * and the conference's record mails, logs and meeting plans.
 */
class ExecutionServerRequests
{
public:
    using ErrorCallback = ::ErrorCallback;

    /* No destructor is declared and the members are plain pointers, so destroying this object
       deletes none of the four; they have to outlive it. */
    ExecutionServerRequests(ApiRepository *api, AnswersSender *sender, TaskProgress *taskProgress,
                            TaskRepository *tasks);

    /* The list reaches onSuccess by const reference, so a handler that needs the templates after
       it returns must copy them. */
    void getPaperTemplates(int executionId, const std::function<void(const QList<PaperTemplateItem> &)> &onSuccess,
                           const ErrorCallback &onError);
    void sendGeneratePaperTemplate(int executionId, int templateId,
                                   const std::function<void(const QString &)> &onSuccess,
                                   const ErrorCallback &onError);
    void sendRenderPaperTemplate(const ServerPaperTemplateRequest &request,
                                 const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess,
                                 const ErrorCallback &onError);
    void getVaskPaperTemplate(int activityTypeId, const QString &appealId, const QString &printFormId,
                              const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess,
                              const ErrorCallback &onError);
    /** onSuccess only when the server confirmed the backup; any other reply goes to onError. */
    void sendBackups(int executionId, const std::function<void(bool)> &onSuccess, const ErrorCallback &onError);

    /* Shares its callback type with getAddressesByComponent, so one handler can serve both
       searches. */
    void getAddresses(const QString &search,
                      const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess,
                      const ErrorCallback &onError);
    void getAddressesByComponent(const QString &search, const QString &part,
                                 const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess,
                                 const ErrorCallback &onError);

    void sendVksVideoRecordEmail(const QString &roomId, const QString &email,
                                 const std::function<void(const QString &)> &onSuccess, const ErrorCallback &onError);
    void sendVksLogRequest(const QString &id, const QJsonObject &log,
                           const std::function<void(const QString &)> &onSuccess, const ErrorCallback &onError);
    void meetingPlanUpdate(int executionId, const QString &status,
                           const std::function<void(const VksMeetingRequest &)> &onSuccess,
                           const ErrorCallback &onError);
    void suggestVksMeetingPlan(int executionId, int meetingTime,
                               const std::function<void(const VksMeetingRequest &)> &onSuccess,
                               const ErrorCallback &onError);

private:
    /* Takes the caller's callback and returns one of the same type, so the result can be handed to
       a request in its place. The signature fits the replies of meetingPlanUpdate and
       suggestVksMeetingPlan. */
    std::function<void(const VksMeetingRequest &)>
    storeMeetingRequest(const std::function<void(const VksMeetingRequest &)> &onSuccess);

    ApiRepository *m_api;
    AnswersSender *m_sender;
    TaskProgress *m_taskProgress;
    TaskRepository *m_tasks;
};
