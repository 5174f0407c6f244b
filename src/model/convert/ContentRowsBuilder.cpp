/*
 * Flattens the nested chains, questions, components, answers and stages of a reply into lists of
 * rows gathered in m_rows. The nested loops work on copies of the reply's objects, fill in owner
 * ids and the local execution id, and then convert them. Condition rows need extra bookkeeping,
 * because ids from different sources can meet under one key. Chains have to be added before colour
 * settings, whose ids are chosen around the conditions already present, and the server id is
 * stamped last, since it reaches just the rows that exist by then.
 */
#include "model/convert/ContentRowsBuilder.h"

#include <algorithm>

namespace {

// The type is part of a condition row's key, so the visible and the required rule of component 7
// can both be stored with id 7.
const QString visibleType = QStringLiteral("visible");
const QString requiredType = QStringLiteral("required");
const QString colorSettingsType = QStringLiteral("color_settings");

// The component's id is passed twice: as the row's own id, which a clash may change later, and as
// the component being ruled, which stays.
ComponentConditionData componentConditionRow(int componentId, int executionId, const QString &condition,
                                             const QString &type)
{
    return ComponentConditionData(componentId, executionId, componentId, condition, QString(), type, QString(),
                                  QString(), QString(), QString());
}

template<typename Row>
void stamp(QList<Row> &rows, const QString &serverId)
{
    for (Row &row : rows)
        row.sExecutionId = serverId;
}

} // namespace

ContentRowsBuilder::ContentRowsBuilder(int executionId)
    : m_executionId(executionId)
{
}

QHash<int, QString> ContentRowsBuilder::attachmentUrls(const QList<ServerReserveAttachmentData> &attachments)
{
    QHash<int, QString> urls;
    urls.reserve(attachments.size());
    for (const ServerReserveAttachmentData &attachment : attachments) {
        // QHash::insert replaces the value of an existing key, so without this check the last url
        // of a repeated id would win.
        if (!urls.contains(attachment.id))
            urls.insert(attachment.id, attachment.url);
    }
    return urls;
}

// Looked up by id: a search of the reply's list per id made large replies quadratic.
void ContentRowsBuilder::addAttachments(const QHash<int, QString> &attachmentUrls,
                                        const QList<ServerEntityValueAttachmentsData> &groups, int componentId)
{
    for (const ServerEntityValueAttachmentsData &group : groups) {
        for (const int attachmentId : group.attachmentIds) {
            // An id the reply does not list yields an empty string here, so the next test skips
            // unknown ids and empty urls alike.
            const QString url = attachmentUrls.value(attachmentId);
            if (url.isEmpty())
                continue;
            m_rows.attachments.append(
                AttachmentEntityData(attachmentId, url, m_executionId, componentId, group.entityValueId, QString()));
        }
    }
}

void ContentRowsBuilder::addCondition(const ComponentConditionData &condition)
{
    // This set is keyed by the ruled component, the next one by the row's own id; the two ids can
    // differ, as for a moved rule.
    m_ruledComponents.insert(qMakePair(condition.questionComponentId, condition.type));
    m_conditionKeys.insert(qMakePair(condition.id, condition.type));
    m_rows.componentConditions.append(condition);
}

// Finds the lowest untaken id above `after` for this type. It does not reserve the id, so the
// caller has to record it before asking again.
int ContentRowsBuilder::freeConditionId(int after, const QString &type)
{
    const auto taken = [&](int id) {
        const QPair<int, QString> key(id, type);
        return m_conditionKeys.contains(key) || m_settingKeys.contains(key);
    };
    QVector<int> walked;
    int id = after + 1;
    while (taken(id)) {
        walked.append(id);
        // Without a recorded jump the search steps to the neighbour. A recorded target may have
        // been taken since, so the loop tests it again.
        id = m_nextFreeConditionId.value(qMakePair(id, type), id + 1);
    }
    // Shortens later searches: if 6, 7 and 8 are taken, a search after 5 returns 9 and points all
    // three at 9, so the next one goes from 6 straight to 9.
    for (const int passed : qAsConst(walked))
        m_nextFreeConditionId.insert(qMakePair(passed, type), id);
    return id;
}

// Rows are stored under (id, executionId, type) with replacement. A chain setting keeps its server
// id, so a component's own rule that would share its key moves to a free id, whichever came first.
void ContentRowsBuilder::relocateComponentRule(const QPair<int, QString> &key)
{
    const auto held = m_componentRules.find(key);
    if (held == m_componentRules.end())
        return;
    // The index is copied out first, because erasing the entry invalidates the iterator.
    const int index = held.value();
    m_componentRules.erase(held);
    ComponentConditionData &moved = m_rows.componentConditions[index];
    // The row is changed in place, so its index stays valid. Its old key remains in
    // m_conditionKeys, as the caller is about to take it.
    moved.id = freeConditionId(moved.id, moved.type);
    m_conditionKeys.insert(qMakePair(moved.id, moved.type));
    m_componentRules.insert(qMakePair(moved.id, moved.type), index);
}

