#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

class QDBusMessage;

/**
 * Asks the device information service for the memory, screen and camera figures once and keeps the
 * answers; whether that service and the audio server are on the bus is followed as it changes. No
 * call waits for an answer: a service that hangs leaves the figures at their defaults.
 */
class FeaturesIfacePrivate : public QObject
{
    Q_OBJECT

public:
    explicit FeaturesIfacePrivate(QObject *parent = nullptr);

    /** Whether the device information service is on the bus, as last heard. */
    bool isDeviceInfoRegistered() const { return m_deviceInfoRegistered; }
    bool isAudioServerRegistered() const { return m_audioServerRegistered; }

    quint64 ramTotalSize() const { return m_ramTotalSize; }
    quint64 ramUsedSize() const { return m_ramUsedSize; }
    quint64 ramFreeSize() const { return m_ramFreeSize; }
    QSize screenResolution() const { return m_screenResolution; }
    float backCameraResolution() const { return m_backCameraResolution; }
    float frontCameraResolution() const { return m_frontCameraResolution; }

    /** How long the service may take to answer one question. */
    static constexpr int callTimeoutMs = 5000;

signals:
    void deviceInfoRegisteredChanged();
    void figuresChanged();

private slots:
    void updateAllData();
    void updateRamFreeSize();

private:
    /** Asks `method` of the device information service; `onReply` runs with its answer only on success. */
    void ask(const QString &method, const std::function<void(const QDBusMessage &reply)> &onReply);
    /** Follows whether `service` owns its name: asked once now, then every change is heard. */
    void follow(const QString &service, bool *registered, const std::function<void()> &onChange);
    void storeRamFreeSize(quint64 ramFreeSize);

    bool m_deviceInfoRegistered = false;
    bool m_audioServerRegistered = false;
    quint64 m_ramTotalSize = 0;
    quint64 m_ramUsedSize = 0;
    quint64 m_ramFreeSize = 0;
    QSize m_screenResolution{-1, -1};
    float m_backCameraResolution = 0;
    float m_frontCameraResolution = 0;
};
