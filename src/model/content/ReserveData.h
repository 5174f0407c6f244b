/*
 * Gathers the rows of one execution in a single value that can be passed around, printed and
 * compared as a whole. The rows are not nested: code pairs a row of one list with rows of another
 * through the ids they carry, so dropping a row can leave others pointing at nothing. The members
 * are public, so whoever fills or edits the lists has to keep those ids in step. Two parts are
 * optional and may be absent while the lists hold rows.
 */
#pragma once

#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/content/entities/AttachmentEntityData.h"
#include "model/content/ComponentParamsData.h"
#include "model/content/entities/EntityData.h"
#include "model/content/entities/EntityValueData.h"
#include "model/content/ExecutionData.h"
#include "model/content/PrefilledComponentData.h"
#include "model/content/ReadOnlyAnswerData.h"
#include "model/content/SelectedChainData.h"
#include "model/content/SelectedComponentData.h"
#include "model/content/SelectedQuestionData.h"
#include "model/content/StageData.h"
#include "model/structure/ChainData.h"
#include "model/structure/ChainToChainData.h"
#include "model/structure/ComponentConditionData.h"
#include "model/structure/ComponentData.h"
#include "model/structure/GroupByData.h"
#include "model/structure/LabelData.h"
#include "model/structure/NotificationLabelData.h"
#include "model/structure/QuestionData.h"
#include "model/structure/StateData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>

/**
 * The whole content of one execution as flat rows: what the server's reply is converted into, what
 * execution storage saves and loads in one piece, and what the engine builds its state from.
 * Rows refer to their owners by id.
 */
struct ReserveData
{
    QList<EntityData> entities;
    QList<AttachmentEntityData> attachments;
    QList<EntityValueData> entityValues;
    QList<ComponentParamsData> componentParams;
    QList<ChainData> chains;
    /* None means there is no execution row, which is not the same as a row with default values.
       Test it before reading, because an empty boost::optional must not be dereferenced. */
    boost::optional<ExecutionData> execution;
    QList<StageData> stages;
    QList<ReadOnlyAnswerData> readOnlyAnswers;
    boost::optional<ApiTaskUpdateFieldsData> updatedFields;
    /* The three selected lists belong together: question and component rows both carry
       selectedChainId, and component rows also carry selectedQuestionId. Copying one list without
       the others cuts these links. */
    QList<SelectedChainData> selectedChains;
    QList<SelectedQuestionData> selectedQuestions;
    QList<SelectedComponentData> selectedComponents;
    QList<QuestionData> questions;
    QList<ComponentConditionData> componentConditions;
    QList<ChainToChainData> chainToChains;
    QList<ComponentData> components;
    QList<LabelData> labels;
    QList<GroupByData> groupBys;
    QList<StateData> states;
    QList<NotificationLabelData> notificationLabels;
    QList<PrefilledComponentData> prefilledComponents;

    /* Starts with empty lists and both optionals unset, so a reader can fill the members step by
       step. */
    ReserveData() = default;
    /* The parameters follow the order of the fields. The lists have different row types, so two
       lists passed in the wrong order do not compile. */
    ReserveData(const QList<EntityData> &entities, const QList<AttachmentEntityData> &attachments,
                const QList<EntityValueData> &entityValues, const QList<ComponentParamsData> &componentParams,
                const QList<ChainData> &chains, boost::optional<ExecutionData> execution,
                const QList<StageData> &stages, const QList<ReadOnlyAnswerData> &readOnlyAnswers,
                boost::optional<ApiTaskUpdateFieldsData> updatedFields,
                const QList<SelectedChainData> &selectedChains, const QList<SelectedQuestionData> &selectedQuestions,
                const QList<SelectedComponentData> &selectedComponents, const QList<QuestionData> &questions,
                const QList<ComponentConditionData> &componentConditions,
                const QList<ChainToChainData> &chainToChains, const QList<ComponentData> &components,
                const QList<LabelData> &labels, const QList<GroupByData> &groupBys, const QList<StateData> &states,
                const QList<NotificationLabelData> &notificationLabels,
                const QList<PrefilledComponentData> &prefilledComponents);

    /** Developer text; only the entities are written. */
    QString toString() const;

    bool operator==(const ReserveData &other) const;
    bool operator!=(const ReserveData &other) const { return !(*this == other); }
};
