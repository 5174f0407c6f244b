#pragma once

#include "network/NetworkCallbacks.h"

#include "api/activities/ServerEventTaskData.h"
#include "common/utils/KeptFile.h"
#include "api/dimensions/DimensionsRequest.h"
#include "business/task_progress/graph/QuestionPath.h"
#include "engine/answers/ComponentItem.h"
#include "model/content/ExecutionData.h"
#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredExecutionData.h"
#include "model/content/answers/QuickInputItem.h"
#include "model/content/answers/TrackPoint.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/produced/ProducedChainItem.h"
#include "model/params/ServerConditionalSettingData.h"
#include "model/params/blocks/ServerCollectionData.h"
#include "model/structure/QuestionData.h"
#include "model/tasks/TaskItem.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/repositories/DevicePosition.h"

#include <boost/optional.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>

class Answer;
class AnswerWrites;
class AnswersReplay;
class AnswersSender;
class ApiRepository;
class AnswerFilesRecovery;
class AttachmentFiles;
class AttachmentUploads;
class CollectionQueries;
class ComponentAttachmentRepository;
class ConferenceExecutionPublisher;
class ExecutionContext;
class ExecutionServerRequests;
class FilePathsRepository;
class IGeoTrackModel;
class LateAcceptances;
class LocalStorage;
class ReadyToSendMarks;
class SendingRun;
class QueuedSendCheck;
class ServerCopyReload;
class SettingsStore;
class TaskProgress;
class TaskRepository;
class TaskStateManager;
class TrackManager;
class TrackRecordingState;
class TrackRecordings;
class CameraShots;
class SignInSession;
class VKSInteractor;
struct PagingResponse;
struct PaperTemplateItem;
struct ServerAddressResponse;
struct ServerPaperTemplateRequest;
struct ServerRenderPaperTemplateResponce;
struct VaskReserveData;
struct VaskDimensionData;
struct VksMeetingRequest;
struct ExecutionStateMessage;

/**
 * The use cases of the execution screen. Sending takes the answers of the execution loaded in the
 * progress state and posts them by the task source of the opened execution. The sending road, the
 * attachment uploads, the replay of stored answers, the collection queries, the conference's side, the
 * writes of answers, the marks for the queue, the track recordings, the attachment files and the other
 * server requests each have a class of their own that this one forwards to.
 */
class TaskProgressInteractor
{
public:
    using ErrorCallback = ::ErrorCallback;
    /**
     * The server accepted the answers; settled when the execution was not written to since the body was
     * built (it is then marked executed and no longer ready to send), else it stays ready to send.
     */
    using SentCallback = std::function<void(bool settled)>;

    TaskProgressInteractor(TaskStateManager *taskStateManager, LocalStorage *storage, SettingsStore *settings,
                           FilePathsRepository *paths, TrackRecordingState *trackRecordingState, ApiRepository *api,
                           TaskProgress *taskProgress, ComponentAttachmentRepository *attachments,
                           TaskRepository *tasks, ExecutionContext *context, TrackManager *trackManager,
                           VKSInteractor *vksInteractor);
    ~TaskProgressInteractor();

    /**
     * Remembers the sign-in session a sending run starts in (its uploads, then its answers): a run whose
     * session ended meanwhile sends nothing more.
     */
    void beginRun();
    /** What tells one sign-in from another: the number of the sign-in session of now. */
    quint64 currentAccount() const;
    /** The sign-in session that tells the pages when an inspector's work may be taken up again; null without settings. */
    SignInSession *signInSession() const;
    /** The camera shots of the components, kept with their owner from the camera's opening until attached. */
    CameraShots *cameraShots() const { return m_cameraShots.get(); }
    /** What the server took of executions after the sign-in they were sent under had ended. */
    LateAcceptances *lateAcceptances() const { return m_late.get(); }
    /**
     * What the server took late for the account whose data is in place is written to it (and told when that
     * account is signed in): a road about to send an execution asks first.
     */
    void takeUpLateAcceptances();
    /** A send of the execution made under an earlier sign-in is still on its way: its answer decides what goes. */
    bool isSendOnItsWay(int executionId) const;
    /** Somebody is signed in: the stored sign-in values are all there. */
    bool isSignedIn() const;
    /**
     * A sign-in is under way that may put another account in place of the stored one, or another account's
     * sign-in that a kill cut short is not finished yet.
     */
    bool isSignInPending() const;
    /**
     * The sign-out has begun and not ended yet: what is asked now goes out under the leaving sign-in, and
     * its reply is dropped as the session's end.
     */
    bool isSignInEnding() const;
    /** The execution's answers as stored now. */
    AnsweredExecutionData storedAnswers(int executionId) const;
    /** The execution has attachments that are not yet on the server. */
    bool hasPendingUploads(int executionId) const;
    /** The execution has a task row to send it by. */
    bool hasStoredTask(int executionId) const;
    /**
     * How the queue names a stored execution to the inspector: its stage's name and the server's number; an activity's
     * step the server has not numbered by the names the inspector finds it by.
     */
    QString storedExecutionName(int executionId) const;

