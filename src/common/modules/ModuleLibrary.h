#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

/**
 * Finds and loads a module of the program: a library built beside it and loaded on first use, so that
 * what it stands on is mapped only once the feature runs, never while the program starts.
 * Modules are looked for beside the running program first (the build tree's modules/, an install's
 * ../lib/telvarion wherever it was installed), then in the build tree's modules/ for a program that runs
 * from that build tree, then in the configured install folder. TELVARION_MODULE_DIR, when set, names
 * the only folder searched. A module counts only when its build word is the program's: one of an older
 * install or of another build is passed over, with the reason logged.
 * A loaded module stays loaded until the process ends: what it made may live that long.
 */
class ModuleLibrary
{
public:
    /** One entry point: its name and where its address goes. */
    struct Symbol
    {
        const char *name;
        QFunctionPointer *address;
    };

    /** The entry point of every module that gives its build word. */
    static constexpr const char *buildWordSymbol = "telvarion_module_build_word";

    /** The folders searched, in order, for a program that runs from programFolder. */
    static QStringList searchFolders(const QString &programFolder);
    /** The folders searched by this process. */
    static QStringList searchFolders();

    /**
     * Loads the first module of the name found in the search folders that is of this build and has
     * every symbol, and writes their addresses; false with the reasons in error (and every address
     * null) when none does.
     */
    static bool load(const QString &fileName, const QVector<Symbol> &symbols, QString &error);
    /** The same over the given folders; the path of the module loaded goes to loadedPath. */
    static bool load(const QStringList &folders, const QString &fileName, const QVector<Symbol> &symbols,
                     QString &error, QString *loadedPath = nullptr);

    /** The build word of this program, which its modules must give. */
    static const char *buildWord();

    /** Where this build tree keeps its modules, and where an install of it keeps them. */
    static QString buildModuleFolder();
    static QString installModuleFolder();

private:
    static QString buildFolder();
    static QString folderFromProgram();
};
