#pragma once

#include "model/content/ComponentParamsData.h"
#include "model/content/ExecutionData.h"
#include "model/content/PrefilledComponentData.h"
#include "model/content/ReadOnlyAnswerData.h"
#include "model/content/ReserveData.h"
#include "model/content/SelectedChainData.h"
#include "model/content/SelectedComponentData.h"
#include "model/content/SelectedQuestionData.h"
#include "model/content/StageData.h"
#include "model/content/UpdatedFieldsData.h"
#include "model/content/VaskEventTasksData.h"
#include "model/content/VaskReserveData.h"
#include "model/content/VaskComponentParamsData.h"
#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredGeoPointData.h"
#include "model/content/answers/AnsweredQuestionData.h"
#include "model/content/answers/AnsweredTrackPointData.h"
#include "model/content/answers/QuickInputItem.h"
#include "model/content/answers/SelectedComponentAnswerData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/attachments/FileAttachmentData.h"
#include "model/content/entities/AttachmentEntityData.h"
#include "model/content/entities/EntityData.h"
#include "model/content/entities/EntityValueData.h"
#include "model/content/entities/VaskEntityData.h"
#include "model/content/entities/VaskEntityValueData.h"
#include "model/kinds/ComponentPermission.h"
#include "model/params/ServerVariableData.h"
#include "model/structure/ChainData.h"
#include "model/structure/ChainToChainData.h"
#include "model/structure/ComponentConditionData.h"
#include "model/structure/ComponentData.h"
#include "model/structure/GroupByData.h"
#include "model/structure/LabelData.h"
#include "model/structure/NotificationLabelData.h"
#include "model/structure/QuestionData.h"
#include "model/tasks/documents/DocumentSignerDbItem.h"
#include "model/tasks/documents/SignRequestDbItem.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The tables of an execution's content and answers on the default connection. Writers take a list
 * and stop at the first failed row (the rows before it stay); readers give what the rows hold, an
 * empty result after a failed query. Failures are logged, never reported.
 */
class ExecutionDao
{
public:
    // Header and structure
    bool saveExecution(const ExecutionData &execution, bool replace);
    void updateExecutionReadyToSend(const ExecutionData &execution);
    bool saveStages(const QList<StageData> &stages, bool replace);
    bool saveChains(const QList<ChainData> &chains, bool replace);
    bool saveChainToChains(const QList<ChainToChainData> &links, bool replace);
    bool saveQuestions(const QList<QuestionData> &questions, bool replace);
    bool saveComponents(const QList<ComponentData> &components, bool replace);
    bool saveComponentConditions(const QList<ComponentConditionData> &conditions, bool replace);

    QList<ExecutionData> getExecutionsById(int executionId) const;
    QList<ExecutionData> getExecutionsBySIdAndStandardEntity(const QString &sExecutionId, int standardEntityId) const;
    QList<ExecutionData> getExecutionsReadyToSend() const;

    QList<ChainData> getChainsByIdAndStage(int chainId, int stageId) const;
    QList<ChainData> getChainsByStage(int stageId) const;
    QList<ChainData> getChainsByExecution(int executionId) const;
    QList<ChainData> getChainsByExecutionAndId(int executionId, int chainId) const;
    QList<ChainData> getChainsAtPositions(int executionId, int chainId, const QList<int> &positions) const;
    QList<ChainData> getChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<ChainToChainData> getChainToChainsByCurrentChain(int chainId) const;
    QList<ChainToChainData> getChainToChainsByExecution(int executionId) const;
    QList<ChainToChainData> getChainToChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<QuestionData> getQuestionsByExecution(int executionId) const;
    QList<QuestionData> getQuestionsByChain(int executionId, int chainId) const;
    QList<QuestionData> getQuestionsBySIdAndChain(const QString &sExecutionId, int chainId) const;
    QList<QuestionData> getQuestionsByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<ComponentData> getComponentsByChain(int chainId) const;
    QList<ComponentData> getComponentsByExecution(int executionId) const;
    QList<ComponentData> getComponentsByExecutionAndChain(int executionId, int chainId) const;
    QList<ComponentData> getComponentsByExecutionChainAndId(int executionId, int chainId, int componentId) const;
    QList<ComponentData> getComponentsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    /** True with the stored position (NULL reads 0) when the component is stored; else output is untouched. */
    bool getNotificationLabelPosition(int executionId, int chainId, int componentId, int &position) const;
    QMap<int, ComponentPermission> getComponentPermissions(int executionId, int chainId, int questionId,
                                                           const QList<int> &componentIds) const;
    QMap<int, ComponentPermission> getComponentPermissionsBySId(const QString &sExecutionId, int chainId,
                                                                int questionId, const QList<int> &componentIds) const;

