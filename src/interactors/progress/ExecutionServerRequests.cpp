/*
 * Sends server requests for paper templates, backups, addresses and meetings, and hands the
 * replies to the caller's callbacks. Several methods only pass their arguments on to the API.
 * Those that send the loaded execution's answers first check that the given id is the loaded one,
 * and the meeting calls try to store the server's reply before the caller gets it.
 */
#include "ExecutionServerRequests.h"

#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "interactors/progress/AnswersSender.h"
#include "interactors/progress/ProgressText.h"
#include "model/address/ServerAddressResponse.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/tasks/documents/PaperTemplateItem.h"
#include "model/tasks/VksMeetingRequest.h"
#include "network/ApiRepository.h"
#include "storage/repositories/TaskRepository.h"

#include <QDebug>

using ProgressText::text;

// The pointers are kept without ownership. The repository must also live until the last meeting
// reply, as the callback made by storeMeetingRequest holds it.
ExecutionServerRequests::ExecutionServerRequests(ApiRepository *api, AnswersSender *sender, TaskProgress *taskProgress,
                                                 TaskRepository *tasks)
    : m_api(api)
    , m_sender(sender)
    , m_taskProgress(taskProgress)
    , m_tasks(tasks)
{
}

// Needs no loaded execution: the id alone goes to the server and no answers are read.
void ExecutionServerRequests::getPaperTemplates(int executionId,
                                                const std::function<void(const QList<PaperTemplateItem> &)> &onSuccess,
                                                const ErrorCallback &onError)
{
    m_api->getPaperTemplates(executionId, onSuccess, onError);
}

void ExecutionServerRequests::sendGeneratePaperTemplate(int executionId, int templateId,
                                                        const std::function<void(const QString &)> &onSuccess,
                                                        const ErrorCallback &onError)
{
    // The id comes from the caller but the answers come from whatever execution is loaded, so
    // without this check one execution's answers could go out under another's id.
    if (!m_sender->isLoadedExecution(executionId, onError))
        return;
    m_api->generatePaperTemplates(executionId, templateId, m_taskProgress->answeredChains(), onSuccess, onError);
}

void ExecutionServerRequests::sendRenderPaperTemplate(
    const ServerPaperTemplateRequest &request,
    const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->renderPaperTemplates(request, onSuccess, onError);
}

void ExecutionServerRequests::getVaskPaperTemplate(
    int activityTypeId, const QString &appealId, const QString &printFormId,
    const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->vaskGetPaperTemplate(activityTypeId, appealId, printFormId, onSuccess, onError);
}

// Ends in one of three ways once the request is sent: a confirmed reply calls onSuccess with true,
// an unconfirmed one calls onError with NotConfirmed, and a failed request reaches the same
// onError from the API. onSuccess is never called with false, so a caller learns only through
// onError that the backup was not taken.
void ExecutionServerRequests::sendBackups(int executionId, const std::function<void(bool)> &onSuccess,
                                          const ErrorCallback &onError)
{
    if (!m_sender->isLoadedExecution(executionId, onError))
        return;
    // Only a JSON true under "success" says the server took the backup, as for the answers.
    m_api->sendBackups(
        executionId, m_taskProgress->answeredChains(),
        [executionId, onSuccess, onError](const ServerAnswerResponseData &reply) {
            if (reply.isSuccess()) {
                if (onSuccess)
                    onSuccess(true);
                return;
            }
            qWarning() << "The server did not confirm the backup of execution" << executionId;
            if (onError)
                onError(NetworkFailure(text("Сервер не подтвердил приём бэкапа: бэкап не сохранён на сервере"),
                                       NetworkFailure::NotConfirmed));
        },
        onError);
}

void ExecutionServerRequests::getAddresses(const QString &search,
                                           const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess,
                                           const ErrorCallback &onError)
{
    m_api->getAddresses(search, onSuccess, onError);
}

void ExecutionServerRequests::getAddressesByComponent(
    const QString &search, const QString &part,
    const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->getAddressesByComponent(search, part, onSuccess, onError);
}

void ExecutionServerRequests::sendVksVideoRecordEmail(const QString &roomId, const QString &email,
                                                      const std::function<void(const QString &)> &onSuccess,
                                                      const ErrorCallback &onError)
{
    m_api->sendVksVideoRecordEmail(roomId, email, onSuccess, onError);
}

void ExecutionServerRequests::sendVksLogRequest(const QString &id, const QJsonObject &log,
                                                const std::function<void(const QString &)> &onSuccess,
                                                const ErrorCallback &onError)
{
    m_api->sendVksLogRequest(id, log, onSuccess, onError);
}

// Wraps the caller's callback so that the reply is stored first and handed on second. onSuccess
// must be callable: unlike in sendBackups it is called without a test, and an empty std::function
// throws.
std::function<void(const VksMeetingRequest &)>
ExecutionServerRequests::storeMeetingRequest(const std::function<void(const VksMeetingRequest &)> &onSuccess)
{
    // A local copy lets the lambda capture the repository itself rather than this, so a late reply
    // does not depend on this object still existing.
    TaskRepository *tasks = m_tasks;
    return [tasks, onSuccess](const VksMeetingRequest &request) {
        // The page shows the server's request; only the task opened offline would miss it.
        if (!tasks->saveVksMeetingRequest(request))
            qWarning() << "The meeting request of execution" << request.executionId << "was not stored";
        onSuccess(request);
    };
}

// Only a successful reply passes through the storing callback; a failure goes straight to onError
// and leaves the stored request as it was.
void ExecutionServerRequests::meetingPlanUpdate(int executionId, const QString &status,
                                                const std::function<void(const VksMeetingRequest &)> &onSuccess,
                                                const ErrorCallback &onError)
{
    m_api->meetingPlanUpdate(executionId, status, storeMeetingRequest(onSuccess), onError);
}

// Shares the storing callback with meetingPlanUpdate, so the reply to a suggested time is kept in
// the same way as the reply to a status change.
void ExecutionServerRequests::suggestVksMeetingPlan(int executionId, int meetingTime,
                                                    const std::function<void(const VksMeetingRequest &)> &onSuccess,
                                                    const ErrorCallback &onError)
{
    m_api->meetingPlan(executionId, meetingTime, storeMeetingRequest(onSuccess), onError);
}
