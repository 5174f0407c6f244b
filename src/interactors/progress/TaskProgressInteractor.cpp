#include "TaskProgressInteractor.h"

#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "interactors/async/AttachmentUploaderAction.h"
#include "model/address/ServerAddressResponse.h"
#include "model/tasks/VksMeetingRequest.h"
#include "model/tasks/documents/PaperTemplateItem.h"
#include "network/ApiRepository.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"
#include "vks/session/VKSInteractor.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace {

const QString ourTasks = QStringLiteral("OUR_TASKS");
const QString vaskActivities = QStringLiteral("VASK_ACTIVITIES");
const QString notices = QStringLiteral("NOTICES");
const QString emptyFilePathText = QStringLiteral("File path is empty");
const QString photoExtension = QStringLiteral("jpg");
constexpr int compressedPhotoWidth = 1500;
constexpr int compressedPhotoQuality = 90;

QString text(const char *source)
{
    return QCoreApplication::translate("TaskProgressInteractor", source);
}

/** The leading part of the text that the pattern's first group takes; empty when nothing matches. */
QString leadingPart(const QString &pattern, const QString &value)
{
    return QRegularExpression(pattern).match(value).captured(1);
}

} // namespace

TaskProgressInteractor::TaskProgressInteractor(TaskStateManager *taskStateManager, LocalStorage *storage,
                                               SettingsStore *settings, FilePathsRepository *paths,
                                               TrackRecordingState *trackRecordingState, ApiRepository *api,
                                               TaskProgress *taskProgress, ComponentAttachmentRepository *attachments,
                                               TaskRepository *tasks, ExecutionContext *context,
                                               TrackManager *trackManager, VKSInteractor *vksInteractor)
    : m_taskStateManager(taskStateManager)
    , m_storage(storage)
    , m_settings(settings)
    , m_paths(paths)
    , m_trackRecordingState(trackRecordingState)
    , m_api(api)
    , m_taskProgress(taskProgress)
    , m_attachments(attachments)
    , m_tasks(tasks)
    , m_context(context)
    , m_trackManager(trackManager)
    , m_vksInteractor(vksInteractor)
{
}

void TaskProgressInteractor::beginRun()
{
    m_runToken = m_settings->accessToken();
}

QString TaskProgressInteractor::loadedExecutionProblem(int executionId) const
{
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded))
        return text("Выполнение не открыто: ответы не отправлены");
    if (loaded != executionId)
        return text("Открыто другое выполнение: ответы не отправлены");
    return QString();
}

bool TaskProgressInteractor::isRunAccountCurrent(int executionId, const ErrorCallback &onError)
{
    const boost::optional<QByteArray> runToken = m_runToken;
    m_runToken.reset();
    if (!runToken || *runToken == m_settings->accessToken())
        return true;
    // One user's answers never go out under another's sign-in: the queue sends them later.
    qWarning() << "The account changed during the sending of execution" << executionId;
    m_storage->setExecutionReadyToSend(executionId, true);
    onError(text("Учётная запись сменилась: ответы не отправлены"));
    return false;
}

void TaskProgressInteractor::sendAnswers(int executionId, const std::function<void()> &onSuccess,
                                         const ErrorCallback &onError)
{
    const QString problem = loadedExecutionProblem(executionId);
    if (!problem.isEmpty()) {
        m_runToken.reset();
        qWarning().noquote() << problem << executionId;
        onError(problem);
        return;
    }
    if (!isRunAccountCurrent(executionId, onError))
        return;

    const QString taskSource = m_context->taskSource();
    if (taskSource == ourTasks) {
        m_api->sendAnswers(executionId, m_taskProgress->answeredChains(), markExecuted(executionId, onSuccess),
                           onError);
    } else if (taskSource == vaskActivities) {
        sendToActivity(executionId, onSuccess, onError);
    } else if (taskSource == notices) {
        sendToNotice(executionId, onSuccess, onError);
    } else {
        qWarning() << "Undefined task source";
        onError(text("Неизвестный источник задачи: ответы не отправлены"));
    }
}

