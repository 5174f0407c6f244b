#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include <functional>

class FeaturesIfacePrivate;

/**
 * What the phone offers the conference: memory, screen and camera figures of the device information
 * service, asked for once, and the main volume, reported after every volume-key press. Nothing waits
 * for a service: the figures read their defaults until the answers come, and a volume is reported when
 * the audio server answers.
 */
class FeaturesIface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(qulonglong ramTotalSize READ ramTotalSize NOTIFY featuresChanged)
    Q_PROPERTY(qulonglong ramUsedSize READ ramUsedSize NOTIFY featuresChanged)
    Q_PROPERTY(qulonglong ramFreeSize READ ramFreeSize NOTIFY featuresChanged)
    Q_PROPERTY(QSize screenResolution READ screenResolution NOTIFY featuresChanged)
    Q_PROPERTY(float backCameraResolution READ backCameraResolution NOTIFY featuresChanged)
    Q_PROPERTY(float frontCameraResolution READ frontCameraResolution NOTIFY featuresChanged)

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

    /** How long the audio server may take to answer one question. */
    static constexpr int volumeCallTimeoutMs = 2000;

signals:
    /** The main volume as a fraction of the highest step, within 0..1. */
    void setAudioVolume(float volume);
    void availableChanged();
    void featuresChanged();

private slots:
    void volumeUpdate();

private:
    using VolumeAnswer = std::function<void(bool answered, quint32 value)>;

    /**
     * Asks for a property of the main-volume object; `onAnswer` gets whether the server answered and the
     * value, 0 when it cannot be read.
     */
    void askMainVolume(const QString &name, const VolumeAnswer &onAnswer);
    void storeStepCount(quint32 stepCount);
    void reportCurrentVolume();

    QString m_volumeBusAddress;
    QString m_volumeConnectionName;
    QSharedPointer<FeaturesIfacePrivate> m_private;
    quint32 m_maxVolumeStep = 0;
    // Until the server has told its step count, every key press asks for it first.
    bool m_stepCountKnown = false;
};
