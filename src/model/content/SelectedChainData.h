/*
 * Carries one row of a chain selected earlier as a plain value, with a constructor that sets every
 * field and an equality that compares every field.
 */
#pragma once

#include <QString>

/** A chain selected earlier (table "selectedchaindata"). */
struct SelectedChainData
{
    int id = 0;
    int selectedChainId = 0;
    int position = 0;
    int executionId = 0;
    QString name;
    QString sExecutionId;

    SelectedChainData() = default;
    /* Four ints stand in a row, so swapped ones still compile. Here position comes before
       executionId, while SelectedQuestionData takes them the other way round: (5, 2, 1, 40, ...)
       gives position 1 and executionId 40. */
    SelectedChainData(int id, int selectedChainId, int position, int executionId, const QString &name,
                      const QString &sExecutionId)
        : id(id)
        , selectedChainId(selectedChainId)
        , position(position)
        , executionId(executionId)
        , name(name)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const SelectedChainData &other) const
    {
        return id == other.id && selectedChainId == other.selectedChainId && position == other.position
            && executionId == other.executionId && name == other.name && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const SelectedChainData &other) const { return !(*this == other); }
};
