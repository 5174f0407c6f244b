/*
 * Finds a module's library in an ordered list of folders and resolves the symbols asked for. A
 * candidate must load, return the same build word as the program and hold each symbol; the first
 * that does wins, and one that fails is unloaded before the next folder is tried. The symbol
 * addresses belong to the caller and are set together or all left null.
 */
#include "common/modules/ModuleLibrary.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstring>

namespace {

using BuildWordFunction = const char *(*)();

bool isInside(const QString &folder, const QString &root)
{
    // Canonical paths resolve links and "..", and are empty for a path that does not exist, which
    // then counts as outside.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalFolder.isEmpty() || canonicalRoot.isEmpty())
        return false;
    // The added slash keeps siblings apart: /work/build-old starts with /work/build but not with
    // /work/build/.
    return canonicalFolder == canonicalRoot || canonicalFolder.startsWith(canonicalRoot + QLatin1Char('/'));
}

/** Why the loaded library is not this program's module; empty when it is. */
QString foreignReason(QLibrary &library)
{
    const auto word = reinterpret_cast<BuildWordFunction>(library.resolve(ModuleLibrary::buildWordSymbol));
    if (!word)
        return QStringLiteral("%1 gives no build word: it is not a module of this program").arg(library.fileName());
    const char *given = word();
    if (!given || std::strcmp(given, ModuleLibrary::buildWord()) != 0) {
        return QStringLiteral("%1 belongs to another build of the program (build word %2, this program's is %3)")
            .arg(library.fileName(), QString::fromLatin1(given ? given : ""), QString::fromLatin1(ModuleLibrary::buildWord()));
    }
    return QString();
}

} // namespace

QStringList ModuleLibrary::searchFolders(const QString &programFolder)
{
    const QDir program(programFolder);
    // The order is the order of preference, since load() takes the first folder with a fitting
    // module.
    QStringList folders = {QDir::cleanPath(program.filePath(QStringLiteral("modules"))),
                           QDir::cleanPath(program.filePath(folderFromProgram()))};
    // An installed program never takes the build tree's modules: that tree may be newer, older or gone.
    if (isInside(programFolder, buildFolder()))
        folders << buildModuleFolder();
    folders << installModuleFolder();
    folders.removeDuplicates();
    return folders;
}

QStringList ModuleLibrary::searchFolders()
{
    // When set, the variable replaces the whole list, with no fallback to the usual folders.
    const QString folder = qEnvironmentVariable("TELVARION_MODULE_DIR");
    if (!folder.isEmpty())
        return {folder};
    return searchFolders(QCoreApplication::applicationDirPath());
}

bool ModuleLibrary::load(const QString &fileName, const QVector<Symbol> &symbols, QString &error)
{
    return load(searchFolders(), fileName, symbols, error);
}

bool ModuleLibrary::load(const QStringList &folders, const QString &fileName, const QVector<Symbol> &symbols,
                         QString &error, QString *loadedPath)
{
    const auto clear = [&symbols] {
        for (const Symbol &symbol : symbols)
            *symbol.address = nullptr;
    };
    QStringList reasons;
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        // A missing file adds no reason; the final message names the folders searched anyway.
        if (!QFileInfo::exists(path))
            continue;
        // Destroying a QLibrary does not unload it, so the resolved addresses outlive this object.
        QLibrary library(path);
        if (!library.load()) {
            reasons << library.errorString();
            continue;
        }
        const QString foreign = foreignReason(library);
        if (!foreign.isEmpty()) {
            qWarning().noquote() << QStringLiteral("Module passed over: %1").arg(foreign);
            reasons << foreign;
            library.unload();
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
            // Never unloaded (see the class).
            qInfo().noquote() << QStringLiteral("Module loaded: %1").arg(path);
            if (loadedPath)
                *loadedPath = path;
            error.clear();
            return true;
        }
        // Symbols resolved before the missing one point into the library about to be unloaded, so
        // they are reset first.
        clear();
        library.unload();
    }
    // Also covers the case where no folder held the file and the addresses were not touched yet.
    clear();
    error = QStringLiteral("the module %1 was not found in %2").arg(fileName, folders.join(QStringLiteral(", ")));
    if (!reasons.isEmpty())
        error += QStringLiteral(" (%1)").arg(reasons.join(QStringLiteral("; ")));
    return false;
}
