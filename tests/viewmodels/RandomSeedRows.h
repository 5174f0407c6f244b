#pragma once

#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <algorithm>

/** The rows of a test function that runs random sequences (or days) by their seeds. */
namespace RandomSeeds {

/**
 * The seeds of a class's rows: batches of a few sequences each, so that a row stays well within a test
 * function's time limit. TELVARION_RANDOM_SEED runs that sequence alone instead (TELVARION_RANDOM_SEQUENCES:
 * as many from there).
 */
inline void addSeedRows(unsigned first, int sequences, int perRow)
{
    QTest::addColumn<unsigned>("from");
    QTest::addColumn<unsigned>("to");
    bool chosen = false;
    const unsigned seed = unsigned(qEnvironmentVariableIntValue("TELVARION_RANDOM_SEED", &chosen));
    if (chosen) {
        const int count = qEnvironmentVariableIsSet("TELVARION_RANDOM_SEQUENCES")
                              ? qEnvironmentVariableIntValue("TELVARION_RANDOM_SEQUENCES")
                              : 1;
        QTest::newRow("chosen seeds") << seed << seed + unsigned(count);
        return;
    }
    for (unsigned from = first; from < first + unsigned(sequences); from += unsigned(perRow)) {
        const unsigned to = std::min(from + unsigned(perRow), first + unsigned(sequences));
        QTest::newRow(qPrintable(QStringLiteral("seeds %1-%2").arg(from).arg(to - 1))) << from << to;
    }
}

/**
 * Runs the day of each seed of the row (its "from" and "to"), each a Day(seed) whose run() gives what failed in it:
 * everything that failed, one line or more per day; empty when every day held.
 */
template <typename Day>
QString failedDays()
{
    QFETCH(unsigned, from);
    QFETCH(unsigned, to);
    QStringList failures;
    for (unsigned seed = from; seed < to; ++seed)
        failures << Day(seed).run();
    return failures.join(QLatin1Char('\n'));
}

} // namespace RandomSeeds
