/*
 * Carries one state value with its text and colour, tied to a question and a stage by their ids,
 * as a plain comparable record.
 */
#pragma once

#include <QString>

/** A state that an answer can give a question in a stage (table "StateData"). */
struct StateData
{
    int value = 0;
    int questionId = 0;
    int stageId = 0;
    QString text;
    QString color;

    StateData() = default;
    StateData(int value, int questionId, int stageId, const QString &text, const QString &color)
        : value(value)
        , questionId(questionId)
        , stageId(stageId)
        , text(text)
        , color(color)
    {
    }

    /* The ids count as well as the look: the same value, text and colour for another question or
       stage is a different state. */
    bool operator==(const StateData &other) const
    {
        return value == other.value && questionId == other.questionId && stageId == other.stageId
            && text == other.text && color == other.color;
    }
    bool operator!=(const StateData &other) const { return !(*this == other); }
};
