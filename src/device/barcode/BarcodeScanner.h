#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QVariantMap>

/**
 * Reads barcodes and QR codes from what the view-finder item shows: grabs its window, cuts out the
 * view-finder and decodes on a worker thread until a code is found, the scan is stopped or it times out.
 */
class BarcodeScanner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *viewFinderItem READ viewFinderItem WRITE setViewFinderItem NOTIFY viewFinderItemChanged)
    Q_PROPERTY(QRect viewFinderRect READ viewFinderRect WRITE setViewFinderRect NOTIFY viewFinderRectChanged)
    Q_PROPERTY(QString markerColor READ markerColor WRITE setMarkerColor NOTIFY markerColorChanged)
    Q_PROPERTY(int rotation READ rotation WRITE setRotation NOTIFY rotationChanged)
    Q_PROPERTY(ScanState scanState READ scanState NOTIFY scanStateChanged)
    Q_PROPERTY(bool grabbing READ grabbing NOTIFY grabbingChanged)
    /** Why the last start could not scan (no code can be read on this device); empty otherwise. */
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    class Private;

    enum ScanState { Idle = 0, Scanning = 1, Aborting = 2, TimedOut = 3 };
    Q_ENUM(ScanState)

    explicit BarcodeScanner(QObject *parent = nullptr);
    ~BarcodeScanner() override;

    QObject *viewFinderItem() const;
    void setViewFinderItem(QObject *item);
    QRect viewFinderRect() const;
    void setViewFinderRect(const QRect &rect);
    QString markerColor() const;
    void setMarkerColor(const QString &color);
    int rotation() const;
    void setRotation(int rotation);
    ScanState scanState() const;
    bool grabbing() const;
    QString errorString() const;

    /**
     * Starts a scan; when no code can be read at all, none starts: errorString says why and
     * decodingFinished reports at once that nothing was found.
     */
    Q_INVOKABLE void startScanning(int aTimeout);
    Q_INVOKABLE void stopScanning();

signals:
    void viewFinderItemChanged();
    void viewFinderRectChanged();
    void markerColorChanged();
    void rotationChanged();
    void scanStateChanged();
    void grabbingChanged();
    void errorStringChanged();
    /** Once per scan: the marked, upright picture (null when nothing was found) and {ok, text, format}. */
    void decodingFinished(const QImage &image, const QVariantMap &result);

private:
    Private *d;
};
