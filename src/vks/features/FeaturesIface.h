#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class FeaturesIfacePrivate;

/**
 * What the phone offers the conference: memory, screen and camera figures of the device information
 * service, read once, and the main volume, reported on every volume-key press.
 */
class FeaturesIface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(qulonglong ramTotalSize READ ramTotalSize CONSTANT)
    Q_PROPERTY(qulonglong ramUsedSize READ ramUsedSize)
    Q_PROPERTY(qulonglong ramFreeSize READ ramFreeSize)
    Q_PROPERTY(QSize screenResolution READ screenResolution CONSTANT)
    Q_PROPERTY(float backCameraResolution READ backCameraResolution CONSTANT)
    Q_PROPERTY(float frontCameraResolution READ frontCameraResolution CONSTANT)

public:
    /** The audio server's peer-to-peer bus on the device. */
    static const QString DefaultVolumeBusAddress;

    explicit FeaturesIface(QObject *parent = nullptr, const QString &volumeBusAddress = DefaultVolumeBusAddress);

    bool available() const;
    qulonglong ramTotalSize() const;
    qulonglong ramUsedSize() const;
    qulonglong ramFreeSize() const;
    QSize screenResolution() const;
    float backCameraResolution() const;
    float frontCameraResolution() const;

    bool isAudioServerRegistered() const;

signals:
    /** The main volume as a fraction of the highest step, within 0..1. */
    void setAudioVolume(float volume);

private slots:
    void volumeUpdate();

private:
    /** A property of the main-volume object; 0 when it cannot be read. */
    quint32 mainVolumeProperty(const QString &name) const;

    QString m_volumeBusAddress;
    QString m_volumeConnectionName;
    QSharedPointer<FeaturesIfacePrivate> m_private;
    quint32 m_maxVolumeStep = 0;
};
