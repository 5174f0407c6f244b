/*
 * Restarts the current executable for one test class, with an environment variable naming an empty
 * temporary folder. The same variable tells the child what it is, so a case that checks it does
 * not start another.
 */
#include "WithoutModules.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {
const char *const moduleFolderVariable = "TELVARION_MODULE_DIR";
}

bool WithoutModules::inChild()
{
    return !qEnvironmentVariableIsEmpty(moduleFolderVariable);
}

bool WithoutModules::run(const QString &testClass, QString *output)
{
    // Declared before the process, so the folder outlives it.
    QTemporaryDir noModules;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(moduleFolderVariable), noModules.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {testClass});
    const bool finished = child.waitForFinished(120000);
    *output = QString::fromLocal8Bit(child.readAll());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}
