/*
 * Holds the settings of one notification and hands a snapshot of them to the process-wide
 * NotificationActions, which talks to the service. Settings without a field of their own live in
 * one hash of hints. publish returns before the service answers; the answer then overwrites
 * m_replacesId, and later publish and close calls go by that id. notifications() goes the other
 * way and rebuilds objects from the records NotificationActions keeps.
 */
#include "Notification.h"

#include "platform/nemo/NotificationActions.h"
#include "platform/nemo/NotificationNames.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantMap>

using namespace NotificationNames;

namespace {
/** The owner the phone files a notification under: the application's name unless a hint says otherwise. */
QString ownerOf(const QVariantHash &hints)
{
    // A missing hint gives an invalid QVariant and so an empty string, which selects the
    // application's name just as a hint set to empty text does.
    const QString owner = hints.value(ownerHint).toString();
    return owner.isEmpty() ? QCoreApplication::applicationName() : owner;
}
} // namespace

Notification::Notification(QObject *parent)
    : QObject(parent)
{
}

// A hint that was never set reads as an empty string, false or 0 in these getters.
QString Notification::subText() const { return m_hints.value(subTextHint).toString(); }
void Notification::setSubText(const QString &subText) { m_hints.insert(subTextHint, subText); }
QString Notification::previewSummary() const { return m_hints.value(previewSummaryHint).toString(); }
void Notification::setPreviewSummary(const QString &previewSummary)
{
    m_hints.insert(previewSummaryHint, previewSummary);
}
QString Notification::previewBody() const { return m_hints.value(previewBodyHint).toString(); }
void Notification::setPreviewBody(const QString &previewBody) { m_hints.insert(previewBodyHint, previewBody); }
bool Notification::isTransient() const { return m_hints.value(transientHint).toBool(); }
void Notification::setIsTransient(bool transient) { m_hints.insert(transientHint, transient); }
int Notification::itemCount() const { return m_hints.value(itemCountHint).toInt(); }
void Notification::setItemCount(int itemCount) { m_hints.insert(itemCountHint, itemCount); }
int Notification::urgency() const { return m_hints.value(urgencyHint).toInt(); }
// The notification service reads the urgency hint only as a D-Bus byte; an int is ignored.
void Notification::setUrgency(int urgency) { m_hints.insert(urgencyHint, QVariant::fromValue(uchar(urgency))); }
QString Notification::sound() const { return m_hints.value(soundHint).toString(); }
void Notification::setSound(const QString &soundFile) { m_hints.insert(soundHint, soundFile); }

void Notification::publish(const std::function<void(uint id)> &onShown,
                           const std::function<void(const QString &message)> &onError)
{
    // The answer may come after this object is deleted; the pointer is then null and only the id
    // update is skipped, while onShown still runs.
    QPointer<Notification> self(this);
    NotificationActions::instance()->publish(
        m_replacesId, {ownerOf(m_hints), m_appName, m_summary, m_body, m_expireTimeout, m_remoteActions, m_hints},
        callTimeoutMs,
        [self, onShown](uint id) {
            // Set before onShown runs, so the callback already sees the new id: a publish under id
            // 1 answered with 42 leaves replacesId() at 42.
            if (self)
                self->m_replacesId = id;
            if (onShown)
                onShown(id);
        },
        onError);
}

void Notification::close()
{
    NotificationActions::instance()->close(m_replacesId);
}

QVariant Notification::remoteAction(const QString &name, const QString &displayName, const QString &service,
                                    const QString &path, const QString &iface, const QString &method,
                                    const QVariantList &arguments)
{
    // NotificationActions looks these keys up again when it lists the actions and when one is
    // invoked, so the spelling must match there.
    return QVariantMap{
        {QStringLiteral("name"), name},       {QStringLiteral("displayName"), displayName},
        {QStringLiteral("service"), service}, {QStringLiteral("path"), path},
        {QStringLiteral("iface"), iface},     {QStringLiteral("method"), method},
        {QStringLiteral("arguments"), arguments},
    };
}

QList<Notification *> Notification::notifications(const QString &owner)
{
    QList<Notification *> list;
    const QHash<uint, NotificationActions::Published> &published = NotificationActions::instance()->published();
    for (auto it = published.constBegin(); it != published.constEnd(); ++it) {
        // The record holds the owner as ownerOf resolved it at publish time, so a notification
        // without the hint is found under the application's name.
        if (it->owner != owner)
            continue;
        auto *notification = new Notification;
        notification->m_appName = it->appName;
        notification->m_summary = it->summary;
        notification->m_body = it->body;
        notification->m_expireTimeout = it->expireTimeout;
        notification->m_remoteActions = it->remoteActions;
        notification->m_hints = it->hints;
        // The key is the service's id, so publish or close on the copy acts on the notification
        // already shown.
        notification->m_replacesId = it.key();
        list.append(notification);
    }
    return list;
}
