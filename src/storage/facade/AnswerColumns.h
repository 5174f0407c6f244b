#pragma once

#include <QString>

class Answer;
struct AnsweredComponentData;

// The columns of a stored answer row that a typed answer fills, and the texts read back from them.
namespace AnswerColumns {

/**
 * Sets the columns the answer's kind owns and the position columns; every other column keeps its
 * value. Polygon and track points live in their own tables and are not written here.
 */
void write(const Answer &answer, AnsweredComponentData &row);

/** "dd.MM.yyyy" as an ISO date; an ISO date stays; anything else gives an empty text. */
QString storedDate(const QString &text);

/** "dd.MM.yyyy HH:mm" or "dd.MM.yyyy H:mm" local time as an ISO UTC date-time; an ISO text stays; else empty. */
QString storedDateTime(const QString &text);

} // namespace AnswerColumns
