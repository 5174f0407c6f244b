#pragma once

#include "model/content/attachments/ComponentIdItem.h"

#include <QString>

#include <functional>

class AudioRepository;

/** The audio component's access to the recorder. */
class AudioRecordingInteractor
{
public:
    explicit AudioRecordingInteractor(AudioRepository *audio);

    bool isRecording() const;
    /** The path of the file being recorded; empty when nothing started. */
    QString startRecording(const ComponentIdItem &key, const std::function<void()> &onStateChanged,
                           const std::function<void(qint64 milliseconds)> &onDuration,
                           const std::function<void(const QString &message)> &onError);
    void stopRecording(const std::function<void(const QString &filePath)> &onDone,
                       const std::function<void(const QString &message)> &onError);

private:
    AudioRepository *m_audio;
};
