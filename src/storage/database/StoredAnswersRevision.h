#pragma once

#include <QtGlobal>

/**
 * Grows with every row written to or deleted from the answered chains, questions and components and
 * the executions of the database, whoever writes them: answers read at one value are still what
 * storage holds while it stays the same.
 */
quint64 storedAnswersRevision();