void TaskProgressInteractor::sendToActivity(int executionId, const std::function<void()> &onSuccess,
                                            const ErrorCallback &onError)
{
    VaskReserveData content;
    m_taskProgress->vaskReserveData(content);
    const bool isCheckList = content.type == QLatin1String("checkLists");

    QString appealId;
    if (isCheckList && !content.guid.contains(QLatin1String("@@"))) {
        appealId = leadingPart(QStringLiteral("^([^_]+)"), content.guid);
    } else {
        const QString activityTaskId = leadingPart(QStringLiteral("^([^@]+)"), content.guid);
        const QMap<QString, ServerEventTaskData> appeals = m_storage->getActivityTask(activityTaskId);
        if (appeals.isEmpty()) {
            onError(QStringLiteral("Не удалось получить appeals из бд"));
            return;
        }
        appealId = appeals.firstKey();
    }

    const QMap<int, ServerSubserviceProcessData> activeTasks = m_storage->getActiveTasksByAppeal(appealId);
    if (activeTasks.isEmpty()) {
        onError(QStringLiteral("Не удалось получить activityType, subserviceGuid из бд"));
        return;
    }
    const int activityTypeId = activeTasks.firstKey();
    const QString subserviceGuid = isCheckList ? QString() : activeTasks.first().subserviceGuid;
    m_api->sendAnswersToVask(activityTypeId, appealId, subserviceGuid, content.standardEntityId, content.guid,
                             m_taskProgress->answeredChains(), markExecuted(executionId, onSuccess), onError);
}

void TaskProgressInteractor::sendToNotice(int executionId, const std::function<void()> &onSuccess,
                                          const ErrorCallback &onError)
{
    const boost::optional<QString> noticeKey = m_context->extraId();
    if (!noticeKey || noticeKey->isEmpty()) {
        qWarning() << "Missed notice key";
        onError(text("Не указано уведомление: ответы не отправлены"));
        return;
    }
    const boost::optional<QString> submissionId = m_context->sExecutionId();
    VaskReserveData content;
    const bool loaded = m_taskProgress->vaskReserveData(content);
    // Only the opened submission's own answers go to its address.
    if (!submissionId || submissionId->isEmpty() || !loaded || content.sExecutionId != *submissionId) {
        qWarning() << "The submission to send is not the one loaded:" << submissionId.value_or(QString());
        onError(text("Открыта другая подача уведомления: ответы не отправлены"));
        return;
    }
    m_api->sendSubmissionAnswers(*noticeKey, *submissionId, m_taskProgress->answeredChains(),
                                 markExecuted(executionId, onSuccess), onError);
}

std::function<void(bool)> TaskProgressInteractor::markExecuted(int executionId, const std::function<void()> &onSuccess)
{
    return [this, executionId, onSuccess](bool) {
        for (TaskItem task : m_tasks->getTasksByExecutionId(executionId)) {
            task.type = QStringLiteral("executed");
            m_tasks->saveTask(task);
        }
        onSuccess();
    };
}

QList<ExecutionData> TaskProgressInteractor::getStoredExecutions() const
{
    return m_storage->getExecutionsReadyToSend();
}

void TaskProgressInteractor::updateExecutionState(int executionId, bool isReadyToSend)
{
    m_storage->setExecutionReadyToSend(executionId, isReadyToSend);
}

bool TaskProgressInteractor::isAcceptedByServer(int executionId)
{
    const QList<TaskItem> tasks = m_tasks->getTasksByExecutionId(executionId);
    return !tasks.isEmpty() && std::all_of(tasks.cbegin(), tasks.cend(), [](const TaskItem &task) {
        return task.type == QLatin1String("executed");
    });
}

void TaskProgressInteractor::processStartVks(int executionId)
{
    processStartVks(executionId, QString(), QString(), QString(), QString(), QString());
}

void TaskProgressInteractor::processStartVks(int executionId, const QString &mediaServerUrl,
                                             const QString &sExecutionId, const QString &roomId,
                                             const QString &roomName, const QString &roomPin)
{
    if (!m_vksInteractor)
        return;
    emit m_vksInteractor->processStartVks(executionId, mediaServerUrl, sExecutionId, roomId, roomName, roomPin);
}