    /**
     * Posts the answers of the execution. On acceptance of a body built from what the execution still
     * holds, its cached tasks move to the executed list and its ready-to-send mark is cleared; when it was
     * written to meanwhile it stays marked (onSuccess gets false). Nothing is sent, and onError runs, when the progress state holds another execution or none, when a
     * notice's key or submission is not the opened one's, when track fixes kept in memory cannot be stored
     * first (trackPointsNotStoredText), or when the account changed during the run. An own task's answers go only
     * after the server was asked what it lists for the task: where it took answers since this phone took the content,
     * nothing goes and onError gets NewerOnServer or MayBeOwnOnServer (the work then waits for the page's Send over the
     * newer copy); a failed ask is onError's, the work kept. replacingTold: the page told the inspector that the
     * phone's answers replace the server's newer ones, and they go over them as told.
     */
    void sendAnswers(int executionId, const SentCallback &onSuccess, const ErrorCallback &onError,
                     bool replacingTold = false);
    /** What a send says when the track fixes kept in memory could not be stored before its body. */
    static QString trackPointsNotStoredText();
    /**
     * Whether the task lists learned the server holds the execution newer than the content the phone took, and
     * whether loading it again keeps what the page wrote since (ServerCopyReload).
     */
    NewerServerCopies::Standing newerServerCopy(int executionId) const;
    /** What ServerCopyReload::reload promises, for the loaded execution. */
    void reloadServerCopy(int executionId, const std::function<void(const QString &)> &onLoaded,
                          const ErrorCallback &onError);

    // Values a field showed that no road out of its page could store
    /** Keeps the field's shown value (its kind's form of it) with the field, in the data in place. */
    [[nodiscard]] bool keepShownValue(const ComponentIdItem &key, const QString &header, const QString &value);
    /** The value kept for the field; none when there is none. */
    boost::optional<QString> keptShownValue(const ComponentIdItem &key) const;
    /** The field stored an answer of its own, or holds what was kept for it: what was kept goes; false when it stays. */
    bool forgetKeptShownValue(const ComponentIdItem &key);

    /**
     * Sends an execution stored as ready to send, as the background queue does: it is opened in a progress
     * state and task state graph of its own (an own task as on the execution screen, an activity by its
     * string id and standard entity), so that the execution on screen, its progress state, graph and the
     * context stay as they are. The address comes from the execution's own stored task, never from the
     * context; a notice submission goes where it was stored to go when it was marked ready. Nothing is
     * sent, and onError runs, for an execution without stored task, of a source it cannot address (a
     * notice marked without its key), whose kept track fixes cannot be stored or whose answers come out empty. The
     * server is asked first as for sendAnswers: an own task the server took answers for since this phone took the
     * content is held for the inspector's Send (onError gets NewerOnServer or MayBeOwnOnServer).
     */
    void sendStoredExecution(int executionId, const SentCallback &onSuccess, const ErrorCallback &onError);

