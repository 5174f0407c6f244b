#pragma once

#include <QString>

/**
 * Files of the test tree itself, for fixtures shared by several areas: only the one source behind this
 * class is compiled with the folder, so the others compile the same in a clone elsewhere.
 */
class TestSources
{
public:
    /** The path of a file given relative to the "tests" folder. */
    static QString filePath(const QString &relative);
};
