#pragma once

#include "model/convert/ContentRowsData.h"
#include "model/params/ServerComponentParamsData.h"
#include "model/params/ServerConditionalSettingData.h"
#include "model/reply/ServerChainData.h"
#include "model/reply/ServerEntityValueAttachmentsData.h"
#include "model/reply/ServerPrefilledComponentData.h"
#include "model/reply/ServerReadOnlyAnswerData.h"
#include "model/reply/ServerReserveAttachmentData.h"
#include "model/reply/progress/ServerSelectedChainData.h"
#include "model/reply/ServerStageData.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

/**
 * The steps that an execution reply and a vask reply share while they are flattened into rows: every
 * row is stamped with the local execution id and the ids of its owners, and carries no server
 * execution id until `stampServerExecutionId`.
 */
class ContentRowsBuilder
{
public:
    enum class ComponentLabels { NotificationOnly, WithProducedChain };
    enum class ProducedChainRows { LabelsAndGroupBy, LabelsOnly };

    explicit ContentRowsBuilder(int executionId);

    int executionId() const { return m_executionId; }

    /** The url of every attachment id of a reply, the first entry of a repeated id counting. */
    static QHash<int, QString> attachmentUrls(const QList<ServerReserveAttachmentData> &attachments);
    /** The attachments of one entry's entity values that the reply holds with a url. */
    void addAttachments(const QHash<int, QString> &attachmentUrls,
                        const QList<ServerEntityValueAttachmentsData> &groups, int componentId);

    /**
     * Chains with their links, conditional settings, questions and components. Notification labels
     * are numbered across every call; with `WithProducedChain` a component whose parameters produce a
     * chain also adds that chain's labels.
     */
    void addChains(const QList<ServerChainData> &chains, ComponentLabels labels);
    void addSelectedChains(const QVector<ServerSelectedChainData> &chains);
    /** The stage's states, its default state last with value -1, then the stored stage. */
    void addStage(const ServerStageData &stage, const StageData &row);
    void addReadOnlyAnswers(const QList<ServerReadOnlyAnswerData> &answers);
    /** The labels (and group-by entries) of the chain that the parameters produce, if any. */
    void addProducedChain(const ServerComponentParamsData &params, ProducedChainRows rows);
    /** Colour settings of produced chains, on condition ids that no other row of their key holds. */
    void addColorSettings(const QList<ServerConditionalSettingData> &settings);
    void addPrefilledComponents(const QList<ServerPrefilledComponentData> &components);

    /** Every row that has a server execution id gets this one; stages and states have none. */
    void stampServerExecutionId(const QString &serverId);

    const ContentRowsData &rows() const { return m_rows; }

private:
    void addComponent(ServerComponentData component, const ServerQuestionData &question,
                      const ServerChainData &chain, ComponentLabels labels);
    void addProducedChainLabels(const ServerProducedChainData &produced);
    void addCondition(const ComponentConditionData &condition);
    void addChainSetting(const ComponentConditionData &setting);
    void addComponentRule(ComponentConditionData rule);
    void relocateComponentRule(const QPair<int, QString> &key);
    int freeConditionId(int after, const QString &type);

    int m_executionId;
    ContentRowsData m_rows;
    // Runs over the whole execution, not per chain or component.
    int m_notificationLabelCounter = 0;
    // Component id and type of every condition gathered so far, so that a visibility rule is found fast.
    QSet<QPair<int, QString>> m_ruledComponents;
    // Id and type of every chain setting, and where each component's own rule sits among the rows.
    QSet<QPair<int, QString>> m_settingKeys;
    QHash<QPair<int, QString>, int> m_componentRules;
    // Id and type of every condition row. A key once taken stays taken (a rule only leaves a key that
    // the setting or rule after it takes), so the ids walked over once need not be walked again:
    // each walked key points at or below the first free id above it.
    QSet<QPair<int, QString>> m_conditionKeys;
    QHash<QPair<int, QString>, int> m_nextFreeConditionId;
};