    // Opening and restoring
    /** What the page shows when the engine's own writes (chains, conditions' results) were not stored. */
    static QString notStoredText();
    /** False when the answered chains were not stored; the execution is open either way. */
    [[nodiscard]] bool buildFirstAnsweredChains(int executionId);
    /** False as buildFirstAnsweredChains. */
    [[nodiscard]] bool openExecution(int executionId, const QString &sExecutionId, int standardEntityId);
    /**
     * Replays the stored answers of the loaded execution into the task state graph: question entries
     * without a visible stored component leave the context's chain list, each chain gets its valid flag.
     * False, with nothing changed, when another execution or none is loaded.
     */
    [[nodiscard]] bool restoreAnswers(int executionId);
    /**
     * Rebuilds and stores the answered chains from the stored answers; false without a loaded execution
     * or when they were not stored.
     */
    [[nodiscard]] bool goBack();
    QList<ExecutionData> getStoredExecutions() const;
    /** Whether the execution is stored as ready to send now (a Send that settled it cleared the mark). */
    bool isReadyToSend(int executionId) const;
    /**
     * Marking the open notice submission ready also stores its notice key and submission id. False when
     * the mark was not stored: the queue will not send what was promised to it.
     */
    [[nodiscard]] bool updateExecutionState(int executionId, bool isReadyToSend);
    /**
     * Clears the ready mark; a mark that cannot be cleared is logged, and the queue offers the
     * execution once more, nothing is lost.
     */
    void clearReadyToSend(int executionId);
    /**
     * A queue run met the server's refusal of the execution: counted and kept with the reason; at the last run
     * its mark goes. Gives whether it was given up now.
     */
    bool recordRefusal(int executionId, const QString &reason, int status);
    /** Sent again by hand, the execution has its runs against a refusal afresh, and is held no longer. */
    void forgetRefusals(int executionId);
    /** A failure of the phone's own in the inspector's words: what failed, and what the inspector does about it. */
    static QString heldReason(const NetworkFailure &failure);
    /**
     * The sending of the execution met a failure only the inspector can mend (failure.isForInspector()): the
     * queue leaves it until the inspector writes to it or sends it again, and every page says it waits for the
     * inspector with heldReason. Gives whether it was not held so already, that is, whether it is to be told.
     */
    bool holdForInspector(int executionId, const NetworkFailure &failure);
    /** The executions held for the inspector now, with the cause each was held for (a key of NetworkFailure::Cause). */
    QHash<int, QString> heldExecutions() const;
    /** The hold of the execution ends without a write: what it waited for (its task row) came. */
    void forgetHeld(int executionId);
    /** What the page says when answers promised to the queue could not be marked for it. */
    static QString notQueuedText();
    /** Whether the execution has cached tasks and the server has accepted it for every one of them. */
    bool isAcceptedByServer(int executionId);
    bool isOnlyWifiDownload() const;
    /** False when the task row was not stored. */
    [[nodiscard]] bool saveTask(const TaskItem &task);
    /** False when the task was not stored as in progress. */
    [[nodiscard]] bool markTaskInProgress(int executionId);
    /** The part of the activity check list's guid before "@@"; empty without activity content. */
    QString currentCheckListKey() const;

