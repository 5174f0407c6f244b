/*
 * Publishes the application object on the session bus and makes one running process answer for
 * every start. A start tries claimServiceName; when another process holds the name,
 * sendApplicationArgs delivers its arguments there, and the adaptor in that process turns them
 * into the showGui signal. The adaptor's destructor withdraws both the object and the name.
 */
#include "app/ControlService.h"

#include "common/constants/DBusNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {
const QString &kServiceName = ApplicationDBusNames::service;
const QString &kObjectPath = ApplicationDBusNames::objectPath;
const QString &kInterfaceName = ApplicationDBusNames::interfaceName;
const QString &kArgumentsMethod = ApplicationDBusNames::argumentsMethod;
const QString &kWakeUpMethod = ApplicationDBusNames::wakeUpMethod;
const QString kNoGuiSwitch = QStringLiteral("/no-gui");
} // namespace

ControlService::ControlService(QObject *application)
    : QDBusAbstractAdaptor(application)
{
    setAutoRelaySignals(true);
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.registerObject(kObjectPath, application, QDBusConnection::ExportAdaptors);
    // The name may already be held, for instance through claimServiceName; then nothing is
    // registered again. A refusal is only logged.
    if (!isServiceRegistered() && !bus.registerService(kServiceName))
        qWarning("Could not register the service name %s", qPrintable(kServiceName));
}

ControlService::~ControlService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kObjectPath, QDBusConnection::UnregisterNode);
    bus.unregisterService(kServiceName);
}

bool ControlService::isServiceRegistered()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    const QDBusReply<bool> reply = bus->isServiceRegistered(kServiceName);
    return reply.isValid() && reply.value();
}

ControlService::NameClaim ControlService::claimServiceName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *busInterface = bus.interface();
    if (!bus.isConnected() || !busInterface)
        return NameClaim::NoBus;

    // Not queueing makes the bus refuse at once instead of granting the name later, and forbidding
    // replacement keeps a later start from taking it over.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        busInterface->registerService(kServiceName, QDBusConnectionInterface::DontQueueService,
                                      QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return NameClaim::NoBus;
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? NameClaim::Claimed
                                                                          : NameClaim::OwnedElsewhere;
}

int ControlService::sendApplicationArgs(const QStringList &arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(kServiceName, kObjectPath, kInterfaceName, kArgumentsMethod);
    // The list is wrapped in one variant, so it travels as a single string-list argument, as
    // handleApplicationArgs expects.
    message.setArguments({QVariant(arguments)});
    QDBusConnection::sessionBus().call(message, QDBus::Block, -1);
    return 0;
}

QStringList ControlService::applicationArguments(QStringList arguments, const QString &applicationFilePath)
{
    // With the path /opt/app, the list "/opt/app", "/no-gui" becomes "/no-gui"; a first argument
    // spelled "./app" does not match and stays.
    if (!arguments.isEmpty() && arguments.first() == applicationFilePath)
        arguments.removeFirst();
    return arguments;
}

QString ControlService::serviceName() { return kServiceName; }
QString ControlService::objectPath() { return kObjectPath; }
QString ControlService::interfaceName() { return kInterfaceName; }
QString ControlService::argumentsMethodName() { return kArgumentsMethod; }
QString ControlService::wakeUpMethodName() { return kWakeUpMethod; }
QString ControlService::noGuiSwitch() { return kNoGuiSwitch; }

void ControlService::handleApplicationArgs(const QStringList &arguments)
{
    // The switch must match a whole argument exactly; an empty list shows the window.
    if (!arguments.contains(kNoGuiSwitch, Qt::CaseSensitive))
        emit showGui();
}

void ControlService::handleApplicationWakeUp()
{
    emit showGui();
}
