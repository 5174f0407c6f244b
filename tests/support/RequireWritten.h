#pragma once

#include <QTest>

/**
 * A write a fixture makes to set a scene must take. Inside a test function prefer QVERIFY, which also stops
 * it; this one serves where QVERIFY cannot return (constructors, helpers that return a value): a refused
 * write fails the running test at the line that asked for it, so a scene never stands on data it lacks.
 */
#define REQUIRE_WRITTEN(expression)                                                                            \
    do {                                                                                                       \
        if (!(expression))                                                                                     \
            QTest::qFail("refused write: " #expression, __FILE__, __LINE__);                                   \
    } while (false)