    // Questions and components
    QList<ComponentItem> getCurrentChainComponents() const;
    QList<AnsweredComponentData> getQuestionComponents() const;
    /**
     * Refreshes the chain's conditions, then loads the question from the chain's stored answers; false when
     * what the conditions decided was not stored.
     */
    bool loadQuestionComponents(int executionId, int chainId, int questionId, int answeredPosition);
    /** The same loading without the conditions refresh, in the mode asked. */
    void updateQuestionComponents(int executionId, int chainId, int questionId, int answeredPosition,
                                  bool fromStoredAnswers);
    /** False as loadQuestionComponents. */
    bool reloadQuestionComponents(const ComponentIdItem &key);
    /**
     * Loads again the question the progress state has loaded, in its mode, so that what a save changed
     * shows; the key's question in the last mode only when nothing was loaded yet.
     */
    void reloadLoadedQuestion(const ComponentIdItem &key);
    /**
     * Replays the stored answers of the key's execution into the task state graph (restoreAnswers), then
     * loads again what was loaded before: the replay loads every question in turn, and a saved component
     * that is not on screen must not change the loaded question.
     */
    void rebuildTaskGraph(const ComponentIdItem &key);
    /**
     * What rebuildTaskGraph does, for a caller that has just loaded the loaded question again
     * (reloadLoadedQuestion): it is loaded once more only when the replay stored answers, and then the result
     * is true: what the loaded question shows may have changed besides what the caller patched.
     */
    bool rebuildTaskGraphAfterReload(const ComponentIdItem &key);
    bool lastLoadMode() const;
    boost::optional<ComponentItem> getComponentItem(const ComponentIdItem &key);
    boost::optional<QuestionData> getFirstQuestion(int executionId, int chainId) const;
    boost::optional<QuestionData> getFirstQuestionBySExecutionId(const QString &sExecutionId, int chainId) const;
    QList<QuestionData> getQuestions(int executionId, int chainId) const;
    /** The last stored question of the chain; none when the chain has no question. */
    boost::optional<QuestionData> lastChainQuestion(int executionId, int chainId) const;
    QList<ComponentItem> getQuestionComponentItems(int executionId, int chainId, int answeredPosition,
                                                   int questionId);
    QList<AnsweredComponentData> getAnsweredComponent(int executionId, int chainId, int answeredPosition,
                                                      int componentId) const;
    QList<AnsweredChainData> getAnsweredChains(int executionId, int answeredPosition, int chainId) const;
    /** The stored answer rows of a chain position of the loaded execution, read again from storage. */
    QList<AnsweredComponentData> chainAnsweredComponents(int chainId, int answeredPosition);
    /**
     * Refreshes the conditions of the produced chain and loads its components from its stored answers;
     * false, with nothing loaded, when the loaded execution is another one or does not hold the chain.
     * onNotStored gets the text for the page when what the conditions decided was not stored.
     */
    bool openChainComponents(int executionId, int chainId, int answeredPosition, const ErrorCallback &onNotStored);
    /**
     * Stores the answer of the loaded execution; false when it was not stored. When its chosen values
     * changed, the answers of the external lists whose filter takes its value from it are emptied, for
     * they were chosen from what the old value offered.
     */
    [[nodiscard]] bool saveGeneratedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /**
     * Stores, as saveGeneratedValue does, a value the field wrote by itself that holds nothing of its own (an empty
     * number where the task gives no prefix to make one from): a write derived from what the task gives, not the
     * inspector's. Nothing waits for it, and where the server holds a newer copy of the execution it is none of the
     * phone's changes: the server's value of the field goes over it.
     */
    [[nodiscard]] bool saveDerivedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /**
     * Stores, as saveGeneratedValue does, a value the field made by itself for a field that held none (a number made
     * at its creation), not the inspector's. Where the server holds a newer copy of the execution it is none of the
     * phone's changes: the server's value of the field goes over it, and nothing waits for it. Otherwise the server
     * holds none for the field, and the value waits as unsent work until the Send or the queue sends it
     * (UnsentExecutions::writeMade).
     */
    [[nodiscard]] bool saveMadeValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /**
     * Stores the answer and the answered chains rebuilt after it as one write: both are kept, or neither,
     * so that a page told the answer was not saved holds what storage holds.
     */
    [[nodiscard]] bool saveAnswerAndRebuild(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /** Whether storage still holds the answer's row: the execution's rows may be deleted under an open page. */
    bool isAnswerStored(const ComponentIdItem &key) const;
    /**
     * After answers were stored by another road than a save here (the conference's other side), with the
     * rows the keys had before (a key without one had no row): what saveGeneratedValue empties after a
     * change is emptied for each changed one. The keys of the answers emptied.
     */
    QList<ComponentIdItem> answersStoredElsewhere(const QList<ComponentIdItem> &keys,
                                                  const QList<AnsweredComponentData> &before);
    /**
     * What answersStoredElsewhere does, and with no components list to follow them: the loaded execution's
     * answered chains are built again and its task graph replayed, as after a save here.
     */
    void followAnswersStoredElsewhere(const QList<ComponentIdItem> &keys, const QList<AnsweredComponentData> &before);
    /**
     * The work under way on a component (a recording) ended where no page shows it: its mark in the loaded
     * execution's graph, kept "in progress" while the work ran, follows its stored answer again.
     */
    void endWorkUnderWay(const ComponentIdItem &key);
    /** The colours the settings give the values over the stored answers; false when no condition held. */
    bool collectAnswers(const QList<ServerConditionalSettingData> &settings, const QList<QVariant> &values,
                        QMap<int, QString> &colors);
    /** Makes the chain position the current one of the progress state (and the execution, when given). */
    void updateAnswerState(int chainId, int answeredPosition, boost::optional<int> executionId = boost::none);
    void updateAnsweredChainColor(int chainId, int answeredPosition, int executionId, const QString &color);

    // Chain managers
    /**
     * Adds a produced chain of the template chain to the chain manager and registers it in the task state
     * graph, and gives the manager's chains; none, with nothing stored, when the storage refused it. A chain
     * manager not stored in the question registers nothing.
     */
    [[nodiscard]] boost::optional<QList<ProducedChainItem>> addChainManagerChain(const QuestionPath &path,
                                                                                 const ComponentIdItem &key,
                                                                                 int chainId);
    QList<ProducedChainItem> getProducedChains(const ComponentIdItem &key);
    /**
     * The manager's chains left; none, with everything as it was, when the storage refused the removal. The
     * chain goes whole: its answers, sign requests and file rows, and the files of the device's own media no
     * other answer holds.
     */
    [[nodiscard]] boost::optional<QList<ProducedChainItem>> removeProducedChain(const ComponentIdItem &key,
                                                                                const ProducedChainItem &chain);

    // Steps between chains since the last reset
    void incrementNavigationCounter() { ++m_chainNavigationCount; }
    int navigationCounter() const { return m_chainNavigationCount; }
    void resetNavigationCounter() { m_chainNavigationCount = 0; }

    // Tracks
    bool hasActiveTrack(const ComponentIdItem &key) const;
    bool isTrackRecording(int executionId) const;
    /** The local files that the stored answers hold; none when they cannot be read. */
    boost::optional<QStringList> heldAttachmentFiles() const;
    /** How long a fetch of a lost answer file may go without a byte moving before the send fails. */
    void setFileFetchStallTimeoutMs(int milliseconds);
    /** Whether a route of any execution is recording. */
    bool isAnyTrackRecording() const;
    /** The tracks marked recording, of every execution; a run that ended leaves them marked for the next. */
    QList<ComponentIdItem> recordingTracks() const;
    /** A new track of the key, without the points of the one before; false, with nothing started, when they stay. */
    [[nodiscard]] bool startTrack(const ComponentIdItem &key);
    void resumeTrack(const ComponentIdItem &key, IGeoTrackModel *trackModel);
    /** Stops the key's track; false when its closed answer was not stored (the points stay stored). */
    [[nodiscard]] bool stopTrack(const ComponentIdItem &key);
    /** For a track model that goes away: the key's recording state stays, only its subscription ends. */
    void unsubscribeTrack(const ComponentIdItem &key, const IGeoTrackModel *trackModel);
    void stopRecordingAllTracks();
    /**
     * A route marked recording by a release that did not name it (the one before kept it in memory only):
     * the mark is cleared; true when there was one, for the inspector to be told it stopped.
     */
    bool endUnnamedRecording();
    void onCoordinateChanged(const std::pair<double, double> &position, double accuracy);
    QList<TrackPoint> getAnsweredTrackPoints(const ComponentIdItem &key) const;
    /** The stored points and those kept in memory; false, with both kept, when the stored ones stay. */
    [[nodiscard]] bool deleteAnsweredTrackPoints(const ComponentIdItem &key);
    /** The stored route of the key's task. */
    QList<TrackPoint> getTrackPoints(const ComponentIdItem &key) const;
    /**
     * A recorded fix, stored after the fixes of the key that memory keeps, each with its own time. False
     * when the storage refuses: the fix is kept in memory with them, in the order taken, for the next try.
     */
    [[nodiscard]] bool saveAnsweredTrackPoint(const ComponentIdItem &key, const TrackPoint &point);
    /** Stores the fixes memory keeps for the key; false when they are still kept. */
    [[nodiscard]] bool storeKeptTrackPoints(const ComponentIdItem &key);
    /** The fixes of the key the storage refused, oldest first. */
    QList<TrackPoint> keptTrackPoints(const ComponentIdItem &key) const;
    /**
     * The emptied track answer stored, and the key's stored and kept points gone, in one unit: what is
     * sent afterwards has no point of the cleared track. False, with everything as it was, when refused.
     */
    [[nodiscard]] bool clearTrackAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &emptyAnswer);