void ContentRowsBuilder::addChainSetting(const ComponentConditionData &setting)
{
    const QPair<int, QString> key(setting.id, setting.type);
    // Remembered so that a component's rule arriving later with this key gives way in
    // addComponentRule.
    m_settingKeys.insert(key);
    relocateComponentRule(key);
    addCondition(setting);
}

void ContentRowsBuilder::addComponentRule(ComponentConditionData rule)
{
    // Suppose a setting holds id 7: component 7's rule goes to 8. When component 8 brings its own
    // rule, the first one moves on to 9 and the newcomer keeps 8.
    if (m_settingKeys.contains(qMakePair(rule.id, rule.type)))
        rule.id = freeConditionId(rule.id, rule.type);
    else
        relocateComponentRule(qMakePair(rule.id, rule.type)); // a rule moved here earlier moves on
    // The size before the append is the index the row is about to get, so this has to come before
    // addCondition.
    m_componentRules.insert(qMakePair(rule.id, rule.type), m_rows.componentConditions.size());
    addCondition(rule);
}

void ContentRowsBuilder::addProducedChainLabels(const ServerProducedChainData &produced)
{
    for (int index = 0; index < produced.labels.size(); ++index) {
        LabelData label = toLabelData(produced.labels.at(index));
        label.executionId = m_executionId;
        // The labels belong to the chain being produced, not to the chain whose component produces
        // it; their positions start at 0 on each call.
        label.chainId = produced.questionChainId;
        label.position = index;
        label.sExecutionId.clear();
        m_rows.labels.append(label);
    }
}

void ContentRowsBuilder::addComponent(ServerComponentData component, const ServerQuestionData &question,
                                      const ServerChainData &chain, ComponentLabels labels)
{
    component.executionId = m_executionId;
    component.questionId = question.id;
    component.chainId = chain.id;
    component.stageId = chain.stageId;

    // Converted after the owner ids are set, so that the row carries them.
    ComponentData row = component.toComponentData();
    if (labels == ComponentLabels::WithProducedChain && component.params.producedChain)
        addProducedChainLabels(*component.params.producedChain);

    // Stays -1 for a component without notification labels. With the counter at 4, two labels get
    // positions 4 and 5, the component keeps 5 and the counter ends at 6.
    row.notificationLabelPosition = -1;
    // The component keeps the position of its last label.
    for (const ServerNotificationLabelData &label : component.params.properties.notificationLabels) {
        row.notificationLabelPosition = m_notificationLabelCounter;
        NotificationLabelData labelRow = label.toNotificationLabelData();
        labelRow.executionId = m_executionId;
        labelRow.chainId = chain.id;
        labelRow.position = m_notificationLabelCounter;
        m_rows.notificationLabels.append(labelRow);
        ++m_notificationLabelCounter;
    }
    // The append copies the row, so it has to follow the loop that settles the label position.
    m_rows.components.append(row);

    const ConditionStringData &visible = component.visibleCondition;
    if (!visible.condition.isEmpty()) {
        // A conditional setting of the chain may already rule this component's visibility.
        if (!m_ruledComponents.contains(qMakePair(component.id, visible.type)))
            addComponentRule(
                componentConditionRow(component.id, m_executionId, visible.conditionString(), visibleType));
    }
    const ConditionStringData &required = component.requiredCondition;
    if (!required.condition.isEmpty())
        addComponentRule(
            componentConditionRow(component.id, m_executionId, required.conditionString(), requiredType));
}

void ContentRowsBuilder::addChains(const QList<ServerChainData> &chains, ComponentLabels labels)
{
    for (ServerChainData chain : chains) {
        chain.executionId = m_executionId;

        for (ServerChainToChainData link : chain.chainToChains) {
            link.executionId = m_executionId;
            m_rows.chainToChains.append(link.toChainToChainData());
        }

        // Settings go in before the questions, because addComponent checks them when it decides
        // whether a component's own visibility rule is added.
        for (ServerConditionalSettingData setting : chain.conditionalSettings) {
            setting.executionId = m_executionId;
            addChainSetting(toComponentConditionData(setting));
        }

        for (ServerQuestionData question : chain.questions) {
            question.executionId = m_executionId;
            question.chainId = chain.id;
            question.stageId = chain.stageId;
            for (const ServerComponentData &component : question.components)
                addComponent(component, question, chain, labels);
            m_rows.questions.append(makeQuestionData(question));
        }

        m_rows.chains.append(chain.toChainData());
    }
}

void ContentRowsBuilder::addSelectedChains(const QVector<ServerSelectedChainData> &chains)
{
    for (ServerSelectedChainData chain : chains) {
        chain.executionId = m_executionId;
        for (ServerSelectedQuestionData question : chain.questions) {
            question.selectedChainId = chain.id;
            question.executionId = m_executionId;
            // The chain's position is handed down to its questions and components, so all rows of
            // one selected chain agree on it.
            question.selectedPosition = chain.position;
            // The stored question is titled with its chain's name.
            question.title = chain.name;
            for (ServerSelectedComponentData component : question.components) {
                component.selectedChainId = chain.id;
                component.selectedQuestionId = question.id;
                component.selectedPosition = chain.position;
                component.executionId = m_executionId;
                m_rows.selectedComponents.append(toSelectedComponentData(component));
            }
            m_rows.selectedQuestions.append(toSelectedQuestionData(question));
        }
        m_rows.selectedChains.append(toSelectedChainData(chain));
    }
}