    QList<ComponentConditionData> getComponentConditionsByExecution(int executionId) const;
    QList<ComponentConditionData> getComponentConditionsByExecutionAndSId(int executionId,
                                                                          const QString &sExecutionId) const;

    // Component parameters, entities, entity values and their attachments
    bool saveComponentParams(const QList<VaskComponentParamsData> &params, bool replace);
    bool saveComponentParams(const QList<ComponentParamsData> &params, bool replace);
    bool saveEntities(const QList<VaskEntityData> &entities, bool replace);
    bool saveEntities(const ReserveData &reserve, bool replace);
    bool saveEntityValues(const QList<VaskEntityValueData> &values, bool replace);
    bool saveEntityValues(const QList<EntityValueData> &values, bool replace);
    bool saveAttachmentEntities(const QList<AttachmentEntityData> &attachments, bool replace);

    QList<ComponentParamsData> getComponentParamsByExecution(int executionId) const;
    QList<ComponentParamsData> getComponentParamsByExecutionAndComponent(int executionId, int componentId) const;
    QList<ComponentParamsData> getComponentParamsForComponents(int executionId, const QList<int> &componentIds) const;
    QList<VaskComponentParamsData> getComponentParamsByExecutionAndSId(int executionId,
                                                                       const QString &sExecutionId) const;

    QList<EntityData> getEntitiesByExecution(int executionId) const;
    QMap<int, EntityData> getEntitiesForComponents(int executionId, const QList<int> &componentIds) const;
    QMap<int, VaskEntityData> getEntitiesBySIdForComponents(const QString &sExecutionId,
                                                            const QList<int> &componentIds) const;
    QList<VaskEntityData> getEntitiesByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<EntityValueData> getEntityValuesByExecution(int executionId) const;
    QMultiMap<int, VaskEntityValueData> getEntityValuesForComponents(int executionId,
                                                                     const QList<int> &componentIds) const;
    QMultiMap<int, VaskEntityValueData> getEntityValuesBySIdForComponents(const QString &sExecutionId,
                                                                          const QList<int> &componentIds) const;
    QList<VaskEntityValueData> getEntityValuesByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<AttachmentEntityData> getAttachmentEntitiesByExecution(int executionId) const;
    QList<AttachmentEntityData> getAttachmentEntitiesByExecutionAndSId(int executionId,
                                                                       const QString &sExecutionId) const;
    QList<AttachmentEntityData> getAttachmentEntitiesByComponentAndValue(int executionId, int componentId,
                                                                         const QVariant &entityValueId) const;
    QList<AttachmentEntityData> getAttachmentEntitiesByValueAndComponent(int executionId, int componentId,
                                                                         const QVariant &entityValueId) const;

    // Labels and grouping
    bool saveLabels(const QList<LabelData> &labels, bool replace);
    bool saveGroupBy(const QList<GroupByData> &groupBys, bool replace);
    bool saveNotificationLabels(const QList<NotificationLabelData> &labels, bool replace);

    QList<LabelData> getLabelsByExecution(int executionId) const;
    QList<LabelData> getLabelsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    QList<LabelData> getLabelsByChain(int executionId, int chainId) const;
    QList<LabelData> getLabelsBySIdAndChain(const QString &sExecutionId, int chainId) const;
    QList<GroupByData> getGroupByByExecution(int executionId) const;
    QList<GroupByData> getGroupByByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    QList<GroupByData> getGroupByByChain(int executionId, int chainId) const;
    QList<GroupByData> getGroupByBySIdAndChain(const QString &sExecutionId, int chainId) const;
    QList<NotificationLabelData> getNotificationLabelsByExecution(int executionId) const;
    QList<NotificationLabelData> getNotificationLabelsByExecutionAndSId(int executionId,
                                                                        const QString &sExecutionId) const;
    QList<NotificationLabelData> getNotificationLabelsByPosition(int executionId, int chainId, int position) const;

    // Selections, read-only answers, prefilled components and updated fields
    bool saveSelectedChains(const QList<SelectedChainData> &chains, bool replace);
    bool saveSelectedQuestions(const QList<SelectedQuestionData> &questions, bool replace);
    bool saveSelectedComponents(const QList<SelectedComponentData> &components, bool replace);
    bool saveReadOnlyAnswers(const QList<ReadOnlyAnswerData> &answers, bool replace);
    void savePrefilledComponents(const QList<PrefilledComponentData> &components, bool replace);
    void saveUpdatedFields(const UpdatedFieldsData &fields, bool replace);

