#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVariantList>

#include <functional>

/**
 * The phone's system notification, published to the desktop notification service
 * ("org.freedesktop.Notifications") on the session bus.
 *
 * A replaces-id chosen by the caller (1, 2, ...) names the notification this process published
 * earlier with that id: the service's own id of that notification is what the service is asked to
 * replace. Once the service has answered a publish, replacesId() gives the service's id. A remote
 * action is offered to the service as its key and text; when the user invokes it, the action's D-Bus
 * method is called, as the phone's notification service does by itself.
 */
class Notification : public QObject
{
    Q_OBJECT

public:
    enum Urgency { Low = 0, Normal = 1, Critical = 2 };

    explicit Notification(QObject *parent = nullptr);

    QString appName() const { return m_appName; }
    void setAppName(const QString &appName) { m_appName = appName; }
    QString summary() const { return m_summary; }
    void setSummary(const QString &summary) { m_summary = summary; }
    QString body() const { return m_body; }
    void setBody(const QString &body) { m_body = body; }
    QString subText() const;
    void setSubText(const QString &subText);
    QString previewSummary() const;
    void setPreviewSummary(const QString &previewSummary);
    QString previewBody() const;
    void setPreviewBody(const QString &previewBody);
    /** Milliseconds; -1 leaves it to the service. */
    int expireTimeout() const { return m_expireTimeout; }
    void setExpireTimeout(int milliseconds) { m_expireTimeout = milliseconds; }
    bool isTransient() const;
    void setIsTransient(bool transient);
    int itemCount() const;
    void setItemCount(int itemCount);
    int urgency() const;
    void setUrgency(int urgency);
    QString sound() const;
    void setSound(const QString &soundFile);
    QVariantList remoteActions() const { return m_remoteActions; }
    void setRemoteActions(const QVariantList &remoteActions) { m_remoteActions = remoteActions; }
    uint replacesId() const { return m_replacesId; }
    void setReplacesId(uint id) { m_replacesId = id; }
    QVariant hintValue(const QString &hint) const { return m_hints.value(hint); }
    void setHintValue(const QString &hint, const QVariant &value) { m_hints.insert(hint, value); }

    /**
     * Shows or replaces the notification and returns at once. `onShown` gets the service's id when it
     * answers; `onError`, after a warning, the reason when it refuses or does not answer in time. The
     * notification may be gone by then: the callbacks do not need it.
     */
    void publish(const std::function<void(uint id)> &onShown = {},
                 const std::function<void(const QString &message)> &onError = {});
    /** Takes the published notification off the screen. */
    void close();

    /** One remote action: a D-Bus method called when the user invokes the action `name`. */
    static QVariant remoteAction(const QString &name, const QString &displayName, const QString &service,
                                 const QString &path, const QString &iface, const QString &method,
                                 const QVariantList &arguments = QVariantList());
    /** Copies of the notifications this process published under `owner` and still shows; the caller owns them. */
    static QList<Notification *> notifications(const QString &owner);

    /** How long the service may take to answer a publish; nothing waits for it meanwhile. */
    static constexpr int callTimeoutMs = 25000;

private:
    QString m_appName;
    QString m_summary;
    QString m_body;
    int m_expireTimeout = -1;
    QVariantList m_remoteActions;
    uint m_replacesId = 0;
    QVariantHash m_hints;
};
