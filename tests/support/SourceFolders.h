#pragma once

#include <QString>

/** The tests' folder of the source tree (its areas' data folders lie in it), for headers that read test data. */
QString testsSourceFolder();
