#include "common/modules/ModuleLibrary.h"

#include <QFileInfo>
#include <QLibrary>

QStringList ModuleLibrary::candidates(const QString &fileName)
{
    const QString folder = qEnvironmentVariable("TELVARION_MODULE_DIR");
    if (!folder.isEmpty())
        return {folder + QLatin1Char('/') + fileName};
    return {QStringLiteral(TELVARION_INSTALL_MODULE_DIR "/") + fileName,
            QStringLiteral(TELVARION_BUILD_MODULE_DIR "/") + fileName};
}

bool ModuleLibrary::load(const QString &fileName, const QVector<Symbol> &symbols, QString &error)
{
    const auto clear = [&symbols] {
        for (const Symbol &symbol : symbols)
            *symbol.address = nullptr;
    };
    QStringList reasons;
    for (const QString &path : candidates(fileName)) {
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded (see the class).
        QLibrary library(path);
        if (!library.load()) {
            reasons << library.errorString();
            continue;
        }
        bool complete = true;
        for (const Symbol &symbol : symbols) {
            *symbol.address = library.resolve(symbol.name);
            if (!*symbol.address) {
                complete = false;
                reasons << QStringLiteral("%1: %2").arg(path, library.errorString());
                break;
            }
        }
        if (complete) {
            error.clear();
            return true;
        }
        clear();
    }
    clear();
    error = reasons.isEmpty()
        ? QStringLiteral("the module %1 was not found in %2").arg(fileName, candidates(fileName).join(QStringLiteral(", ")))
        : reasons.join(QStringLiteral("; "));
    return false;
}
