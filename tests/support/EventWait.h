#pragma once

#include <QTest>

namespace EventWait {
/**
 * How long a test waits for something the program does (a reply over the network, a call over the bus, a write,
 * a timer) before it calls it missing. It bounds a program that never does it, not a time the program must keep:
 * a machine whose every core is busy takes far less, and a failed wait ends well within the runner's limit of a
 * class.
 */
constexpr int limitMs = 120000;
} // namespace EventWait

// Qt's QTRY_ checks give up after 5 s, and wait twice as long again before they say so; these wait for the
// condition up to the limit above, once, and report it as QVERIFY and QCOMPARE do.
#define TRY_VERIFY(expression)                                                                                 \
    do {                                                                                                       \
        if (!QTest::qWaitFor([&] { return bool(expression); }, EventWait::limitMs))                           \
            QVERIFY(expression);                                                                               \
    } while (false)

#define TRY_VERIFY2(expression, message)                                                                       \
    do {                                                                                                       \
        if (!QTest::qWaitFor([&] { return bool(expression); }, EventWait::limitMs))                           \
            QVERIFY2(expression, message);                                                                     \
    } while (false)

#define TRY_COMPARE(actual, expected)                                                                          \
    do {                                                                                                       \
        if (!QTest::qWaitFor([&] { return bool((actual) == (expected)); }, EventWait::limitMs))               \
            QCOMPARE(actual, expected);                                                                        \
    } while (false)
