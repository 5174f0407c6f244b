/*
 * Bundles the answers of an execution as three flat lists that travel and compare as one value.
 * The lists are not nested: a component finds its question and chain through the ids it carries,
 * not through its place here.
 */
#pragma once

#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredQuestionData.h"

#include <QList>

/** The answered chains, questions and components of one execution. */
struct AnsweredExecutionData
{
    QList<AnsweredChainData> chains;
    QList<AnsweredQuestionData> questions;
    QList<AnsweredComponentData> components;

    AnsweredExecutionData() = default;
    AnsweredExecutionData(const QList<AnsweredChainData> &chains, const QList<AnsweredQuestionData> &questions,
                          const QList<AnsweredComponentData> &components)
        : chains(chains)
        , questions(questions)
        , components(components)
    {
    }

    /* QList compares position by position, so the same records in another order make two unequal
       values. */
    bool operator==(const AnsweredExecutionData &other) const
    {
        return chains == other.chains && questions == other.questions && components == other.components;
    }
    bool operator!=(const AnsweredExecutionData &other) const { return !(*this == other); }
};
