/*
 * Creates the Qt GUI application before any registered test class runs, and returns their combined
 * result.
 */
#include "TestRegistry.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    application.setOrganizationName(QStringLiteral("team.brisamontech"));
    application.setApplicationName(QStringLiteral("Telvarion"));
    return TestRegistry::runAll(argc, argv);
}
