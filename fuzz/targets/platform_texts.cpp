// Texts the platform hands the program: pushes as the push service delivers them (the JSON list read
// by the push client, each push's data read by the notifications controller, shown through the desktop
// notification service and kept as a notification record), and the identity provider's sign-in reply
// as the sign-in page passes it to the sign-in use case (refused, or its agent data and headers stored).

#define TELVARION_FUZZ_NEEDS_ROOT
#include "FuzzTarget.h"

#include "app/CompositionRoot.h"
#include "app/ControlService.h"
#include "app/NotificationsController.h"
#include "interactors/LoginInteractor.h"
#include "platform/push/Client.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>

namespace {

/** The desktop notification service, served by this process itself: it numbers notifications 1 to 16 in turn. */
class NotificationService : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return QString(); }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() == QLatin1String("Notify"))
            connection.send(message.createReply(QVariantList{QVariant::fromValue(uint(m_next++ % 16 + 1))}));
        else
            connection.send(message.createReply());
        return true;
    }

private:
    uint m_next = 0;
};

NotificationsController &controller()
{
    static NotificationsController *made = nullptr;
    if (made)
        return *made;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        static NotificationService service;
        bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &service);
        bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    made = new NotificationsController(nullptr, {ControlService::noGuiSwitch()}, &fuzzRoot(), nullptr,
                                       QStringLiteral("/nonexistent/applicationid"));
    return *made;
}

} // namespace

TELVARION_FUZZ_TARGET(platform_texts)
{
    const QString text = QString::fromUtf8(input);
    NotificationsController &pushes = controller();
    pushes.pushClient()->deliverPushes(text);
    // A single push's data as it comes, too.
    pushes.pushClient()->deliverPush(text, QStringLiteral("title"), QStringLiteral("message"));

    fuzzRoot().loginInteractor()->loginEsia(text, [] {}, [](const QString &) {});
    fuzzProcessEvents();
}