    // Quick input and activities
    /** False when the text was not kept for quick input. */
    [[nodiscard]] bool saveQuickInputData(const QString &appealId, const ComponentIdItem &key, const QString &text);
    QList<QuickInputItem> getQuickInputData(const QString &appealId, const ComponentIdItem &key) const;
    void deleteQuickInputData(const QString &appealId);
    QMap<QString, ServerEventTaskData> getActivityTask(const QString &id) const;
    QList<QStringList> getQuickInputCodes() const;

    // Collection queries of external lists
    using CollectionSuccess = std::function<void(const QList<VaskDimensionData> &, const PagingResponse &)>;
    /**
     * One page of the collection's values for the asking component; filters that take their value from
     * another component read that component's stored answer in the asking component's execution: at the
     * asking component's answered position, else where the chain manager that produced the asking chain
     * (or one further up) stands, else its only answer or the main chain's (position 0).
     */
    void getCollectionValues(const ServerCollectionData &collection, const QString &search, int page,
                             const ComponentIdItem &asking, const CollectionSuccess &onSuccess,
                             const ErrorCallback &onError);
    /** The collection values whose "_id" equals the id; filters read as getCollectionValues reads them. */
    void findCollectionValue(const ServerCollectionData &collection, const QVariant &id, const ComponentIdItem &asking,
                             const CollectionSuccess &onSuccess, const ErrorCallback &onError);

