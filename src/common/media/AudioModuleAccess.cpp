/*
 * Loads the audio library once and keeps the outcome, module or reason, in a function-local
 * static, so a failed load is reported again at later calls but not tried again.
 */
#include "common/media/AudioModuleAccess.h"

#include "common/media/audio/AudioModule.h"
#include "common/modules/ModuleLibrary.h"

#include <QDebug>

namespace {

struct LoadedAudioModule
{
    const AudioModule *module = nullptr;
    QString error;
};

LoadedAudioModule loadAudioModule()
{
    LoadedAudioModule loaded;
    QFunctionPointer entry = nullptr;
    if (ModuleLibrary::load(QStringLiteral("libtelvarion_audio.so"), {{AudioModuleSymbols::moduleSymbol, &entry}},
                            loaded.error)) {
        loaded.module = reinterpret_cast<TelvarionAudioModule>(entry)();
        // load() clears the error on success, so an entry point that returns null needs a reason
        // of its own here.
        if (!loaded.module)
            loaded.error = QStringLiteral("the audio module gave no entry");
    }
    return loaded;
}

} // namespace

const AudioModule *audioModule(QString *error)
{
    static const LoadedAudioModule loaded = loadAudioModule();
    if (!loaded.module)
        qWarning().noquote() << QStringLiteral("Audio cannot be recorded or played: %1").arg(loaded.error);
    if (error)
        *error = loaded.error;
    return loaded.module;
}
