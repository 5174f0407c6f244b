/*
 * Carries one row of a question from a chain selected earlier as a plain value, tied to its chain
 * by selectedChainId and compared field by field.
 */
#pragma once

#include <QString>

/** A question of a chain selected earlier (table "selectedquestiondata"). */
struct SelectedQuestionData
{
    int id = 0;
    int selectedChainId = 0;
    int executionId = 0;
    int position = 0;
    QString title;
    QString sExecutionId;

    SelectedQuestionData() = default;
    /* Here executionId comes before position, the reverse of SelectedChainData: (5, 2, 40, 1, ...)
       gives executionId 40 and position 1. All four are ints, so the compiler does not notice a
       swap. */
    SelectedQuestionData(int id, int selectedChainId, int executionId, int position, const QString &title,
                         const QString &sExecutionId)
        : id(id)
        , selectedChainId(selectedChainId)
        , executionId(executionId)
        , position(position)
        , title(title)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const SelectedQuestionData &other) const
    {
        return id == other.id && selectedChainId == other.selectedChainId && executionId == other.executionId
            && position == other.position && title == other.title && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const SelectedQuestionData &other) const { return !(*this == other); }
};