void TaskProgressInteractor::uploadAttachments(int executionId, const QString &sExecutionId,
                                               const std::function<void()> &onStep,
                                               const std::function<void()> &onFinished, const ErrorCallback &onError)
{
    // Clearing a running group would leave its upload on the wire with nobody to record it.
    if (m_uploads.isRunning()) {
        qWarning() << "Attachment upload refused: the previous upload still runs";
        if (onError)
            onError(GroupAsyncAction::busyMessage());
        return;
    }
    beginRun();

    const QList<AttachmentItem> stored = sExecutionId.isEmpty() ? m_storage->getFileAttachments(executionId)
                                                                : m_storage->getFileAttachmentsBySId(sExecutionId);
    QList<AttachmentItem> pending;
    for (const AttachmentItem &attachment : stored) {
        if (!attachment.serverUrl.isEmpty() && attachment.uploaded)
            continue;
        if (attachment.fileUrl.isEmpty()) {
            qWarning().noquote() << emptyFilePathText;
            if (onError)
                onError(emptyFilePathText);
            return;
        }
        pending.append(attachment);
    }

    m_uploads.clear();
    if (pending.isEmpty()) {
        if (onFinished)
            onFinished();
        return;
    }
    // The group owns the actions; these pointers read their results once the whole batch is through.
    std::vector<AttachmentUploaderAction *> uploaders;
    for (const AttachmentItem &attachment : pending) {
        auto uploader = std::make_unique<AttachmentUploaderAction>(attachment, m_api);
        uploaders.push_back(uploader.get());
        m_uploads.add(std::move(uploader));
    }
    m_uploads.execute(
        [this, uploaders, onFinished] {
            saveUploaded(uploaders);
            if (onFinished)
                onFinished();
        },
        [onStep] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
            if (onStep)
                onStep();
        },
        onError);
}

void TaskProgressInteractor::saveUploaded(const std::vector<AttachmentUploaderAction *> &uploaders)
{
    for (const AttachmentUploaderAction *uploader : uploaders) {
        AttachmentItem attachment = uploader->uploadedAttachment();
        attachment.uploaded = true;
        attachment.fromServer = true;
        m_storage->saveFileAttachment(attachment);
    }
}

QString TaskProgressInteractor::newPhotoFilePath(const ComponentIdItem &key) const
{
    return m_paths->componentAttachmentFilePath(key, true, ComponentType(ComponentType::Photo), photoExtension);
}

QString TaskProgressInteractor::newDocumentFilePath(const ComponentIdItem &key, const QString &extension) const
{
    return m_paths->componentAttachmentFilePath(key, true, ComponentType(ComponentType::Document), extension);
}

AttachmentItem TaskProgressInteractor::addPhotoAttachment(const ComponentIdItem &key, const QString &filePath,
                                                          const QList<double> &coordinates,
                                                          const QDateTime &creationTime)
{
    return m_attachments->addPhotoAttachment(key, filePath, coordinates, creationTime);
}

AttachmentItem TaskProgressInteractor::addDocumentAttachment(const ComponentIdItem &key, const QString &filePath,
                                                             const QString &name)
{
    return m_attachments->addDocumentAttachment(key, filePath, name);
}

AttachmentItem TaskProgressInteractor::addAudioAttachment(const ComponentIdItem &key, const QString &filePath)
{
    return m_attachments->addAudioAttachment(key, filePath);
}

QList<AttachmentItem> TaskProgressInteractor::addAttachment(const ComponentIdItem &key,
                                                            const AttachmentItem &attachment)
{
    return m_attachments->attachToAnswer(key, attachment);
}

AttachmentItem TaskProgressInteractor::addServerAttachment(const ComponentIdItem &key, int serverId,
                                                           const QString &serverUrl, const ComponentType &type,
                                                           const QString &filePath, const QList<double> &coordinates,
                                                           const QDateTime &creationTime, int localId)
{
    return m_attachments->addServerAttachment(key, serverId, serverUrl, type, filePath, coordinates, creationTime,
                                              localId);
}

QList<AttachmentItem> TaskProgressInteractor::getComponentAttachments(const ComponentIdItem &key,
                                                                      const QList<int> &ids) const
{
    return m_attachments->getAttachmentsByIds(key, ids);
}

QList<AttachmentItem> TaskProgressInteractor::getExecutionAttachments(const ComponentIdItem &key) const
{
    return m_attachments->getAttachments(key);
}

QList<AttachmentItem> TaskProgressInteractor::removeAttachment(const ComponentIdItem &key,
                                                               const AttachmentItem &attachment)
{
    return m_attachments->removeAttachment(key, attachment);
}

DevicePosition TaskProgressInteractor::currentPosition() const
{
    return m_attachments->currentPosition();
}

