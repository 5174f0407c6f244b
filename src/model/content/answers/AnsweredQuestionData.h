/*
 * Describes one question of one pass, with the chain, pass and execution ids beside its own id.
 * QuestionProgressItem::fromAnsweredQuestion reads it for the progress screen, leaving out both
 * execution ids and turning the validity flag into a number.
 */
#pragma once

#include <QString>

/** One question in one pass of its chain (table "answeredquestiondata"). */
struct AnsweredQuestionData
{
    int id = 0;
    int chainId = 0;
    int answeredPosition = 0;
    int executionId = 0;
    QString title;
    QString description;
    /** Every component of the question holds a valid answer. */
    bool validComponents = false;
    int position = 0;
    QString sExecutionId;

    AnsweredQuestionData() = default;
    AnsweredQuestionData(int id, int chainId, int answeredPosition, int executionId, const QString &title,
                         const QString &description, bool validComponents, int position,
                         const QString &sExecutionId)
        : id(id)
        , chainId(chainId)
        , answeredPosition(answeredPosition)
        , executionId(executionId)
        , title(title)
        , description(description)
        , validComponents(validComponents)
        , position(position)
        , sExecutionId(sExecutionId)
    {
    }

    /* Leaves out validComponents and sExecutionId, which the "..." in the text stands for, so two
       unequal questions can print the same. */
    QString toString() const;

    /* The validity flag is compared too, so a question whose flag changes no longer equals its
       earlier copy, even with the same ids and texts. */
    bool operator==(const AnsweredQuestionData &other) const
    {
        return id == other.id && chainId == other.chainId && answeredPosition == other.answeredPosition
            && executionId == other.executionId && title == other.title && description == other.description
            && validComponents == other.validComponents && position == other.position
            && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const AnsweredQuestionData &other) const { return !(*this == other); }
};
