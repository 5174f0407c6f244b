#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

/** SQLite refuses statements with more bound values than this (its oldest default limit is 999). */
constexpr int sqlMaxBoundValues = 900;

/** "?, ?, ?" for 3; empty for 0 or less. */
QString sqlPlaceholders(int count);

/** "(?, ?, ?), (?, ?, ?)" for 2 rows of 3 columns; empty for no rows. */
QString sqlValuesPlaceholders(int rows, int columns);

/** Values cut into runs of at most chunkSize, so that each run fits one statement's placeholders. */
QList<QVariantList> sqlBindChunks(const QVariantList &values, int chunkSize = sqlMaxBoundValues);
