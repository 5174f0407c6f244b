#pragma once

#include "interactors/async/GroupAsyncAction.h"
#include "model/content/ExecutionData.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "storage/repositories/DevicePosition.h"

#include <boost/optional.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>
#include <vector>

class ApiRepository;
class AttachmentUploaderAction;
class ComponentAttachmentRepository;
class ExecutionContext;
class FilePathsRepository;
class LocalStorage;
class SettingsStore;
class TaskProgress;
class TaskRepository;
class TaskStateManager;
class TrackManager;
class TrackRecordingState;
class VKSInteractor;
struct PaperTemplateItem;
struct ServerAddressResponse;
struct ServerPaperTemplateRequest;
struct ServerRenderPaperTemplateResponce;
struct VksMeetingRequest;

/**
 * The use cases of the execution screen. Sending takes the answers of the execution loaded in the
 * progress state and posts them by the task source of the opened execution.
 */
class TaskProgressInteractor
{
public:
    using ErrorCallback = std::function<void(const QString &message)>;

    TaskProgressInteractor(TaskStateManager *taskStateManager, LocalStorage *storage, SettingsStore *settings,
                           FilePathsRepository *paths, TrackRecordingState *trackRecordingState, ApiRepository *api,
                           TaskProgress *taskProgress, ComponentAttachmentRepository *attachments,
                           TaskRepository *tasks, ExecutionContext *context, TrackManager *trackManager,
                           VKSInteractor *vksInteractor);

    /**
     * Remembers the access token a sending run starts with (its uploads, then its answers): a run whose
     * stored token changed meanwhile sends nothing more.
     */
    void beginRun();

    /**
     * Posts the answers of the execution; on success its cached tasks move to the executed list. Nothing
     * is sent, and onError runs, when the progress state holds another execution or none, when a
     * notice's key or submission is not the opened one's, or when the account changed during the run.
     */
    void sendAnswers(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);

    QList<ExecutionData> getStoredExecutions() const;
    void updateExecutionState(int executionId, bool isReadyToSend);
    /** Whether the execution has cached tasks and the server has accepted it for every one of them. */
    bool isAcceptedByServer(int executionId);

    /** Asks the conference to start: a task's by its execution alone, an activity's with its room. */
    void processStartVks(int executionId);
    void processStartVks(int executionId, const QString &mediaServerUrl, const QString &sExecutionId,
                         const QString &roomId, const QString &roomName, const QString &roomPin);

    /**
     * Uploads, one after another in storage order, every attachment of the execution that is not yet on
     * the server (by its string id when one is given), and marks them uploaded only once all succeeded.
     * It starts a sending run. An attachment without a file, or a batch still running, ends the call
     * with onError before anything is sent.
     */
    void uploadAttachments(int executionId, const QString &sExecutionId, const std::function<void()> &onStep,
                           const std::function<void()> &onFinished, const ErrorCallback &onError);

    // Attachment files and rows of one answer.
    QString newPhotoFilePath(const ComponentIdItem &key) const;
    QString newDocumentFilePath(const ComponentIdItem &key, const QString &extension) const;
    AttachmentItem addPhotoAttachment(const ComponentIdItem &key, const QString &filePath,
                                      const QList<double> &coordinates, const QDateTime &creationTime);
    AttachmentItem addDocumentAttachment(const ComponentIdItem &key, const QString &filePath, const QString &name);
    AttachmentItem addAudioAttachment(const ComponentIdItem &key, const QString &filePath);
    /** The answer's attachments after the attachment was added to it. */
    QList<AttachmentItem> addAttachment(const ComponentIdItem &key, const AttachmentItem &attachment);
    AttachmentItem addServerAttachment(const ComponentIdItem &key, int serverId, const QString &serverUrl,
                                       const ComponentType &type, const QString &filePath,
                                       const QList<double> &coordinates, const QDateTime &creationTime,
                                       int localId);
    QList<AttachmentItem> getComponentAttachments(const ComponentIdItem &key, const QList<int> &ids) const;
    QList<AttachmentItem> getExecutionAttachments(const ComponentIdItem &key) const;
    QList<AttachmentItem> removeAttachment(const ComponentIdItem &key, const AttachmentItem &attachment);
    DevicePosition currentPosition() const;
    void removeExecutionMediaFolder(int executionId);

    /**
     * Seals a photo against later edits: the tag gets the Base64 of the file's MD5 (without the tag),
     * the local time and the device id.
     */
    void stampPhotoAttachment(const QString &filePath, const QByteArray &ifdName, const QByteArray &tagName);
    /** Scales a photo wider than 1500 pixels down and saves it over itself; false when nothing was saved. */
    bool compressPhoto(const QString &filePath);

    // Paper templates and backups. The two that send answers send the loaded execution's, and nothing
    // when the progress state holds another execution or none.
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
    void sendBackups(int executionId, const std::function<void(bool)> &onSuccess, const ErrorCallback &onError);

    // Address search.
    void getAddresses(const QString &search,
                      const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess,
                      const ErrorCallback &onError);
    void getAddressesByComponent(const QString &search, const QString &part,
                                 const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess,
                                 const ErrorCallback &onError);

    // Conference requests. A meeting request the server returns is in the task cache before onSuccess.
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
    /** The reason the loaded execution may not be sent as executionId; empty when it may. */
    QString loadedExecutionProblem(int executionId) const;
    /** False, after marking the execution ready to send, when the run's account is no longer signed in. */
    bool isRunAccountCurrent(int executionId, const ErrorCallback &onError);
    void sendToActivity(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);
    void sendToNotice(int executionId, const std::function<void()> &onSuccess, const ErrorCallback &onError);
    std::function<void(bool)> markExecuted(int executionId, const std::function<void()> &onSuccess);

    TaskStateManager *m_taskStateManager;
    LocalStorage *m_storage;
    SettingsStore *m_settings;
    FilePathsRepository *m_paths;
    TrackRecordingState *m_trackRecordingState;
    ApiRepository *m_api;
    TaskProgress *m_taskProgress;
    ComponentAttachmentRepository *m_attachments;
    TaskRepository *m_tasks;
    ExecutionContext *m_context;
    TrackManager *m_trackManager;
    VKSInteractor *m_vksInteractor;
    GroupAsyncAction m_uploads;
    int m_chainNavigationCount = 0;
    boost::optional<QByteArray> m_runToken;

private:
    /** False, after onError, when the loaded execution's answers may not go out as executionId's. */
    bool isLoadedExecution(int executionId, const ErrorCallback &onError) const;
    void saveUploaded(const std::vector<AttachmentUploaderAction *> &uploaders);
    std::function<void(const VksMeetingRequest &)>
    storeMeetingRequest(const std::function<void(const VksMeetingRequest &)> &onSuccess);
};
