#pragma once

#include <QtGlobal>

/**
 * Grows with every row written to or deleted from the answered chains, questions and components and
 * the executions of the database, whoever writes them: answers read at one value are still what
 * storage holds while it stays the same.
 */
quint64 storedAnswersRevision();

/**
 * Grows with every row written to or deleted from the answered chains and questions and the executions
 * of the database: rows written to those tables are still the last ones written while it stays the same.
 */
quint64 storedChainsRevision();

/** Rows written inside a savepoint were taken back: both revisions grow, as the rows may be among them. */
void storedRowsRolledBack();