    // The conference's side of the loaded execution
    /** Publishes the loaded execution's state and chain counters to the conference of an inspector. */
    void changedExecutionState();
    void changedExecutionStateWithId(const QString &sExecutionId);
    /**
     * Sends the saved required single choice of the current question with its values, once entry is
     * granted; it carries the answer of the nearest required text before it as its title. Before that, the
     * conference's state takes it.
     */
    void notifyVksAnswerChanged(const ComponentIdItem &key, const QVariantList &values);
    /**
     * Every cached task of the execution moves to the executed list, unless it holds work the server has not
     * taken: then nothing moves and the result is false.
     */
    bool markTasksExecuted(int executionId);
    bool getOrganizationName(QString &name) const;
    bool getCurrentTaskCoordinates(double &latitude, double &longitude) const;
    bool getTaskCoordinates(int executionId, double &latitude, double &longitude) const;
    bool currentExecutionId(int &executionId) const;
    bool currentVaskReserveData(VaskReserveData &content) const;
    /** The stored user's account is a control person's; false without a stored user. */
    bool isControlPerson() const;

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
    /** Runs the callback once the upload batch running now has ended (soon when none runs). */
    void whenUploadsEnd(const std::function<void()> &callback);

    // Attachment files and rows of one answer.
    /** Where a file of the row fetched again from its address lives: with the execution's media. */
    QString fetchedFilePath(const AttachmentItem &attachment) const;
    QString newPhotoFilePath(const ComponentIdItem &key) const;
    QString newDocumentFilePath(const ComponentIdItem &key, const QString &extension) const;
    [[nodiscard]] AttachmentItem addPhotoAttachment(const ComponentIdItem &key, const QString &filePath,
                                      const QList<double> &coordinates, const QDateTime &creationTime);
    /**
     * A new document or recording stored and added to the answer in one write, as a photo is; the answer's
     * attachments, empty when not stored. A document's last attachment carries the size given.
     */
    [[nodiscard]] QList<AttachmentItem> addDocumentToAnswer(const ComponentIdItem &key, const QString &filePath,
                                              const QString &serverUrl, qint64 size = 0);
    [[nodiscard]] QList<AttachmentItem> addAudioToAnswer(const ComponentIdItem &key, const QString &filePath);
    /** The same, with the answer's length limits (milliseconds) stored in the same write. */
    [[nodiscard]] QList<AttachmentItem> addAudioToAnswer(const ComponentIdItem &key, const QString &filePath,
                                                         qint64 shortestMs, qint64 longestMs);
    /** A new photo stored and added to the answer in one write; the answer's attachments, empty when not stored. */
    [[nodiscard]] QList<AttachmentItem> addPhotoToAnswer(const ComponentIdItem &key, const QString &filePath,
                                           const QList<double> &coordinates, const QDateTime &creationTime,
                                           int distance);
    /** The answer's attachments after the attachment was added to it. */
    [[nodiscard]] QList<AttachmentItem> addAttachment(const ComponentIdItem &key, const AttachmentItem &attachment);
    [[nodiscard]] AttachmentItem addServerAttachment(const ComponentIdItem &key, int serverId, const QString &serverUrl,
                                       const ComponentType &type, const QString &filePath,
                                       const QList<double> &coordinates, const QDateTime &creationTime,
                                       int localId);
    QList<AttachmentItem> getComponentAttachments(const ComponentIdItem &key, const QList<int> &ids) const;
    QList<AttachmentItem> getExecutionAttachments(const ComponentIdItem &key) const;
    /** The attachments left; none, with nothing changed, when the answer could not be stored. */
    [[nodiscard]] boost::optional<QList<AttachmentItem>> removeAttachment(const ComponentIdItem &key,
                                                            const AttachmentItem &attachment);
    DevicePosition currentPosition() const;
    void removeExecutionMediaFolder(int executionId);
    /** Deletes a removed attachment's file once no row names it (FilePathsRepository::removeUnnamedFile). */
    bool removeUnnamedFile(const QString &filePath);

