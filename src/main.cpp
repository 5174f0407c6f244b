#include "app/CompositionRoot.h"
#include "app/ControlService.h"
#include "app/NotificationsController.h"
#include "app/TerminationSignals.h"
#include "platform/AuroraApplication.h"

#include <QGuiApplication>
#include <QQuickView>

#include <memory>

namespace {

// The first instance: builds every service, sets the view up and runs the event loop.
int runFirstInstance(QGuiApplication *application, const QStringList &arguments)
{
    // Taken over first: a signal during the build below is a quit as soon as the event loop runs.
    TerminationSignals endOnSignals;
    // The adaptor is on the bus from the moment the name is ours: a second start during the build
    // below is answered once the event loop runs, instead of being refused and lost.
    auto *controlService = new ControlService(application);

    CompositionRoot root;
    root.storeUniqueDeviceId();
    std::unique_ptr<QQuickView> view(Aurora::Application::createView());
    root.setupView(view.get());

    // Shows the view unless the arguments hold the no-GUI switch.
    auto *notifications = new NotificationsController(application, arguments, &root, view.get());
    QObject::connect(controlService, &ControlService::showGui, notifications, &NotificationsController::showGui);
    root.startPositioningAfterFirstFrame(view.get());

    const int result = application->exec();
    // Nothing that reaches the view models may outlive the root.
    delete notifications;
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
