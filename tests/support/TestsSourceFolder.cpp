#include "TestsSourceFolder.h"

#include <QDir>

QString testsSourcePath(const QString &relative)
{
    // Given to this one source only, so that every other test source compiles the same in any clone.
    return QDir(QStringLiteral(TELVARION_TESTS_SOURCE_DIR)).filePath(relative);
}