    /**
     * Seals a photo against later edits: the tag gets the Base64 of the file's MD5 (without the tag),
     * the local time and the device id. False, with the reason logged, when the photo is not sealed
     * (no EXIF block to hold the tag, no EXIF module on this device, or no room on the disk to write the photo
     * again, which why tells apart as NoRoom). The photo is then whole, as it was or without an earlier seal.
     */
    [[nodiscard]] bool stampPhotoAttachment(const QString &filePath, const QByteArray &ifdName, const QByteArray &tagName,
                                            KeptFile::Outcome *why = nullptr);
    /** Scales a photo wider than 1500 pixels down and saves it over itself; false when nothing was saved. */
    [[nodiscard]] bool compressPhoto(const QString &filePath);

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
    /** onSuccess only when the server confirmed the backup; any other reply goes to onError. */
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
    /**
     * Whether the execution may be sent: no field of it keeps a value that no road could store (what would go is the
     * answer it replaced). False, after onError naming the fields, when one does.
     */
    [[nodiscard]] bool holdsNoKeptValue(int executionId, const ErrorCallback &onError);
    /** Stores the kept track fixes of the execution; false, after onError, when some are still kept. */
    [[nodiscard]] bool storeKeptTrackPointsOf(int executionId, const ErrorCallback &onError);

    LocalStorage *m_storage;
    SettingsStore *m_settings;
    TaskProgress *m_taskProgress;
    ComponentAttachmentRepository *m_attachments;
    TaskRepository *m_tasks;
    VKSInteractor *m_vksInteractor;
    std::unique_ptr<SendingRun> m_run;
    std::unique_ptr<LateAcceptances> m_late;
    std::unique_ptr<AnswersReplay> m_replay;
    std::unique_ptr<QueuedSendCheck> m_queuedSendCheck;
    std::unique_ptr<AnswersSender> m_sender;
    std::unique_ptr<AttachmentUploads> m_uploads;
    std::unique_ptr<AnswerFilesRecovery> m_recovery;
    std::unique_ptr<CollectionQueries> m_collections;
    std::unique_ptr<ConferenceExecutionPublisher> m_conference;
    std::unique_ptr<AnswerWrites> m_writes;
    std::unique_ptr<TrackRecordings> m_tracks;
    std::unique_ptr<CameraShots> m_cameraShots;
    std::unique_ptr<AttachmentFiles> m_files;
    std::unique_ptr<ExecutionServerRequests> m_requests;
    std::unique_ptr<ReadyToSendMarks> m_marks;
    std::unique_ptr<ServerCopyReload> m_serverCopies;
    int m_chainNavigationCount = 0;
};
