#include "QtAudioRecorder.h"

QtAudioRecorder::QtAudioRecorder(QObject *parent)
    : IAudioRecorder(parent)
{
    connect(&m_recorder, &QMediaRecorder::statusChanged, this, &IAudioRecorder::statusChanged);
    connect(&m_recorder, &QMediaRecorder::durationChanged, this, &IAudioRecorder::durationChanged);
    connect(&m_recorder, &QAudioRecorder::audioInputChanged, this, &IAudioRecorder::audioInputChanged);
    connect(&m_recorder, QOverload<QMediaRecorder::Error>::of(&QMediaRecorder::error), this, &IAudioRecorder::error);
}

QStringList QtAudioRecorder::supportedAudioCodecs() const
{
    return m_recorder.supportedAudioCodecs();
}

QStringList QtAudioRecorder::supportedContainers() const
{
    return m_recorder.supportedContainers();
}

QStringList QtAudioRecorder::audioInputs() const
{
    return m_recorder.audioInputs();
}

QString QtAudioRecorder::defaultAudioInput() const
{
    return m_recorder.defaultAudioInput();
}

QString QtAudioRecorder::audioInput() const
{
    return m_recorder.audioInput();
}

QString QtAudioRecorder::audioInputDescription(const QString &name) const
{
    return m_recorder.audioInputDescription(name);
}

QAudioEncoderSettings QtAudioRecorder::audioSettings() const
{
    return m_recorder.audioSettings();
}

QString QtAudioRecorder::containerFormat() const
{
    return m_recorder.containerFormat();
}

void QtAudioRecorder::setEncodingSettings(const QAudioEncoderSettings &audio, const QVideoEncoderSettings &video,
                                          const QString &container)
{
    m_recorder.setEncodingSettings(audio, video, container);
}

void QtAudioRecorder::setContainerFormat(const QString &container)
{
    m_recorder.setContainerFormat(container);
}

bool QtAudioRecorder::setOutputLocation(const QUrl &location)
{
    return m_recorder.setOutputLocation(location);
}

void QtAudioRecorder::record()
{
    m_recorder.record();
}

void QtAudioRecorder::stop()
{
    m_recorder.stop();
}

QMediaRecorder::Status QtAudioRecorder::status() const
{
    return m_recorder.status();
}

QMediaRecorder::State QtAudioRecorder::state() const
{
    return m_recorder.state();
}
