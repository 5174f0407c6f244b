#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

/**
 * Finds and loads a module of the program: a library built beside it and loaded on first use, so that
 * what it stands on is mapped only once the feature runs, never while the program starts. The
 * installed folder is searched first, then the build tree's (the program and the tests run from there);
 * TELVARION_MODULE_DIR, when set, names the only folder searched.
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

    /** The paths tried for the module's file name, in order. */
    static QStringList candidates(const QString &fileName);

    /**
     * Loads the first candidate that has every symbol and writes their addresses; false with the
     * reasons in error (and every address null) when none does.
     */
    static bool load(const QString &fileName, const QVector<Symbol> &symbols, QString &error);
};
