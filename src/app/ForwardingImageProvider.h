#pragma once

#include <QPointer>
#include <QQuickImageProvider>

/**
 * An image provider that an engine may own and delete, forwarding every request to a provider
 * owned elsewhere. The target is reached only while its guard object lives; afterwards every
 * request gets an empty image.
 */
class ForwardingImageProvider : public QQuickImageProvider
{
public:
    /** `guard` is the QObject whose life bounds the target's, usually the target itself. */
    ForwardingImageProvider(QObject *guard, QQuickImageProvider *target);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QPointer<QObject> m_guard;
    QQuickImageProvider *m_target;
};
