/*
 * Collects the flattened rows in one list per kind, filled step by step by ContentRowsBuilder. The
 * lists are not linked by pointers: rows refer to each other through the ids stamped on them.
 */
#pragma once

#include "model/content/entities/AttachmentEntityData.h"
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

#include <QList>

/**
 * The rows that an execution reply and a vask reply flatten into alike, before they are placed in
 * ReserveData or VaskReserveData.
 */
struct ContentRowsData
{
    /* One row per entity value and attachment, so an attachment id can occur several times. */
    QList<AttachmentEntityData> attachments;
    QList<ChainData> chains;
    QList<StageData> stages;
    QList<ReadOnlyAnswerData> readOnlyAnswers;
    QList<SelectedChainData> selectedChains;
    QList<SelectedQuestionData> selectedQuestions;
    QList<SelectedComponentData> selectedComponents;
    QList<QuestionData> questions;
    /* Chain settings, component rules and colour settings share this list. The builder remembers
       indexes into it, so rows may be appended but not removed or reordered while it works. */
    QList<ComponentConditionData> componentConditions;
    QList<ChainToChainData> chainToChains;
    QList<ComponentData> components;
    QList<LabelData> labels;
    QList<GroupByData> groupBys;
    /* Each stage's default state follows its listed states. */
    QList<StateData> states;
    QList<NotificationLabelData> notificationLabels;
    QList<PrefilledComponentData> prefilledComponents;
};
