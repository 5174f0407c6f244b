#pragma once

#include "model/content/SelectedChainData.h"
#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredQuestionData.h"

#include <boost/optional.hpp>

#include <QList>

// What the answer writers look up for one answered chain among an execution's stored rows.

/** The questions answered in that pass of the chain, in stored order. */
inline QList<AnsweredQuestionData> questionsOfChain(const QList<AnsweredQuestionData> &questions,
                                                    const AnsweredChainData &chain)
{
    QList<AnsweredQuestionData> found;
    for (const AnsweredQuestionData &question : questions) {
        if (question.chainId == chain.id && question.answeredPosition == chain.answeredPosition)
            found.append(question);
    }
    return found;
}

/** The chain the server selected for that pass, from the first selection stored for it. */
inline boost::optional<int> selectedChainIdOf(const QList<SelectedChainData> &selectedChains,
                                              const AnsweredChainData &chain)
{
    for (const SelectedChainData &selected : selectedChains) {
        if (selected.id == chain.id && selected.position == chain.answeredPosition)
            return selected.selectedChainId;
    }
    return boost::none;
}
