#pragma once

#include "storage/media/IAudioRecorder.h"

#include <QAudioRecorder>

/** The platform's audio recorder behind the repository's interface. */
class QtAudioRecorder : public IAudioRecorder
{
    Q_OBJECT

public:
    explicit QtAudioRecorder(QObject *parent = nullptr);

    QStringList supportedAudioCodecs() const override;
    QStringList supportedContainers() const override;
    QStringList audioInputs() const override;
    QString defaultAudioInput() const override;
    QString audioInput() const override;
    QString audioInputDescription(const QString &name) const override;

    QAudioEncoderSettings audioSettings() const override;
    QString containerFormat() const override;
    void setEncodingSettings(const QAudioEncoderSettings &audio, const QVideoEncoderSettings &video,
                             const QString &container) override;
    void setContainerFormat(const QString &container) override;
    bool setOutputLocation(const QUrl &location) override;

    void record() override;
    void stop() override;
    QMediaRecorder::Status status() const override;
    QMediaRecorder::State state() const override;

private:
    QAudioRecorder m_recorder;
};
