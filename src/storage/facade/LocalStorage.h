#pragma once

#include "api/activities/ServerControlCheckListsObject.h"
#include "api/activities/ServerEventTaskData.h"
#include "api/activities/ServerSubserviceProcessData.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "engine/answers/Answer.h"
#include "engine/answers/ComponentItem.h"
#include "model/account/ScreenData.h"
#include "model/content/ReserveData.h"
#include "model/content/VaskEventTasksData.h"
#include "model/content/answers/AnsweredExecutionData.h"
#include "model/content/answers/AnsweredGeoPointItem.h"
#include "model/content/answers/TrackPoint.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/produced/ProducedChainItem.h"
#include "model/structure/StateData.h"
#include "model/tasks/TaskItem.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/dao/TaskDao.h"
#include "storage/facade/AnswerFactory.h"
#include "storage/facade/AnswerWriter.h"
#include "storage/facade/CachedTasks.h"
#include "storage/facade/ComponentItemFactory.h"
#include "storage/facade/ExecutionContentStore.h"
#include "storage/facade/FileAttachmentStore.h"

#include <boost/optional.hpp>

#include <QStringList>

#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QSharedPointer>
#include <QString>

class DatabaseManager;
class StateDataRepository;

/**
 * The one road of the engine and the interactors to an execution's stored content and answers. It
 * keeps no state: every call reaches the data-access objects through the database manager anew.
 * Every write gives whether it was stored, and a caller may not drop that.
 */
class LocalStorage
{
    Q_DISABLE_COPY(LocalStorage)

public:
    LocalStorage(DatabaseManager *database, StateDataRepository *stateDataRepository);

    // Whole content of an execution
    /**
     * Writes every table of the content in one transaction: all of it, or (false, with a warning)
     * nothing. Writes nothing, with a warning, when the content has no execution header. What the server
     * gives replaces the phone's answers where the execution holds nothing unsent (ServerCopy), or whatever it
     * holds with replaceUnsent, whose caller writes again what it keeps of the phone's.
     */
    [[nodiscard]] bool saveReserveData(const ReserveData &reserve, ServerCopy *copy = nullptr,
                                       bool replaceUnsent = false,
                                       const boost::optional<qint64> &listedWhenAsked = boost::none);
    ReserveData loadReserveData(int executionId);
    /**
     * Stamps the time also when the flag is cleared; a mark already set keeps its time. Nothing without a
     * header row.
     */
    [[nodiscard]] bool setExecutionReadyToSend(int executionId, bool ready);
    /**
     * What ExecutionHeaderTable::executionRevision promises; on a schema left behind without its revision
     * table, a revision of every answer written in the run instead.
     */
    boost::optional<qint64> executionRevision(int executionId) const;
    /** What DatabaseManager::catchUpSchema promises. */
    bool catchUpSchema();
    /** What ExecutionStructureTables::stageNameOfExecution promises. */
    QString stageNameOfExecution(int executionId) const;
    /** Where the notice submission of the execution goes when the queue sends it; false when not stored. */
    [[nodiscard]] bool saveQueuedNotice(int executionId, const QString &noticeKey, const QString &submissionId);
    /** The notice key and submission id stored for the execution. */
    boost::optional<QPair<QString, QString>> queuedNotice(int executionId) const;
    AnsweredExecutionData getExecutionAnswers(int executionId) const;
    AnsweredExecutionData getVaskExecutionAnswers(int executionId, const QString &sExecutionId) const;

    QList<StateData> getStateData(int questionId, int stageId, const QList<int> &values) const;

