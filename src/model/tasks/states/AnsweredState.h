#pragma once

#include <QString>

/** Progress of one vertex of the task state graph. */
enum class AnsweredState : int {
    ToDo = 0,
    InProgress = 1,
    Done = 2,
    None = 3,
};

/** The translated display text; empty for None and values outside the table. */
QString answeredStateText(AnsweredState state);
