/*
 * Gives the tests' source folder as a path fixed at compile time.
 */
#include "SourceFolders.h"

QString testsSourceFolder()
{
    return QStringLiteral(TELVARION_TESTS_SOURCE_DIR);
}
