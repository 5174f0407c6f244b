#pragma once

#include "platform/push/Push.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CompositionRoot;
class QQuickView;

namespace Aurora {
namespace PushNotifications {
class Client;
}
} // namespace Aurora

/**
 * Registers the program with the push service, shows every push as a system notification and keeps
 * it, and opens what a tapped notification points to once the view comes forward.
 */
class NotificationsController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString applicationId READ applicationId NOTIFY applicationIdChanged)
    Q_PROPERTY(QString registrationId READ registrationId NOTIFY registrationIdChanged)

public:
    /**
     * Starts the push client and shows the view unless the arguments hold the no-GUI switch. The view
     * may be null: the first showGui() then makes one, which the controller owns.
     */
    NotificationsController(QObject *parent, const QStringList &arguments, CompositionRoot *root, QQuickView *view,
                            const QString &applicationIdFile = defaultApplicationIdFile());
    ~NotificationsController() override;

    static QString defaultApplicationIdFile();
    /** The file's text without surrounding white space, up to a NUL byte; a fixed text when unreadable. */
    static QString readApplicationId(const QString &filePath);

    QString applicationId() const;
    QString registrationId() const { return m_registrationId; }
    Aurora::PushNotifications::Client *pushClient() const { return m_pushClient; }
    QQuickView *view() const { return m_view; }

signals:
    void applicationIdChanged(QString applicationId);
    void registrationIdChanged(QString registrationId);

public slots:
    void showGui();
    // uint, the D-Bus type of the notification service's signals (the same as uint32_t here).
    void actionInvoked(uint id, QString action_key);
    void notificationClosed(uint id, uint reason);

private:
    void setApplicationId(const QString &id);
    void setRegistrationId(const QString &id);
    void onPushNotifications(const Aurora::PushNotifications::PushList &pushes);
    void showPush(const Aurora::PushNotifications::Push &push);
    void bringViewForward();
    bool isCurrentPageFullHeight() const;
    void openPushTarget(int pushId);

    CompositionRoot *m_root;
    QQuickView *m_view;
    // Only a view this controller made itself; main's view is main's.
    std::unique_ptr<QQuickView> m_ownedView;
    Aurora::PushNotifications::Client *m_pushClient;
    QString m_registrationId;
    uint m_pushId = 0;
};
