/*
 * Runs a scan as an exchange between the object's own thread and one pool worker. The worker asks
 * for a picture with needImage and sleeps; onGrabImage grabs the window, stores the picture and
 * wakes it. This repeats until a code is found or m_abort is set by stop, the time-out or the
 * destructor. The worker then posts decodingDone, and onDecodingDone closes the scan and reports
 * it.
 */
#include "BarcodeScannerPrivate.h"

#include "BarcodeFrame.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

BarcodeScanner::Private::Private(BarcodeScanner *scanner)
    : QObject(scanner)
{
    // Queued signals copy their arguments, which needs the type registered by name.
    qRegisterMetaType<Decoder::Result>("Decoder::Result");
    m_scanTimer.setSingleShot(true);
    // Queued, so the grab runs in this object's thread. A direct call would run on the worker,
    // which holds the mutex while emitting, and onGrabImage would lock it again.
    connect(this, &Private::needImage, this, &Private::onGrabImage, Qt::QueuedConnection);
    connect(this, &Private::decodingDone, this, &Private::onDecodingDone,
            Qt::QueuedConnection);
    connect(&m_scanTimer, &QTimer::timeout, this, &Private::onScanningTimeout, Qt::DirectConnection);
}

BarcodeScanner::Private::~Private()
{
    // The flag is set under the mutex, so the worker cannot test it, miss the wake-up and then
    // sleep on.
    m_mutex.lock();
    m_abort = true;
    m_event.wakeAll();
    m_mutex.unlock();
    // The worker touches our members until it ends; what it posts then is dropped with us.
    m_future.waitForFinished();
}

BarcodeScanner *BarcodeScanner::Private::scanner() const
{
    return static_cast<BarcodeScanner *>(parent());
}

void BarcodeScanner::Private::updateScanState()
{
    // After a time-out the state is first Aborting, while the worker winds down, and becomes
    // TimedOut once m_scanning is cleared.
    BarcodeScanner::ScanState state;
    if (m_scanning)
        state = m_abort ? BarcodeScanner::Aborting : BarcodeScanner::Scanning;
    else
        state = m_timedOut ? BarcodeScanner::TimedOut : BarcodeScanner::Idle;
    if (state != m_scanState) {
        m_scanState = state;
        emit scanner()->scanStateChanged();
    }
}

void BarcodeScanner::Private::setErrorString(const QString &text)
{
    if (text == m_errorString)
        return;
    m_errorString = text;
    emit scanner()->errorStringChanged();
}

void BarcodeScanner::Private::start(int timeout)
{
    if (m_scanning)
        return;
    // Without the decoding module every frame would read as no code until the time-out: the page is
    // told at once instead, and the scan ends as one that found nothing.
    if (!Decoder::isAvailable()) {
        m_timedOut = false;
        setErrorString(tr("Сканирование недоступно: на устройстве не удалось загрузить распознавание кодов"));
        finish(QImage(), Decoder::Result());
        return;
    }
    setErrorString(QString());
    // No worker runs now: the flag is cleared only after the last one has posted its outcome.
    m_abort = false;
    m_timedOut = false;
    m_scanning = true;
    m_scanTimer.start(timeout);
    // A picture left from an earlier scan would otherwise be decoded as the first frame of this
    // one.
    m_pendingImage = QImage();
    m_future = QtConcurrent::run([this] { decodeLoop(); });
    updateScanState();
}

void BarcodeScanner::Private::stop()
{
    m_mutex.lock();
    // This merely asks the worker to end: m_scanning stays true until onDecodingDone, and start is
    // ignored until then.
    if (m_scanning) {
        m_abort = true;
        m_event.wakeAll();
    }
    m_mutex.unlock();
    updateScanState();
}

void BarcodeScanner::Private::onScanningTimeout()
{
    m_mutex.lock();
    m_abort = true;
    m_timedOut = true;
    m_event.wakeAll();
    m_mutex.unlock();
    updateScanState();
}

void BarcodeScanner::Private::onGrabImage()
{
    // Without an item or window no picture is delivered, and the worker sleeps on until m_abort is
    // set.
    if (!m_viewFinderItem || !m_scanning)
        return;
    QQuickWindow *window = m_viewFinderItem->window();
    if (!window)
        return;
    m_grabbing = true;
    emit scanner()->grabbingChanged();
    QImage image = window->grabWindow();
    // The software scene graph reads nothing back on some platforms; the screen still has the window's picture.
    if (image.isNull() && window->screen())
        image = window->screen()->grabWindow(window->winId()).toImage();
    m_grabbing = false;
    emit scanner()->grabbingChanged();
    if (!image.isNull() && m_scanning) {
        QMutexLocker locker(&m_mutex);
        m_pendingImage = image;
        m_event.wakeAll();
    }
}

void BarcodeScanner::Private::decodeLoop()
{
    Decoder decoder;
    Decoder::Result result;
    QImage upright;

    m_mutex.lock();
    while (!m_abort && !result.isValid()) {
        // Emitted with the mutex held; the wait below releases it, which lets onGrabImage store
        // the picture.
        emit needImage();
        // The conditions are tested again after waking, since a wait may return without cause.
        while (m_pendingImage.isNull() && !m_abort)
            m_event.wait(&m_mutex);
        if (m_abort)
            break;
        const QImage frame = m_pendingImage;
        // Taken out of the slot, so the next round waits for a fresh picture.
        m_pendingImage = QImage();
        const int rotation = m_rotation;
        const QRect rect = m_viewFinderRect;
        // Turning and decoding work on copies without the lock, so setters and stop need not wait
        // for them.
        m_mutex.unlock();

        upright = BarcodeFrame::upright(frame, rotation, rect);
        result = BarcodeFrame::decode(decoder, upright);

        m_mutex.lock();
    }
    m_mutex.unlock();

    // The last frame held no code, and a null picture is how the receiver learns that.
    if (!result.isValid())
        upright = QImage();
    emit decodingDone(upright, result);
}

void BarcodeScanner::Private::onDecodingDone(const QImage &aImage, const Decoder::Result &aResult)
{
    QImage image = aImage;
    if (!image.isNull()) {
        BarcodeFrame::drawMarkers(image, aResult.points(), m_markerColor);
        // A code found in the frame being decoded when the time ran out still counts, and the scan
        // ends as Idle.
        m_timedOut = false;
    }
    m_pendingImage = QImage();
    // A late time-out would mark the finished scan as timed out.
    m_scanTimer.stop();
    // Cleared before finish, so a slot of decodingFinished may start the next scan at once.
    m_scanning = false;
    finish(image, aResult);
}

void BarcodeScanner::Private::finish(const QImage &image, const Decoder::Result &result)
{
    QVariantMap map;
    map.insert(QStringLiteral("ok"), result.isValid());
    map.insert(QStringLiteral("text"), result.text());
    map.insert(QStringLiteral("format"), result.formatName());
    // Also reached from start when no decoder is available. The state is updated after this
    // signal, so slots called directly still see the earlier one.
    emit scanner()->decodingFinished(image, map);
    updateScanState();
}
