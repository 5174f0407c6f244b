/*
 * The guard pointer clears itself when its object is destroyed, which tells each request whether
 * the raw target pointer may still be used.
 */
#include "app/ForwardingImageProvider.h"

ForwardingImageProvider::ForwardingImageProvider(QObject *guard, QQuickImageProvider *target)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_guard(guard)
    , m_target(target)
{
}

QImage ForwardingImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (!m_guard || !m_target)
        return QImage();
    return m_target->requestImage(id, size, requestedSize);
}