    QList<SelectedChainData> getSelectedChainsByExecution(int executionId) const;
    /** Sorted by position. */
    QList<SelectedChainData> getSelectedChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    QList<SelectedQuestionData> getSelectedQuestionsByExecution(int executionId) const;
    QList<SelectedQuestionData> getSelectedQuestionsByExecutionAndSId(int executionId,
                                                                      const QString &sExecutionId) const;
    QList<SelectedComponentData> getSelectedComponentsByExecution(int executionId) const;
    QList<SelectedComponentData> getSelectedComponentsByExecutionAndSId(int executionId,
                                                                        const QString &sExecutionId) const;
    QList<ReadOnlyAnswerData> getReadOnlyAnswersByExecution(int executionId) const;
    QList<ReadOnlyAnswerData> getReadOnlyAnswersByExecutionAndSId(int executionId,
                                                                  const QString &sExecutionId) const;
    QList<PrefilledComponentData> getPrefilledComponentsByExecution(int executionId) const;
    QList<PrefilledComponentData> getPrefilledComponentsByExecutionAndSId(int executionId,
                                                                          const QString &sExecutionId) const;
    QList<UpdatedFieldsData> getUpdatedFieldsByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    // Answered chains, questions and components
    bool saveAnsweredChains(const QList<AnsweredChainData> &chains, bool replace);
    bool saveAnsweredQuestions(const QList<AnsweredQuestionData> &questions, bool replace);
    /** Makes the table when it is missing; sign requests refer to it. */
    void createAnsweredComponentTable();
    /** verb is "INSERT", "INSERT OR REPLACE" or "INSERT OR IGNORE". */
    bool saveAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb);
    /** Rows whose answer key is stored already stay as they are. */
    bool saveNewAnsweredComponents(const QList<AnsweredComponentData> &components);
    /** A stored row is overwritten only by a record that carries an answer. */
    bool mergeAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb);

    void updateAnsweredChainColor(int chainId, int answeredPosition, int executionId, const QString &color);
    void updateListAnswerByUuid(qint64 value, qint64 endTime, const QByteArray &uuid);
    /** Sets the single-choice answers that arrived; other kinds of element are left alone. */
    void updateListAnswers(const QVector<SelectedComponentAnswerData> &answers);
    void updateListAnswersBySId(const QVector<SelectedComponentAnswerData> &answers, const QString &sExecutionId);
    /** The components of one answered chain copy, with their polygon points; nothing when a row is still referred to. */
    bool deleteAnsweredComponents(int executionId, const QString &sExecutionId, int chainId, int answeredPosition);

    /** A set 0 for an execution without answered chains; unset when the query fails. */
    boost::optional<int> getMaxAnsweredPosition(int executionId) const;
    bool getStringAnswer(QString &answer, int executionId, int chainId, int answeredPosition, int questionId,
                         int componentId) const;
    boost::optional<AnsweredComponentData> getAnsweredComponentByUuid(const QString &uuid) const;
    AnsweredQuestionData getAnsweredQuestion(int executionId, int chainId, int answeredPosition,
                                             int questionId) const;

    QList<AnsweredChainData> getAnsweredChainsByExecution(int executionId) const;
    QList<AnsweredChainData> getAnsweredChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    QList<AnsweredChainData> getAnsweredChainsByExecutionAndId(int executionId, int chainId) const;
    /** Ordered by answered position. */
    QList<AnsweredChainData> getAnsweredChainsAtPositions(int executionId, int chainId,
                                                          const QList<int> &answeredPositions) const;
    QList<AnsweredQuestionData> getAnsweredQuestionsAtPositions(int executionId, int chainId,
                                                                const QList<int> &answeredPositions) const;
    QList<AnsweredQuestionData> getAnsweredQuestionsByExecution(int executionId) const;
    QList<AnsweredQuestionData> getAnsweredQuestionsByExecutionAndSId(int executionId,
                                                                      const QString &sExecutionId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByAnsweredChain(int executionId, int chainId,
                                                                      int answeredPosition) const;
    QList<AnsweredComponentData> getAnsweredComponentsBySIdAndAnsweredChain(const QString &sExecutionId, int chainId,
                                                                            int answeredPosition) const;
    QList<AnsweredComponentData> getAnsweredComponentsByQuestion(int executionId, int chainId, int answeredPosition,
                                                                 int questionId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByQuestionAndId(int executionId, int chainId,
                                                                      int answeredPosition, int questionId,
                                                                      int componentId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByAnsweredChainAndId(int executionId, int chainId,
                                                                           int answeredPosition,
                                                                           int componentId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByExecutionAndChain(int executionId, int chainId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByExecution(int executionId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByExecutionAndSId(int executionId,
                                                                        const QString &sExecutionId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByExecutionAndId(int executionId, int componentId) const;
    QList<AnsweredComponentData> getAnsweredComponentsBySIdAndId(const QString &sExecutionId, int componentId) const;

    // Track and polygon points of an answer
    /** False when a point failed; the points before it stay. */
    bool saveAnsweredTrackPoints(const QList<AnsweredTrackPointData> &points, bool replace);
    QList<AnsweredTrackPointData> getAnsweredTrackPoints(int executionId, int chainId, int answeredPosition,
                                                         int componentId) const;
    void deleteAnsweredTrackPoints(int executionId, int chainId, int answeredPosition, int componentId);
    /** Replaces the points of the answer key by these, stamped with its ids; all or nothing. */
    bool saveAnsweredGeoPoints(const ComponentIdItem &key, const QList<AnsweredGeoPointData> &points);
    QList<AnsweredGeoPointData> getAnsweredGeoPoints(int executionId, int chainId, int answeredPosition,
                                                     int componentId) const;

    // Notice submissions marked ready to send
    /** Stores (or replaces) where the submission of the execution goes; false when it was not stored. */
    bool saveQueuedNotice(int executionId, const QString &noticeKey, const QString &submissionId);
    /** The notice key and submission id stored for the execution; none when nothing is stored. */
    boost::optional<QPair<QString, QString>> queuedNotice(int executionId) const;

    // File attachments
    void saveFileAttachment(const FileAttachmentData &attachment, bool replace);
    /** 0 for an empty table or a failed query. */
    int getLastFileAttachmentId() const;
    QList<FileAttachmentData> getFileAttachmentsByExecution(int executionId) const;
    QList<FileAttachmentData> getFileAttachmentsBySId(const QString &sExecutionId) const;
    QList<FileAttachmentData> getFileAttachmentsByIds(int executionId, const QList<int> &ids) const;
    void deleteFileAttachment(const FileAttachmentData &attachment);

    // Document signers and sign requests
    void saveDocumentSigner(const DocumentSignerDbItem &signer, bool replace);
    void updateDocumentSigner(const DocumentSignerDbItem &signer);
    void deleteDocumentSigner(const DocumentSignerDbItem &signer);
    QList<DocumentSignerDbItem> getDocumentSignersByExecution(int executionId, const QString &sExecutionId) const;
    QList<DocumentSignerDbItem> getDocumentSignersByAppeal(const QString &appealId) const;
    void saveSignRequest(const SignRequestDbItem &request, bool replace);
    void updateSignRequestStatus(int id, const QString &status);
    /** Newest request first. */
    QList<SignRequestDbItem> getSignRequestsByComponent(int executionId, int componentId, int chainId,
                                                        int answeredPosition, int questionId) const;
    /** Newest request first; an empty appeal id finds requests stored without one. */
    QList<SignRequestDbItem> getSignRequestsByJournal(int journalId, const QString &appealId) const;

    // Quick input texts: a component of an appeal keeps its two most recent distinct texts
    void saveQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text, bool replace);
    /** Oldest first. */
    QList<QuickInputItem> getQuickInputs(const QString &appealId, const ComponentIdItem &key) const;
    void deleteQuickInputsByAppeal(const QString &appealId);
    void deleteQuickInput(int executionId, int componentId, const QString &text);
    void dropOldestQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text);

    // Activity executions
    /**
     * Writes the whole content of one activity execution; its header under the record's standard
     * entity id, so that the content is found again by (server id, standard entity id). Nothing is
     * written when the record's execution id belongs to another server execution.
     */
    void saveVaskReserveData(const VaskReserveData &reserve);
    /** table is "processvariablesdata" or "transfervariablesdata"; any other name writes nothing. */
    void saveVariables(int executionId, const QString &sExecutionId, const QList<ServerVariableData> &variables,
                       const QString &table, bool replace);
    void saveProcessVariables(int executionId, const QString &sExecutionId,
                              const QList<ServerVariableData> &variables, bool replace);
    void saveTransferVariables(int executionId, const QString &sExecutionId,
                               const QList<ServerVariableData> &variables, bool replace);
    /** Which local executions (with their server ids) are the steps of one event, list by list. */
    void saveVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                const VaskEventTasksData &event);
    /** Appends to the four lists of event one record per stored step, holding only its three ids. */
    void loadVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                VaskEventTasksData &event) const;
    /** A header under executionId names another server execution ("-" stands for an ordinary one). */
    bool isExecutionOfAnotherServerId(int executionId, const QString &sExecutionId) const;
    /** table is "processvariablesdata" or "transfervariablesdata"; any other name reads nothing. */
    QList<ServerVariableData> getVariables(int executionId, const QString &sExecutionId, const QString &table) const;
    /**
     * The stored content of one activity execution, without stages and states. Without its header
     * row the content cannot be named: the record is empty but for the given ids.
     */
    VaskReserveData loadVaskReserveData(int executionId, const QString &sExecutionId, int standardEntityId) const;

};

