#include "platform/AuroraApplication.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication *application = Aurora::Application::application(argc, argv);
    const int result = application->exec();
    delete application;
    return result;
}