void ContentRowsBuilder::addStage(const ServerStageData &stage, const StageData &row)
{
    const ServerStageStatisticData &statistic = stage.statistic;
    for (ServerStateData state : statistic.states) {
        state.stageId = stage.id;
        state.questionId = statistic.questionComponentId;
        m_rows.states.append(state.toStateData());
    }
    ServerStateData defaultState = statistic.defaultState;
    defaultState.stageId = stage.id;
    // Replaces whatever value the reply gave, so that the default state can be told from the
    // listed ones.
    defaultState.value = -1;
    defaultState.questionId = statistic.questionComponentId;
    m_rows.states.append(defaultState.toStateData());

    // Stored exactly as passed; the caller has to complete it beforehand.
    m_rows.stages.append(row);
}

void ContentRowsBuilder::addReadOnlyAnswers(const QList<ServerReadOnlyAnswerData> &answers)
{
    for (const ServerReadOnlyAnswerData &answer : answers) {
        ReadOnlyAnswerData row = makeReadOnlyAnswerData(answer);
        row.executionId = m_executionId;
        // An ordinary execution's rows carry no server id: it is part of their key to the header.
        row.sExecutionId.clear();
        m_rows.readOnlyAnswers.append(row);
    }
}

void ContentRowsBuilder::addProducedChain(const ServerComponentParamsData &params, ProducedChainRows rows)
{
    if (!params.producedChain)
        return;
    const ServerProducedChainData &produced = *params.producedChain;
    // Labels are appended without a check for earlier ones, so calling this for a component that
    // addChains handled with WithProducedChain would store them twice.
    addProducedChainLabels(produced);
    if (rows == ProducedChainRows::LabelsOnly)
        return;
    for (const ServerGroupByData &groupBy : produced.groupBy) {
        GroupByData row = groupBy.toGroupByData();
        row.executionId = m_executionId;
        row.chainId = produced.questionChainId;
        m_rows.groupBys.append(row);
    }
}

// The rows share the key (id, executionId, type) and storage replaces on a clash, so a colour
// setting whose counted id is taken by a chain's own "color_settings" setting moves on to a free id.
// The ids handed out only grow, so the search for a free id resumes where the last one stopped and
// the whole pass stays linear however many ids are taken.
void ContentRowsBuilder::addColorSettings(const QList<ServerConditionalSettingData> &settings)
{
    QSet<int> takenIds;
    for (const ComponentConditionData &condition : m_rows.componentConditions) {
        if (condition.type == colorSettingsType)
            takenIds.insert(condition.id);
    }

    qlonglong next = 0;
    for (ServerConditionalSettingData setting : settings) {
        // With three rows and id 5 taken, the settings get 4, 6 and 7. The row count alone would
        // offer 6 again for the third, which `next` prevents.
        qlonglong id = std::max<qlonglong>(m_rows.componentConditions.size() + 1, next);
        while (takenIds.contains(int(id)))
            ++id;
        next = id + 1;
        setting.id = int(id);
        // The table refers to the local execution; the reply's id would leave the row orphaned.
        setting.executionId = m_executionId;
        const ComponentConditionData row = toComponentConditionData(setting);
        // Recorded so that a later search for a free condition id passes over this one.
        m_conditionKeys.insert(qMakePair(row.id, row.type));
        m_rows.componentConditions.append(row);
    }
}

void ContentRowsBuilder::addPrefilledComponents(const QList<ServerPrefilledComponentData> &components)
{
    for (const ServerPrefilledComponentData &prefilled : components) {
        PrefilledComponentData row = makePrefilledComponentData(prefilled);
        row.executionId = m_executionId;
        row.sExecutionId.clear();
        m_rows.prefilledComponents.append(row);
    }
}

void ContentRowsBuilder::stampServerExecutionId(const QString &serverId)
{
    // A new row list with a server id needs its own line here, or its rows would keep an empty
    // one.
    stamp(m_rows.attachments, serverId);
    stamp(m_rows.chains, serverId);
    stamp(m_rows.readOnlyAnswers, serverId);
    stamp(m_rows.selectedChains, serverId);
    stamp(m_rows.selectedQuestions, serverId);
    stamp(m_rows.selectedComponents, serverId);
    stamp(m_rows.questions, serverId);
    stamp(m_rows.componentConditions, serverId);
    stamp(m_rows.chainToChains, serverId);
    stamp(m_rows.components, serverId);
    stamp(m_rows.labels, serverId);
    stamp(m_rows.groupBys, serverId);
    stamp(m_rows.notificationLabels, serverId);
    stamp(m_rows.prefilledComponents, serverId);
}