    // Activity executions
    /**
     * The local id of an activity execution: its stored header's, else its cached task's, else the
     * next free number. Allocates nothing.
     */
    int localExecutionId(const QString &sExecutionId, int standardEntityId) const;
    /** Each record's content, then (after pending events ran) each one's states. */
    [[nodiscard]] bool saveVaskReserveDataList(const QList<VaskReserveData> &reserves);
    /** The four lists' content in the order documents, entities, XSD tabs, check lists, then their states. */
    [[nodiscard]] bool saveVaskEventTasksContent(const VaskEventTasksData &event);
    [[nodiscard]] bool saveVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                const VaskEventTasksData &event);
    /** What ActivityExecutionTables::loadVaskReserveDataIds gives. */
    void loadVaskReserveDataIds(const QString &eventId, VaskEventTasksData &event,
                                QList<int> *earlier = nullptr) const;
    /** What ActivityExecutionTables::activityStepExecutionIds gives. */
    boost::optional<QList<int>> activityStepExecutionIds(const QString &appealId, const QStringList &eventIds) const;
    /** The stored content of an activity execution, completed with the fields of its cached task. */
    VaskReserveData getVaskReserveData(int executionId, const QString &sExecutionId, int standardEntityId) const;
    /** The active task's autocomplete flag, then one task row per execution reply of the four lists. */
    [[nodiscard]] bool saveEventTaskRows(const ServerVaskEventTasksData &event);
    /** One task row per check list of every activity. */
    [[nodiscard]] bool saveActivityTaskRows(const QList<ServerControlCheckListsObject> &activities);

    // Cached tasks
    /** An empty item when the task is not cached. */
    TaskItem getTaskItem(int executionId) const;
    boost::optional<TaskItem> findTaskItem(int executionId) const;
    /** False when the task row was not stored. */
    [[nodiscard]] bool saveTask(const TaskItem &task);
    [[nodiscard]] bool saveTaskAs(TaskItem task, const QString &type);
    /** False, outputs untouched, when the task is not cached or lacks a coordinate above 0. */
    bool getTaskCoordinates(int executionId, double &latitude, double &longitude) const;
    /** The task's organisation, else the first subject of its activity; false (name untouched) when none. */
    bool getOrganizationName(int executionId, QString &name) const;
    QList<TaskItem> getTasksOfType(const QString &type) const;
    /** The route of the task of key's execution, as points of that execution. */
    QList<TrackPoint> getTaskTrackPoints(const ComponentIdItem &key) const;

    // Activity cache and screens
    /** Appeal id to the activity task stored under it. */
    QMap<QString, ServerEventTaskData> getActivityTask(const QString &taskId) const;
    /** Activity type to the appeal's process. */
    QMap<int, ServerSubserviceProcessData> getActiveTasksByAppeal(const QString &appealId) const;
    /** In screen id order. */
    [[nodiscard]] bool saveScreens(const QList<ScreenData> &screens);
    QList<ScreenData> getScreens() const;

    // Header and structure
    QList<ExecutionData> getExecutions(int executionId) const;
    QList<ExecutionData> getExecutionsReadyToSend() const;
    QList<QuestionData> getQuestions(int executionId, int chainId) const;
    QList<QuestionData> getQuestionsBySId(const QString &sExecutionId, int chainId) const;
    QMap<int, ComponentPermission> getComponentPermissions(int executionId, int chainId, int questionId,
                                                           const QList<int> &componentIds) const;
    QMap<int, ComponentPermission> getComponentPermissionsBySId(const QString &sExecutionId, int chainId,
                                                                int questionId, const QList<int> &componentIds) const;
    bool getNotificationLabelPosition(int &position, int executionId, int chainId, int componentId) const;
    QList<NotificationLabelData> getNotificationLabels(int executionId, int chainId, int position) const;

    // Parameters and entities
    QList<ComponentParamsData> getComponentParams(int executionId, int componentId) const;
    QList<ComponentParamsData> getComponentParamsForComponents(int executionId, const QList<int> &componentIds) const;
    QList<ComponentParamsData> getExecutionComponentParams(int executionId) const;
    QMap<int, EntityData> getEntitiesForComponents(int executionId, const QList<int> &componentIds) const;
    QMap<int, VaskEntityData> getEntitiesBySIdForComponents(const QString &sExecutionId,
                                                            const QList<int> &componentIds) const;
    QMultiMap<int, VaskEntityValueData> getEntityValuesForComponents(int executionId,
                                                                     const QList<int> &componentIds) const;
    QMultiMap<int, VaskEntityValueData> getEntityValuesBySIdForComponents(const QString &sExecutionId,
                                                                          const QList<int> &componentIds) const;
    [[nodiscard]] bool saveAttachmentEntities(const QList<AttachmentEntityData> &attachments);
    /** The pictures of the execution's photo choices, one row per picture of a value. */
    QList<AttachmentEntityData> getAttachmentEntities(int executionId) const;

    // Selections
    QList<SelectedChainData> getSelectedChains(int executionId) const;
    [[nodiscard]] bool saveSelectedChains(const QList<SelectedChainData> &chains);

    // Answered chains, questions and components
    QList<AnsweredComponentData> getAnsweredComponent(int executionId, int chainId, int answeredPosition,
                                                      int componentId) const;
    /** Ordered by position. */
    QList<AnsweredComponentData> getQuestionAnsweredComponents(int executionId, int chainId, int answeredPosition,
                                                               int questionId) const;
    QList<AnsweredComponentData> getChainAnsweredComponents(int executionId, int chainId, int answeredPosition) const;
    QList<AnsweredComponentData> getChainAnsweredComponentsBySId(const QString &sExecutionId, int chainId,
                                                                 int answeredPosition) const;
    boost::optional<AnsweredComponentData> getAnsweredComponentByUuid(const QString &uuid) const;
    /** Every stored answer row of the component in the execution, whatever its chain and position. */
    QList<AnsweredComponentData> getComponentAnswers(int executionId, int componentId) const;
    bool getStringAnswer(QString &answer, int executionId, int chainId, int answeredPosition, int questionId,
                         int componentId) const;
    /** The rows are stored whole or not at all; false when none was stored. */
    [[nodiscard]] bool saveAnsweredComponents(const QList<AnsweredComponentData> &components);
    /** False, with none of the answers kept, when one could not be written. */
    [[nodiscard]] bool updateListAnswers(const QVector<SelectedComponentAnswerData> &answers);
    [[nodiscard]] bool updateListAnswersBySId(const QVector<SelectedComponentAnswerData> &answers, const QString &sExecutionId);
    [[nodiscard]] bool updateListAnswerByUuid(qint64 value, qint64 endTime, const QByteArray &uuid);
    /** False, with the rows kept, when they could not be deleted. */
    [[nodiscard]] bool deleteAnsweredComponents(int executionId, const QString &sExecutionId, int chainId, int answeredPosition);
    /** Ordered by answered position. */
    QList<AnsweredChainData> getAnsweredChains(int executionId, int chainId, const QList<int> &answeredPositions) const;
    QList<AnsweredQuestionData> getAnsweredQuestions(int executionId) const;
    QList<AnsweredQuestionData> getAnsweredQuestionsAtPositions(int executionId, int chainId,
                                                                const QList<int> &answeredPositions) const;
    [[nodiscard]] bool updateAnsweredChainColor(int chainId, int answeredPosition, int executionId, const QString &color);
    /**
     * Stored answers survive: only rows not yet stored are added. Chains, questions and components are
     * one write, kept whole or not at all; false when nothing was kept.
     */
    [[nodiscard]] bool saveAnsweredChain(const QList<AnsweredChainData> &chains, const QList<AnsweredQuestionData> &questions,
                           const QList<AnsweredComponentData> &components);
    /** The same one write, replacing the stored rows of the same keys. */
    [[nodiscard]] bool replaceAnsweredChain(const QList<AnsweredChainData> &chains, const QList<AnsweredQuestionData> &questions,
                              const QList<AnsweredComponentData> &components);

    // Typed answers and component items
    /** Warns and writes nothing when the key has no stored row; false when nothing was written. */
    [[nodiscard]] bool saveAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /** The typed answer of a stored row; throws std::invalid_argument "Unknown answer type" outside kinds 1 to 26. */
    QSharedPointer<Answer> createAnswer(const AnsweredComponentData &row, const ValidationItem &validation);
    /** One item per row, in order; a row whose answer cannot be built gives an item without answer. */
    QList<ComponentItem> toComponentItems(const QList<AnsweredComponentData> &rows);
    boost::optional<ComponentItem> getComponentItem(int executionId, int chainId, int answeredPosition,
                                                    int componentId);
    QList<ComponentItem> getQuestionComponentItems(int executionId, int chainId, int answeredPosition,
                                                   int questionId);
    /** rows is replaced by the rows the items were made from. */
    QList<ComponentItem> getQuestionComponentItemsAndRows(int executionId, int chainId, int answeredPosition,
                                                          int questionId, QList<AnsweredComponentData> &rows);
    /**
     * The answered position of the new chain instance, stored with the manager's answer in one write;
     * -1 when the key holds no chain manager or nothing was stored.
     */
    [[nodiscard]] int addProducedChain(const ComponentIdItem &key, int chainId);
    /** See AnswerWriter::removeExecutionAnswers. */
    [[nodiscard]] bool removeExecutionAnswers(int executionId);
    /** See AnswerWriter::removeProducedChain. */
    [[nodiscard]] bool removeProducedChain(const ComponentIdItem &key, const ProducedChainItem &chain,
                                           QStringList *releasedFiles = nullptr);
    /** See AnswerWriter::serverFilesNamed. */
    QList<int> serverFilesNamed(int executionId) const;
    /** See AnswerWriter::removeUnnamedFileRows. */
    [[nodiscard]] bool removeUnnamedFileRows(int executionId, const QList<int> &ids, QStringList *releasedFiles);
    QList<EntityValueData> getEntityValues(int executionId, int componentId) const;
    QList<EntityValueData> getEntityValuesBySId(const QString &sExecutionId, int componentId) const;

    // Track and polygon points
    /** Points of fewer than three numbers are skipped; false when the writer failed. */
    [[nodiscard]] bool saveAnsweredTrackPoints(const ComponentIdItem &key, const QList<QList<double>> &coordinates, float speed);
    /** Recorded fixes of the key, each with its own time, in the given order; all or none. */
    [[nodiscard]] bool saveRecordedTrackPoints(const ComponentIdItem &key, const QList<TrackPoint> &points);
    QList<TrackPoint> getAnsweredTrackPoints(const ComponentIdItem &key) const;
    [[nodiscard]] bool deleteAnsweredTrackPoints(const ComponentIdItem &key);
    /** In the order they were saved. */
    QList<AnsweredGeoPointItem> getAnsweredGeoPoints(const ComponentIdItem &key) const;

    // File attachments
    /** Inserts or replaces the attachment's row; false when it was not written. */
    [[nodiscard]] bool saveFileAttachment(const AttachmentItem &attachment);
    /** Gives the attachment an id never given before, saves it and returns that id; -1 when it was not saved. */
    [[nodiscard]] int addFileAttachment(AttachmentItem attachment);
    /** What FileAttachmentStore::recordUploadedFile promises. */
    [[nodiscard]] bool recordUploadedFile(const AttachmentItem &uploaded);
    /** What FileAttachmentStore::moveFile promises. */
    [[nodiscard]] bool moveFile(const AttachmentItem &attachment, const QString &newFileUrl);
    [[nodiscard]] bool deleteFileAttachment(const AttachmentItem &attachment);
    int getLastFileAttachmentId() const;
    QList<AttachmentItem> getFileAttachments(int executionId) const;
    /** The local files that rows of the answers point to, as stored; none when they cannot be read. */
    boost::optional<QStringList> heldAttachmentFiles() const;
    QList<AttachmentItem> getFileAttachmentsBySId(const QString &sExecutionId) const;
    QList<AttachmentItem> getFileAttachmentsByIds(int executionId, const QList<int> &ids) const;

    // Document signers, sign requests and quick inputs
    QList<DocumentSignerDbItem> getDocumentSigners(int executionId, const QString &sExecutionId) const;
    QList<DocumentSignerDbItem> getDocumentSignersByAppeal(const QString &appealId) const;
    /** Makes sure the activity table the signer may refer to exists first. */
    [[nodiscard]] bool addDocumentSigner(const DocumentSignerDbItem &signer);
    [[nodiscard]] bool deleteDocumentSigner(const DocumentSignerDbItem &signer);
    [[nodiscard]] bool updateDocumentSigner(const DocumentSignerDbItem &signer);
    /** Newest first. */
    QList<SignRequestDbItem> getSignRequests(const ComponentIdItem &key) const;
    /** Newest first. */
    QList<SignRequestDbItem> getSignRequestsByJournal(const QString &appealId, int journalId) const;
    /** Makes sure the media file and answered component tables the request refers to exist first. */
    [[nodiscard]] bool addSignRequest(const SignRequestDbItem &request);
    /**
     * The request, without its documents, into the data set aside under the account's key: the server took it
     * after that account's data went aside. True, with nothing written, when nothing of the account is set aside.
     */
    [[nodiscard]] bool addSignRequestAside(const QString &accountKey, const SignRequestDbItem &request);
    [[nodiscard]] bool updateSignRequestStatus(int id, const QString &status);
    /** See ExecutionDao::confirmSignRequestDocuments. */
    [[nodiscard]] bool confirmSignRequestDocuments(int id, const QList<int> &confirmed);
    /**
     * The server ids of the documents the stored answer of a document or paper-template component holds, in
     * answer order: a file's server id (0 while it is not on the server), a rendered document's id.
     */
    QList<int> heldDocumentIds(const ComponentIdItem &key) const;
    /**
     * The ids of the server's rendered documents the stored answer names, in answer order, for a kind whose answer
     * names them (ComponentType::namesDocuments); empty for any other kind.
     */
    QList<int> namedDocumentIds(const ComponentIdItem &key) const;
    /** The ids of the rendered documents the row's text answer names, in its order. */
    static QList<int> documentIdsIn(const AnsweredComponentData &row);
    /** The request that stands for what the stored answer holds now (signRequestForDocuments). */
    SignRequestItem componentSignRequest(const ComponentIdItem &key) const;
    [[nodiscard]] bool saveQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text);
    QList<QuickInputItem> getQuickInputs(const QString &appealId, const ComponentIdItem &key) const;
    [[nodiscard]] bool deleteQuickInputs(const QString &appealId);

private:
    ExecutionDao *executionDao() const;
    TaskDao *taskDao() const;

    DatabaseManager *m_database;
    StateDataRepository *m_stateDataRepository;
    // The groups of work the storage hands its calls to. The answers and the component items build
    // each other (a chain manager's answer holds items of its produced chains): they point at each
    // other, so the storage is never copied.
    ExecutionContentStore m_content;
    CachedTasks m_tasks;
    AnswerFactory m_answers;
    ComponentItemFactory m_items;
    AnswerWriter m_writer;
    FileAttachmentStore m_files;
};
