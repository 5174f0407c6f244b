/*
 * Declares the state and steps of a scan, split between the object's own thread and a worker.
 * start launches decodeLoop, two signals carry requests and the outcome back, and m_event wakes
 * the worker for a new picture or an abort.
 */
#pragma once

#include "BarcodeScanner.h"
#include "Decoder.h"

#include <QColor>
#include <QFuture>
#include <QMutex>
#include <QPointer>
#include <QTimer>
#include <QWaitCondition>

class QQuickItem;

/** The scanner's state, shared with its worker; the mutex guards what the worker reads. */
class BarcodeScanner::Private : public QObject
{
    Q_OBJECT

public:
    explicit Private(BarcodeScanner *scanner);
    ~Private() override;

    void start(int timeout);
    void stop();
    void updateScanState();
    void setErrorString(const QString &text);

    // The decoding loop, run once per scan on the global thread pool.
    void decodeLoop();

    bool m_grabbing = false;
    // True from start until the outcome is handled, so also while an abort is under way.
    bool m_scanning = false;
    bool m_abort = false;
    bool m_timedOut = false;
    int m_rotation = 0;
    BarcodeScanner::ScanState m_scanState = BarcodeScanner::Idle;
    // One-place hand-over from onGrabImage to the worker; null means no picture is waiting.
    QImage m_pendingImage;
    // Becomes null by itself when the item is destroyed.
    QPointer<QQuickItem> m_viewFinderItem;
    QTimer m_scanTimer;
    QMutex m_mutex;
    QWaitCondition m_event;
    // Lets the destructor wait for the worker.
    QFuture<void> m_future;
    QRect m_viewFinderRect;
    QColor m_markerColor = QColor(0, 255, 0);
    QString m_errorString;

signals:
    void needImage();
    void decodingDone(const QImage &image, const Decoder::Result &result);

private slots:
    void onGrabImage();
    void onDecodingDone(const QImage &aImage, const Decoder::Result &aResult);
    void onScanningTimeout();

private:
    BarcodeScanner *scanner() const;
    void finish(const QImage &image, const Decoder::Result &result);
};
