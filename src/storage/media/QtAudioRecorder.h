#pragma once

#include "common/media/audio/AudioModule.h"
#include "storage/media/IAudioRecorder.h"

#include <memory>

/** The platform's audio recorder, made by the audio module, behind the repository's interface. */
class QtAudioRecorder : public IAudioRecorder, private AudioRecorderEvents
{
    Q_OBJECT

public:
    /** Loads the audio module on first use; null, with the reason logged, when it cannot be loaded. */
    static std::unique_ptr<IAudioRecorder> create();

    QStringList supportedAudioCodecs() const override;
    QStringList supportedContainers() const override;
    QStringList audioInputs() const override;
    QString defaultAudioInput() const override;
    QString audioInput() const override;
    QString audioInputDescription(const QString &name) const override;

    QString audioCodec() const override;
    QString containerFormat() const override;
    void setEncodingSettings(const QString &codec, QMultimedia::EncodingQuality quality,
                             const QString &container) override;
    void setContainerFormat(const QString &container) override;
    bool setOutputLocation(const QUrl &location) override;

    void record() override;
    void stop() override;
    QMediaRecorder::Status status() const override;
    QMediaRecorder::State state() const override;

private:
    explicit QtAudioRecorder(const AudioModule *module);

    void recorderStatusChanged(int status) override;
    void recorderDurationChanged(qint64 milliseconds) override;
    void recorderInputChanged(const QString &name) override;
    void recorderError(int error) override;

    std::unique_ptr<AudioRecorderBackend> m_recorder;
};
