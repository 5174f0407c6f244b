#pragma once

#include <QObject>
#include <QSize>

class QDBusInterface;

/** Reads the memory, screen and camera figures of the device information service once. */
class FeaturesIfacePrivate : public QObject
{
    Q_OBJECT

public:
    explicit FeaturesIfacePrivate(QObject *parent = nullptr);

    /** Whether the device information service is on the bus now (a blocking question). */
    bool isDeviceInfoRegistered() const;
    bool isAudioServerRegistered() const;

    quint64 ramTotalSize() const { return m_ramTotalSize; }
    quint64 ramUsedSize() const { return m_ramUsedSize; }
    quint64 ramFreeSize() const { return m_ramFreeSize; }
    QSize screenResolution() const { return m_screenResolution; }
    float backCameraResolution() const { return m_backCameraResolution; }
    float frontCameraResolution() const { return m_frontCameraResolution; }

signals:
    void ramUsedSizeChanged(qulonglong ramUsedSize);
    void ramFreeSizeChanged(qulonglong ramFreeSize);

private slots:
    void updateAllData();
    void updateRamFreeSize();

private:
    template<typename T>
    T replyValue(const QString &method) const;
    void storeRamFreeSize(quint64 ramFreeSize);

    QDBusInterface *m_deviceInfo;
    QDBusInterface *m_audioLookup;
    quint64 m_ramTotalSize = 0;
    quint64 m_ramUsedSize = 0;
    quint64 m_ramFreeSize = 0;
    QSize m_screenResolution{-1, -1};
    float m_backCameraResolution = 0;
    float m_frontCameraResolution = 0;
};
