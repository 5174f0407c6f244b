#pragma once

#include "platform/push/Push.h"

#include <QObject>
#include <QString>

namespace Aurora {
namespace PushNotifications {

/**
 * Stand-in for the platform's push client. There is no push service here: the client exports
 * itself on the session bus under the program's connection, at objectPath with interfaceName, and
 * whoever reaches it there (a test, or a developer with dbus-send) hands it registration ids and
 * pushes, which it passes on as the real client's signals.
 */
class Client : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "team.brisamontech.Telvarion.PushClient")

public:
    explicit Client(QObject *parent = nullptr);
    ~Client() override;

    static QString objectPath();
    static QString interfaceName();

    QString applicationId() const { return m_applicationId; }
    void setApplicationId(const QString &applicationId) { m_applicationId = applicationId; }
    /** Asks the push service for a registration id; the answer arrives as registrationId(). */
    void registrate();
    bool isPushSystemReady() const { return m_ready; }
    /** How many times registrate() was called. */
    int registrationRequests() const { return m_registrationRequests; }

public slots:
    // What the push service would do; exported on the bus.
    Q_SCRIPTABLE void deliverRegistrationId(const QString &registrationId);
    Q_SCRIPTABLE void deliverPush(const QString &data, const QString &title, const QString &message);
    /** A JSON array of objects with "data", "title" and "message", delivered as one list. */
    Q_SCRIPTABLE void deliverPushes(const QString &pushesJson);
    Q_SCRIPTABLE void setPushSystemReady(bool ready);
    Q_SCRIPTABLE void failRegistration();
    Q_SCRIPTABLE void deactivate();

signals:
    void clientInactive();
    void pushSystemReadinessChanged(bool ready);
    void registrationId(const QString &registrationId);
    void registrationError();
    void notifications(const Aurora::PushNotifications::PushList &pushes);

private:
    QString m_applicationId;
    bool m_ready = false;
    bool m_exported = false;
    int m_registrationRequests = 0;
};

} // namespace PushNotifications
} // namespace Aurora
