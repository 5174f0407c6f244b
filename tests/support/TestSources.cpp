/*
 * Joins a relative path to the compiled-in tests folder and normalises the result.
 */
#include "TestSources.h"

#include <QDir>

QString TestSources::filePath(const QString &relative)
{
    return QDir::cleanPath(QStringLiteral(TELVARION_TESTS_SOURCE_DIR) + QLatin1Char('/') + relative);
}
