/*
 * Keeps the part of an answered question that the progress screen needs. fromAnsweredQuestion
 * fills it from an AnsweredQuestionData, and ChainProgressItem holds a list of such entries, so
 * comparing two chain entries compares these as well. No execution id is kept, so entries of
 * different executions can be equal.
 */
#pragma once

#include "model/content/answers/AnsweredQuestionData.h"

#include <QString>

/** The progress-screen entry of one answered question. */
struct QuestionProgressItem
{
    int chainId = 0;
    int questionId = 0;
    int answeredPosition = 0;
    QString title;
    QString description;
    /** 1 when every component of the question holds a valid answer, else 0. */
    int validComponents = 0;
    int position = 0;

    QuestionProgressItem() = default;
    QuestionProgressItem(int chainId, int questionId, int answeredPosition, const QString &title,
                         const QString &description, int validComponents, int position)
        : chainId(chainId)
        , questionId(questionId)
        , answeredPosition(answeredPosition)
        , title(title)
        , description(description)
        , validComponents(validComponents)
        , position(position)
    {
    }

    static QuestionProgressItem fromAnsweredQuestion(const AnsweredQuestionData &question)
    {
        /* The question's own id goes second, after the chain id. Both are int, so a swap would
           compile and file the entry under the wrong chain. */
        return QuestionProgressItem(question.chainId, question.id, question.answeredPosition, question.title,
                                    question.description, question.validComponents ? 1 : 0,
                                    question.position);
    }

    /* The constructor takes any int as validComponents, and 2 would not equal 1 here although both
       are nonzero; fromAnsweredQuestion yields only 0 or 1. */
    bool operator==(const QuestionProgressItem &other) const
    {
        return chainId == other.chainId && questionId == other.questionId
            && answeredPosition == other.answeredPosition && title == other.title
            && description == other.description && validComponents == other.validComponents
            && position == other.position;
    }
    bool operator!=(const QuestionProgressItem &other) const { return !(*this == other); }
};
