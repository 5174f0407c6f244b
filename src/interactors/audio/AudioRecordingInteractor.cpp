#include "AudioRecordingInteractor.h"

#include "storage/media/AudioRepository.h"

AudioRecordingInteractor::AudioRecordingInteractor(AudioRepository *audio)
    : m_audio(audio)
{
}

bool AudioRecordingInteractor::isRecording() const
{
    return m_audio->isRecording();
}

QString AudioRecordingInteractor::startRecording(const ComponentIdItem &key,
                                                 const std::function<void()> &onStateChanged,
                                                 const std::function<void(qint64)> &onDuration,
                                                 const std::function<void(const QString &)> &onError)
{
    return m_audio->startRecording(key, onStateChanged, onDuration, onError);
}

void AudioRecordingInteractor::stopRecording(const std::function<void(const QString &)> &onDone,
                                             const std::function<void(const QString &)> &onError)
{
    m_audio->stopRecording(onDone, onError);
}
