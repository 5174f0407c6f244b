#include "app/CompositionRoot.h"
#include "app/ControlService.h"
#include "platform/AuroraApplication.h"

#include <QGuiApplication>
#include <QQuickView>

#include <memory>

namespace {

void raise(QQuickView *view)
{
    view->show();
    // Headless platforms have no window stack to raise in, and say so on every call.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        view->raise();
        view->requestActivate();
    }
}

// The first instance: builds every service, shows the view and runs the event loop.
int runFirstInstance(QGuiApplication *application, const QStringList &arguments)
{
    // The adaptor is on the bus from the moment the name is ours: a second start during the build
    // below is answered once the event loop runs, instead of being refused and lost.
    auto *controlService = new ControlService(application);

    CompositionRoot root;
    root.storeUniqueDeviceId();
    std::unique_ptr<QQuickView> view(Aurora::Application::createView());
    root.setupView(view.get());

    if (!arguments.contains(ControlService::noGuiSwitch()))
        raise(view.get());
    QObject::connect(controlService, &ControlService::showGui, view.get(), [&view] { raise(view.get()); });

    const int result = application->exec();
    view.reset();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication *application = Aurora::Application::application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("team.brisamontech"));
    QCoreApplication::setApplicationName(QStringLiteral("Telvarion"));

    const QStringList arguments = ControlService::applicationArguments(
        QCoreApplication::arguments(), QCoreApplication::applicationFilePath());

    int result = 0;
    // Taking the name is atomic on the bus: of two starts at once exactly one wins, and the other
    // only forwards its arguments, touching no database and no view.
    if (ControlService::claimServiceName() == ControlService::NameClaim::OwnedElsewhere)
        result = ControlService::sendApplicationArgs(arguments);
    else
        result = runFirstInstance(application, arguments);

    delete application;
    return result;
}
