#pragma once

#include <QString>

/** A path below the tests' source folder, for fixture files that several areas read. */
QString testsSourcePath(const QString &relative);
