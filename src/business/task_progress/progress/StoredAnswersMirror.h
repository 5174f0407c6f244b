#pragma once

#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredExecutionData.h"

#include <QList>

class LocalStorage;
struct TaskProgressState;

/**
 * Keeps the state's stored answers as storage holds them without reading the whole execution again
 * after each saved answer: a write the engine makes itself is applied to the copy in memory as well,
 * and only a change made by anyone else (or a write the copy cannot follow) reads them again.
 */
class StoredAnswersMirror
{
public:
    /** Reads the stored answers of the state's execution again unless the copy is current. */
    static void refresh(LocalStorage *storage, TaskProgressState &state);

    /**
     * True when the copy is current and ends with these very rows, values and order alike: writing
     * them again with INSERT OR REPLACE would leave storage as it is.
     */
    static bool holdsLast(const TaskProgressState &state,
                          const QList<AnsweredComponentData> &rows);

    /** The built components storage does not hold yet: an INSERT OR IGNORE leaves the others as they are. */
    static QList<AnsweredComponentData> notStored(const TaskProgressState &state,
                                                  const QList<AnsweredComponentData> &built);

    /**
     * After built chains and questions were written with INSERT OR REPLACE and new components with
     * INSERT OR IGNORE: the copy follows when it was current before the write, read at revisionBefore.
     */
    static void builtStored(TaskProgressState &state, const AnsweredExecutionData &written, quint64 revisionBefore);

    /**
     * After rows of the state's execution were written with INSERT OR REPLACE: storage lists them
     * last, in the order written, and the copy does the same when it was current before the write,
     * read at revisionBefore. Rows of another execution are not in the copy.
     */
    static void replaced(TaskProgressState &state, const QList<AnsweredComponentData> &rows,
                         quint64 revisionBefore);
};