void TaskProgressInteractor::removeExecutionMediaFolder(int executionId)
{
    m_paths->removeExecutionMedia(executionId);
}

void TaskProgressInteractor::stampPhotoAttachment(const QString &filePath, const QByteArray &ifdName,
                                                  const QByteArray &tagName)
{
    // The digest covers the file as it is without the seal, so that it can be checked again later.
    m_paths->removeFileExifTag(filePath, ifdName, tagName);
    QByteArray seal = m_paths->fileMd5(filePath).toHex();
    seal += QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddhh:mm")).toUtf8();
    seal += m_settings->uniqueDeviceId();
    m_paths->writeFileExifTag(filePath, ifdName, tagName, seal.toBase64());
}

bool TaskProgressInteractor::compressPhoto(const QString &filePath)
{
    return m_paths->compressPhoto(filePath, compressedPhotoWidth, compressedPhotoQuality);
}

bool TaskProgressInteractor::isLoadedExecution(int executionId, const ErrorCallback &onError) const
{
    const QString problem = loadedExecutionProblem(executionId);
    if (problem.isEmpty())
        return true;
    qWarning().noquote() << problem << executionId;
    onError(problem);
    return false;
}

void TaskProgressInteractor::getPaperTemplates(int executionId,
                                               const std::function<void(const QList<PaperTemplateItem> &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_api->getPaperTemplates(executionId, onSuccess, onError);
}

void TaskProgressInteractor::sendGeneratePaperTemplate(int executionId, int templateId,
                                                       const std::function<void(const QString &)> &onSuccess,
                                                       const ErrorCallback &onError)
{
    if (!isLoadedExecution(executionId, onError))
        return;
    m_api->generatePaperTemplates(executionId, templateId, m_taskProgress->answeredChains(), onSuccess, onError);
}

void TaskProgressInteractor::sendRenderPaperTemplate(
    const ServerPaperTemplateRequest &request,
    const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->renderPaperTemplates(request, onSuccess, onError);
}

void TaskProgressInteractor::getVaskPaperTemplate(
    int activityTypeId, const QString &appealId, const QString &printFormId,
    const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->vaskGetPaperTemplate(activityTypeId, appealId, printFormId, onSuccess, onError);
}

void TaskProgressInteractor::sendBackups(int executionId, const std::function<void(bool)> &onSuccess,
                                         const ErrorCallback &onError)
{
    if (!isLoadedExecution(executionId, onError))
        return;
    m_api->sendBackups(executionId, m_taskProgress->answeredChains(), onSuccess, onError);
}

void TaskProgressInteractor::getAddresses(const QString &search,
                                          const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess,
                                          const ErrorCallback &onError)
{
    m_api->getAddresses(search, onSuccess, onError);
}

void TaskProgressInteractor::getAddressesByComponent(
    const QString &search, const QString &part,
    const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->getAddressesByComponent(search, part, onSuccess, onError);
}

void TaskProgressInteractor::sendVksVideoRecordEmail(const QString &roomId, const QString &email,
                                                     const std::function<void(const QString &)> &onSuccess,
                                                     const ErrorCallback &onError)
{
    m_api->sendVksVideoRecordEmail(roomId, email, onSuccess, onError);
}

void TaskProgressInteractor::sendVksLogRequest(const QString &id, const QJsonObject &log,
                                               const std::function<void(const QString &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_api->sendVksLogRequest(id, log, onSuccess, onError);
}

std::function<void(const VksMeetingRequest &)>
TaskProgressInteractor::storeMeetingRequest(const std::function<void(const VksMeetingRequest &)> &onSuccess)
{
    TaskRepository *tasks = m_tasks;
    return [tasks, onSuccess](const VksMeetingRequest &request) {
        tasks->saveVksMeetingRequest(request);
        onSuccess(request);
    };
}

void TaskProgressInteractor::meetingPlanUpdate(int executionId, const QString &status,
                                               const std::function<void(const VksMeetingRequest &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_api->meetingPlanUpdate(executionId, status, storeMeetingRequest(onSuccess), onError);
}

void TaskProgressInteractor::suggestVksMeetingPlan(int executionId, int meetingTime,
                                                   const std::function<void(const VksMeetingRequest &)> &onSuccess,
                                                   const ErrorCallback &onError)
{
    m_api->meetingPlan(executionId, meetingTime, storeMeetingRequest(onSuccess), onError);
}
