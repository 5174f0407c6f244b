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
#include "model/content/VaskComponentParamsData.h"
#include "model/content/entities/AttachmentEntityData.h"
#include "model/content/entities/EntityData.h"
#include "model/content/entities/EntityValueData.h"
#include "model/content/entities/VaskEntityData.h"
#include "model/content/entities/VaskEntityValueData.h"
#include "model/kinds/ComponentPermission.h"
#include "model/structure/ChainData.h"
#include "model/structure/ChainToChainData.h"
#include "model/structure/ComponentConditionData.h"
#include "model/structure/ComponentData.h"
#include "model/structure/GroupByData.h"
#include "model/structure/LabelData.h"
#include "model/structure/NotificationLabelData.h"
#include "model/structure/QuestionData.h"

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QVariant>

/**
 * The tables of an execution's content and answers on the default connection. Writers take a list
 * and stop at the first failed row (the rows before it stay); readers give what the rows hold, an
 * empty result after a failed query. Failures are logged, never reported.
 */
class ExecutionDao
{
public:
    // Header and structure
    void saveExecution(const ExecutionData &execution, bool replace);
    void updateExecutionReadyToSend(const ExecutionData &execution);
    void saveStages(const QList<StageData> &stages, bool replace);
    void saveChains(const QList<ChainData> &chains, bool replace);
    void saveChainToChains(const QList<ChainToChainData> &links, bool replace);
    void saveQuestions(const QList<QuestionData> &questions, bool replace);
    void saveComponents(const QList<ComponentData> &components, bool replace);
    void saveComponentConditions(const QList<ComponentConditionData> &conditions, bool replace);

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
    void saveComponentParams(const QList<VaskComponentParamsData> &params, bool replace);
    void saveComponentParams(const QList<ComponentParamsData> &params, bool replace);
    void saveEntities(const QList<VaskEntityData> &entities, bool replace);
    void saveEntities(const ReserveData &reserve, bool replace);
    void saveEntityValues(const QList<VaskEntityValueData> &values, bool replace);
    void saveEntityValues(const QList<EntityValueData> &values, bool replace);
    void saveAttachmentEntities(const QList<AttachmentEntityData> &attachments, bool replace);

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
    void saveLabels(const QList<LabelData> &labels, bool replace);
    void saveGroupBy(const QList<GroupByData> &groupBys, bool replace);
    void saveNotificationLabels(const QList<NotificationLabelData> &labels, bool replace);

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
    void saveSelectedChains(const QList<SelectedChainData> &chains, bool replace);
    void saveSelectedQuestions(const QList<SelectedQuestionData> &questions, bool replace);
    void saveSelectedComponents(const QList<SelectedComponentData> &components, bool replace);
    void saveReadOnlyAnswers(const QList<ReadOnlyAnswerData> &answers, bool replace);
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

};
