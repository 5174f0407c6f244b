#pragma once

#include <QString>

class AudioModule;

/**
 * The audio module, loaded on the first call (thread-safe, once per process). Null when it cannot be
 * loaded: the reason is then logged at each call and written to error when given.
 */
const AudioModule *audioModule(QString *error = nullptr);
