/*
 * Forwards the scanner's properties and calls to its private object, which does the scanning.
 * Rotation and view-finder rectangle are also read by the worker thread, so their accessors take
 * the mutex; the other accessors work without it.
 */
#include "BarcodeScanner.h"

#include "BarcodeScannerPrivate.h"

#include <QMutexLocker>
#include <QQuickItem>

BarcodeScanner::BarcodeScanner(QObject *parent)
    : QObject(parent)
    , d(new Private(this))
{
}

BarcodeScanner::~BarcodeScanner()
{
    // Ends the worker before our members go, and without any signal from the destruction.
    delete d;
}

QObject *BarcodeScanner::viewFinderItem() const
{
    return d->m_viewFinderItem.data();
}

void BarcodeScanner::setViewFinderItem(QObject *item)
{
    auto *quickItem = qobject_cast<QQuickItem *>(item);
    // An object that is not a QQuickItem casts to null and so unsets the view-finder.
    if (d->m_viewFinderItem.data() == quickItem)
        return;
    d->m_viewFinderItem = quickItem;
    emit viewFinderItemChanged();
}

QRect BarcodeScanner::viewFinderRect() const
{
    QMutexLocker locker(&d->m_mutex);
    return d->m_viewFinderRect;
}

void BarcodeScanner::setViewFinderRect(const QRect &rect)
{
    {
        // The block releases the lock before the signal: a slot that reads viewFinderRect would
        // lock this non-recursive mutex again and hang.
        QMutexLocker locker(&d->m_mutex);
        if (d->m_viewFinderRect == rect)
            return;
        d->m_viewFinderRect = rect;
    }
    emit viewFinderRectChanged();
}

QString BarcodeScanner::markerColor() const
{
    // Gives the "#rrggbb" form whatever was set, so "red" reads back as "#ff0000".
    return d->m_markerColor.name();
}

void BarcodeScanner::setMarkerColor(const QString &color)
{
    // Text that names no colour leaves the present one in place.
    if (!QColor::isValidColor(color))
        return;
    const QColor value(color);
    if (value == d->m_markerColor)
        return;
    d->m_markerColor = value;
    emit markerColorChanged();
}

int BarcodeScanner::rotation() const
{
    QMutexLocker locker(&d->m_mutex);
    return d->m_rotation;
}

void BarcodeScanner::setRotation(int rotation)
{
    {
        // Held just for the comparison and the write, for the same reason as in setViewFinderRect.
        QMutexLocker locker(&d->m_mutex);
        if (d->m_rotation == rotation)
            return;
        d->m_rotation = rotation;
    }
    emit rotationChanged();
}

BarcodeScanner::ScanState BarcodeScanner::scanState() const
{
    return d->m_scanState;
}

bool BarcodeScanner::grabbing() const
{
    return d->m_grabbing;
}

QString BarcodeScanner::errorString() const
{
    return d->m_errorString;
}

void BarcodeScanner::startScanning(int aTimeout)
{
    d->start(aTimeout);
}

void BarcodeScanner::stopScanning()
{
    d->stop();
}
