/*
 * Puts the audio module's recorder behind IAudioRecorder, so callers need no link to Qt
 * Multimedia. Calls go straight to m_recorder, while its reports come in through the recorder...
 * methods and leave as this object's signals. Status, state and error cross the module's border as
 * plain int and become Qt's enumerations here.
 */
#include "QtAudioRecorder.h"

#include "common/media/AudioModuleAccess.h"

// The module is checked before anything is built, since the constructor uses it at once; null
// tells the caller that there is no recorder.
std::unique_ptr<IAudioRecorder> QtAudioRecorder::create()
{
    const AudioModule *module = audioModule();
    if (!module)
        return nullptr;
    return std::unique_ptr<IAudioRecorder>(new QtAudioRecorder(module));
}

// This object is handed over before m_recorder is set, so the methods that take reports must not
// use m_recorder: they only emit.
QtAudioRecorder::QtAudioRecorder(const AudioModule *module)
    : m_recorder(module->createRecorder(this))
{
}

QStringList QtAudioRecorder::supportedAudioCodecs() const
{
    return m_recorder->supportedAudioCodecs();
}

QStringList QtAudioRecorder::supportedContainers() const
{
    return m_recorder->supportedContainers();
}

QStringList QtAudioRecorder::audioInputs() const
{
    return m_recorder->audioInputs();
}

QString QtAudioRecorder::defaultAudioInput() const
{
    return m_recorder->defaultAudioInput();
}

QString QtAudioRecorder::audioInput() const
{
    return m_recorder->audioInput();
}

QString QtAudioRecorder::audioInputDescription(const QString &name) const
{
    return m_recorder->audioInputDescription(name);
}

QString QtAudioRecorder::audioCodec() const
{
    return m_recorder->audioCodec();
}

QString QtAudioRecorder::containerFormat() const
{
    return m_recorder->containerFormat();
}

void QtAudioRecorder::setEncodingSettings(const QString &codec, QMultimedia::EncodingQuality quality,
                                          const QString &container)
{
    m_recorder->setEncodingSettings(codec, quality, container);
}

void QtAudioRecorder::setContainerFormat(const QString &container)
{
    m_recorder->setContainerFormat(container);
}

bool QtAudioRecorder::setOutputLocation(const QUrl &location)
{
    return m_recorder->setOutputLocation(location);
}

void QtAudioRecorder::record()
{
    m_recorder->record();
}

void QtAudioRecorder::stop()
{
    m_recorder->stop();
}

QMediaRecorder::Status QtAudioRecorder::status() const
{
    // The cast checks nothing: the module's numbers must be those of Qt's own enumeration.
    return static_cast<QMediaRecorder::Status>(m_recorder->status());
}

QMediaRecorder::State QtAudioRecorder::state() const
{
    return static_cast<QMediaRecorder::State>(m_recorder->state());
}

void QtAudioRecorder::recorderStatusChanged(int status)
{
    emit statusChanged(static_cast<QMediaRecorder::Status>(status));
}

void QtAudioRecorder::recorderDurationChanged(qint64 milliseconds)
{
    emit durationChanged(milliseconds);
}

void QtAudioRecorder::recorderInputChanged(const QString &name)
{
    emit audioInputChanged(name);
}

void QtAudioRecorder::recorderError(int error)
{
    // The class name is needed because the parameter error hides the signal of the same name.
    emit IAudioRecorder::error(static_cast<QMediaRecorder::Error>(error));
}
