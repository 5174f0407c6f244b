#include "FuzzTarget.h"

#include "app/CompositionRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void dropMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // A fatal message is still a finding: end the run the way Qt would.
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void fuzzSetUp()
{
    // TELVARION_FUZZ_MESSAGES keeps the program's messages, to read why a kept input fails.
    if (qEnvironmentVariableIsEmpty("TELVARION_FUZZ_MESSAGES"))
        qInstallMessageHandler(dropMessage);
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "telvarion-fuzz";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("team.brisamontech"));
        QCoreApplication::setApplicationName(QStringLiteral("Telvarion"));
    }
}

CompositionRoot &fuzzRoot()
{
    static CompositionRoot *root = nullptr;
    if (root)
        return *root;
    static QTemporaryDir folder;
    const QDir base(folder.path());
    for (const char *name : {"data", "config", "cache", "home", "installed"})
        base.mkpath(QString::fromLatin1(name));
    qputenv("XDG_DATA_HOME", QFile::encodeName(base.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(base.filePath(QStringLiteral("cache"))));
    qputenv("HOME", QFile::encodeName(base.filePath(QStringLiteral("home"))));
    // Port 1 on the loopback: every request the root sends is refused at once.
    QFile config(base.filePath(QStringLiteral("installed/config.ini")));
    if (config.open(QIODevice::WriteOnly))
        config.write("[backend]\nSERVER_URL=127.0.0.1\nPORT=1\nIS_HTTPS=false\n");
    config.close();
    qputenv("TELVARION_DATA_DIR", QFile::encodeName(base.filePath(QStringLiteral("installed"))));
    root = new CompositionRoot();
    // The root's logger writes every message to its file: the fuzzer keeps its own quiet handler.
    root->logger()->setWriteToFile(false);
    // TELVARION_FUZZ_MESSAGES keeps the program's messages, to read why a kept input fails.
    if (qEnvironmentVariableIsEmpty("TELVARION_FUZZ_MESSAGES"))
        qInstallMessageHandler(dropMessage);
    return *root;
}

void fuzzProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
