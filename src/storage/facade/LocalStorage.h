#pragma once

#include "model/content/ReserveData.h"
#include "model/structure/StateData.h"
#include "storage/dao/ExecutionDao.h"

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>

class DatabaseManager;
class StateDataRepository;

/**
 * The one road of the engine and the interactors to an execution's stored content and answers. It
 * keeps no state: every call reaches the data-access objects through the database manager anew.
 */
class LocalStorage
{
public:
    LocalStorage(DatabaseManager *database, StateDataRepository *stateDataRepository);

    // Whole content of an execution
    /** Writes nothing, with a warning, when the content has no execution header. */
    void saveReserveData(const ReserveData &reserve);
    ReserveData loadReserveData(int executionId);
    /** Stamps the time also when the flag is cleared; nothing without a header row. */
    void setExecutionReadyToSend(int executionId, bool ready);

    QList<StateData> getStateData(int questionId, int stageId, const QList<int> &values) const;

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
    QMap<int, EntityData> getEntitiesForComponents(int executionId, const QList<int> &componentIds) const;
    QMap<int, VaskEntityData> getEntitiesBySIdForComponents(const QString &sExecutionId,
                                                            const QList<int> &componentIds) const;
    QMultiMap<int, VaskEntityValueData> getEntityValuesForComponents(int executionId,
                                                                     const QList<int> &componentIds) const;
    QMultiMap<int, VaskEntityValueData> getEntityValuesBySIdForComponents(const QString &sExecutionId,
                                                                          const QList<int> &componentIds) const;
    void saveAttachmentEntities(const QList<AttachmentEntityData> &attachments);

    // Selections
    QList<SelectedChainData> getSelectedChains(int executionId) const;
    void saveSelectedChains(const QList<SelectedChainData> &chains);

private:
    ExecutionDao *executionDao() const;

    DatabaseManager *m_database;
    StateDataRepository *m_stateDataRepository;
};
