#pragma once

#include <QString>

/**
 * Runs a test class of this test binary again in a child process whose module folder is empty, so that
 * its cases see the program as it is without the modules it loads on first use.
 */
class WithoutModules
{
public:
    /** Whether this process is such a child: the parent's case skips itself there. */
    static bool inChild();
    /** Runs the class in a child; false with the child's output when it did not finish or failed. */
    static bool run(const QString &testClass, QString *output);
};
