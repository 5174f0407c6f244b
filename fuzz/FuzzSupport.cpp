#include "FuzzTarget.h"

#include <QCoreApplication>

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
    qInstallMessageHandler(dropMessage);
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "telvarion-fuzz";
        static char *argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}
