/*
 * Passes changes of EXIF tags on to a library that is loaded when first needed. Both public
 * functions log the request, fetch the shared entry points, turn the paths into the file system's
 * bytes and translate the module's int into a bool and a KeptFile outcome. A failed load is kept
 * for the process, so later calls fail with the same reason.
 */
#include "common/media/ExifTagAccess.h"

#include "common/media/exif/ExifTagModule.h"
#include "common/modules/ModuleLibrary.h"

#include <QDebug>
#include <QFile>

namespace {

/** The module's entry points, looked up once per process; a failed look-up is kept with its reason. */
struct ExifModule
{
    TelvarionExifWriteTag write = nullptr;
    TelvarionExifRemoveTag remove = nullptr;
    QString error;

    bool isLoaded() const { return write && remove; }
};

ExifModule loadExifModule()
{
    ExifModule module;
    // The look-up fills untyped function pointers; they are cast to their real signatures only
    // after both were found. Otherwise both members stay null and isLoaded() is false.
    QFunctionPointer write = nullptr;
    QFunctionPointer remove = nullptr;
    if (ModuleLibrary::load(QStringLiteral("libtelvarion_exif.so"),
                            {{ExifTagModule::writeSymbol, &write}, {ExifTagModule::removeSymbol, &remove}},
                            module.error)) {
        module.write = reinterpret_cast<TelvarionExifWriteTag>(write);
        module.remove = reinterpret_cast<TelvarionExifRemoveTag>(remove);
    }
    return module;
}

// Loaded on the first tag written or removed; the look-up is thread-safe and happens once.
const ExifModule *exifModule()
{
    static const ExifModule module = loadExifModule();
    if (!module.isLoaded()) {
        qWarning().noquote() << QStringLiteral("EXIF tags cannot be changed: %1").arg(module.error);
        return nullptr;
    }
    return &module;
}

/** The module's result as the program acts on it. */
bool ended(int result, KeptFile::Outcome *why)
{
    // A result other than Done or NoRoom, even one outside the enumeration, counts as Failed.
    if (why)
        *why = result == TelvarionExifDone    ? KeptFile::Written
               : result == TelvarionExifNoRoom ? KeptFile::NoRoom
                                               : KeptFile::Failed;
    return result == TelvarionExifDone;
}

} // namespace

bool writeExifTag(const QString &inputPath, const char *ifdName, const char *tagName, const char *value,
                  const QString &outputPath, KeptFile::Outcome *why)
{
    qInfo() << "Write tag:" << tagName << "to file:" << (outputPath.isEmpty() ? inputPath : outputPath);
    // With a null value the module would take neither its set nor its remove branch: it would only
    // show the tag and could report Done without saving.
    if (!value) {
        qWarning() << "No value to write for EXIF tag" << tagName;
        return ended(TelvarionExifFailed, why);
    }
    const ExifModule *module = exifModule();
    if (!module)
        return ended(TelvarionExifFailed, why);
    // Both byte arrays are named locals because constData() points into them and has to stay valid
    // during the call.
    const QByteArray input = QFile::encodeName(inputPath);
    const QByteArray output = QFile::encodeName(outputPath.isEmpty() ? inputPath : outputPath);
    return ended(module->write(input.constData(), ifdName, tagName, value, output.constData()), why);
}

bool removeExifTag(const QString &inputPath, const char *ifdName, const char *tagName, const QString &outputPath,
                   KeptFile::Outcome *why)
{
    qInfo() << "Remove tag:" << tagName << "from file:" << (outputPath.isEmpty() ? inputPath : outputPath);
    const ExifModule *module = exifModule();
    if (!module)
        return ended(TelvarionExifFailed, why);
    const QByteArray input = QFile::encodeName(inputPath);
    const QByteArray output = QFile::encodeName(outputPath.isEmpty() ? inputPath : outputPath);
    return ended(module->remove(input.constData(), ifdName, tagName, output.constData()), why);
}
