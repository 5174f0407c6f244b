/*
 * Keeps all that belongs to one submission in a single comparable value: its rows, and beside them
 * the values that describe the submission itself. Entities, entity values and component parameters
 * use the Vask row types, while chains, questions, components and the other structure rows are the
 * same types that ReserveData uses. The submission has both a local and a server execution id, and
 * VaskComponentParamsData matches on the server one when it looks for its component.
 */
#pragma once

#include "model/content/entities/AttachmentEntityData.h"
#include "model/content/ExecutionData.h"
#include "model/content/PrefilledComponentData.h"
#include "model/content/ReadOnlyAnswerData.h"
#include "model/content/SelectedChainData.h"
#include "model/content/SelectedComponentData.h"
#include "model/content/SelectedQuestionData.h"
#include "model/content/StageData.h"
#include "model/content/UpdatedFieldsData.h"
#include "model/content/VaskComponentParamsData.h"
#include "model/content/entities/VaskEntityData.h"
#include "model/content/entities/VaskEntityValueData.h"
#include "model/params/ServerVariableData.h"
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
 * The content of one submission of the activity platform (a notice submission or an activity event
 * step): the rows of ReserveData with the submission's server ids, and the submission's own values.
 */
struct VaskReserveData
{
    QList<VaskEntityData> entities;
    QList<AttachmentEntityData> attachments;
    QList<VaskEntityValueData> entityValues;
    /* To find the component of such a row, call belongsTo on the VaskComponentParamsData itself.
       Through a reference to the base type the sExecutionId check can be lost, as the struct does
       not declare the method virtual. */
    QList<VaskComponentParamsData> componentParams;
    QList<ChainData> chains;
    /* None stands for no execution row, so check it before reading. */
    boost::optional<ExecutionData> execution;
    QList<StageData> stages;
    QList<ReadOnlyAnswerData> readOnlyAnswers;
    /* The type differs from the member of the same name in ReserveData, which is an
       ApiTaskUpdateFieldsData, so one cannot simply be assigned to the other. */
    boost::optional<UpdatedFieldsData> updatedFields;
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
    /* Three states are possible: unset, an empty list, and a list with variables. The first two
       compare unequal, so keep them apart when converting or storing. */
    boost::optional<QList<ServerVariableData>> processVariables;
    /* It has the same type as processVariables and follows it in the constructor, so swapping the
       two arguments compiles. */
    boost::optional<QList<ServerVariableData>> transferVariables;
    /** -1, as the reply reader gives a missing "standard_entity_id". */
    int standardEntityId = -1;
    /* Unset and present but empty are different values here as well. */
    boost::optional<QString> docId;
    bool required = false;
    QString guid;
    bool canPerform = false;
    QString name;
    QString type;
    /** The local execution id given to the submission; 0 until storage gives one. */
    int executionId = 0;
    /** The server execution id of the submission, the sId of its header. */
    QString sExecutionId;

    /* Leaves the lists empty and the optionals unset, with standardEntityId at -1 and executionId
       at 0, so a default value already reads as having neither. */
    VaskReserveData() = default;
    /* The parameters follow the order of the fields. Near the end, guid, name and type are all
       texts, with canPerform between the first two; a mix-up of name and type is not caught by the
       compiler. */
    VaskReserveData(const QList<VaskEntityData> &entities, const QList<AttachmentEntityData> &attachments,
                    const QList<VaskEntityValueData> &entityValues,
                    const QList<VaskComponentParamsData> &componentParams, const QList<ChainData> &chains,
                    boost::optional<ExecutionData> execution, const QList<StageData> &stages,
                    const QList<ReadOnlyAnswerData> &readOnlyAnswers, boost::optional<UpdatedFieldsData> updatedFields,
                    const QList<SelectedChainData> &selectedChains,
                    const QList<SelectedQuestionData> &selectedQuestions,
                    const QList<SelectedComponentData> &selectedComponents, const QList<QuestionData> &questions,
                    const QList<ComponentConditionData> &componentConditions,
                    const QList<ChainToChainData> &chainToChains, const QList<ComponentData> &components,
                    const QList<LabelData> &labels, const QList<GroupByData> &groupBys,
                    const QList<StateData> &states, const QList<NotificationLabelData> &notificationLabels,
                    const QList<PrefilledComponentData> &prefilledComponents,
                    boost::optional<QList<ServerVariableData>> processVariables,
                    boost::optional<QList<ServerVariableData>> transferVariables, int standardEntityId,
                    boost::optional<QString> docId, bool required, const QString &guid, bool canPerform,
                    const QString &name, const QString &type, int executionId, const QString &sExecutionId);

    bool operator==(const VaskReserveData &other) const;
    bool operator!=(const VaskReserveData &other) const { return !(*this == other); }
};
