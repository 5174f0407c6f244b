/*
 * Implements the audio interface on Qt Multimedia and hands it out through one exported C
 * function. The caller gets a static module object and asks it for recorders, whose signals are
 * forwarded to an events object as plain values, or for players, which travel as QObject pointers
 * and are cast back on each later call. A pointer that is no QMediaPlayer is tolerated: setting a
 * file does nothing, reading it gives an empty string, and connecting gives an invalid connection.
 */
#include "common/media/audio/AudioModule.h"

#include <QAudioEncoderSettings>
#include <QAudioRecorder>
#include <QMediaPlayer>
#include <QMultimedia>

namespace {

/** The platform's recorder; its signals reach the events it was made with. */
class QtRecorderBackend : public AudioRecorderBackend
{
public:
    // The lambdas keep the raw events pointer, so it must not be null and must outlive this
    // recorder. The recorder is both sender and context, so the connections end with it.
    explicit QtRecorderBackend(AudioRecorderEvents *events)
    {
        QObject::connect(&m_recorder, &QMediaRecorder::statusChanged, &m_recorder,
                         [events](QMediaRecorder::Status status) { events->recorderStatusChanged(status); });
        QObject::connect(&m_recorder, &QMediaRecorder::durationChanged, &m_recorder,
                         [events](qint64 duration) { events->recorderDurationChanged(duration); });
        QObject::connect(&m_recorder, &QAudioRecorder::audioInputChanged, &m_recorder,
                         [events](const QString &name) { events->recorderInputChanged(name); });
        // QMediaRecorder has a getter and a signal both called error; the overload with a
        // parameter is the signal.
        QObject::connect(&m_recorder, QOverload<QMediaRecorder::Error>::of(&QMediaRecorder::error), &m_recorder,
                         [events](QMediaRecorder::Error error) { events->recorderError(error); });
    }

    QStringList supportedAudioCodecs() const override { return m_recorder.supportedAudioCodecs(); }
    QStringList supportedContainers() const override { return m_recorder.supportedContainers(); }
    QStringList audioInputs() const override { return m_recorder.audioInputs(); }
    QString defaultAudioInput() const override { return m_recorder.defaultAudioInput(); }
    QString audioInput() const override { return m_recorder.audioInput(); }
    QString audioInputDescription(const QString &name) const override
    {
        return m_recorder.audioInputDescription(name);
    }

    QString audioCodec() const override { return m_recorder.audioSettings().codec(); }
    QString containerFormat() const override { return m_recorder.containerFormat(); }
    void setEncodingSettings(const QString &codec, int quality, const QString &container) override
    {
        QAudioEncoderSettings settings;
        settings.setCodec(codec);
        // The cast is unchecked: quality must be a value of QMultimedia::EncodingQuality, from 0
        // (VeryLowQuality) to 4 (VeryHighQuality).
        settings.setQuality(static_cast<QMultimedia::EncodingQuality>(quality));
        // Sets the container along with the codec, so one chosen earlier through
        // setContainerFormat() is replaced, even by an empty name.
        m_recorder.setEncodingSettings(settings, QVideoEncoderSettings(), container);
    }
    void setContainerFormat(const QString &container) override { m_recorder.setContainerFormat(container); }
    bool setOutputLocation(const QUrl &location) override { return m_recorder.setOutputLocation(location); }

    void record() override { m_recorder.record(); }
    void stop() override { m_recorder.stop(); }
    int status() const override { return m_recorder.status(); }
    int state() const override { return m_recorder.state(); }

private:
    QAudioRecorder m_recorder;
};

// Gives null for a null object as well as for one of another class, so callers need a single
// check.
QMediaPlayer *asPlayer(QObject *object)
{
    return qobject_cast<QMediaPlayer *>(object);
}

class QtAudioModule : public AudioModule
{
public:
    std::unique_ptr<AudioRecorderBackend> createRecorder(AudioRecorderEvents *events) const override
    {
        return std::make_unique<QtRecorderBackend>(events);
    }

    // With a null parent the caller has to delete the player; otherwise the parent does.
    QObject *createPlayer(QObject *parent) const override { return new QMediaPlayer(parent); }

    void setPlayerFile(QObject *player, const QString &filePath) const override
    {
        if (QMediaPlayer *mediaPlayer = asPlayer(player))
            mediaPlayer->setMedia(QUrl::fromLocalFile(filePath));
    }

    QString playerFile(const QObject *player) const override
    {
        const auto *mediaPlayer = qobject_cast<const QMediaPlayer *>(player);
        // toLocalFile() is empty for a url that is not a local file, so a player without media
        // gives an empty string too.
        return mediaPlayer ? mediaPlayer->media().request().url().toLocalFile() : QString();
    }

    QMetaObject::Connection onPlayerPosition(QObject *player, QObject *context,
                                             std::function<void(qint64)> function) const override
    {
        QMediaPlayer *mediaPlayer = asPlayer(player);
        // The connection ends when either the player or the context is destroyed. A default
        // Connection tests false, which tells the caller that nothing was connected.
        return mediaPlayer ? QObject::connect(mediaPlayer, &QMediaPlayer::positionChanged, context, std::move(function))
                           : QMetaObject::Connection();
    }

    QMetaObject::Connection onPlayerDuration(QObject *player, QObject *context,
                                             std::function<void(qint64)> function) const override
    {
        QMediaPlayer *mediaPlayer = asPlayer(player);
        return mediaPlayer ? QObject::connect(mediaPlayer, &QMediaPlayer::durationChanged, context, std::move(function))
                           : QMetaObject::Connection();
    }

    QMetaObject::Connection onPlayerMediaStatus(QObject *player, QObject *context,
                                                std::function<void(int)> function) const override
    {
        QMediaPlayer *mediaPlayer = asPlayer(player);
        if (!mediaPlayer)
            return QMetaObject::Connection();
        return QObject::connect(mediaPlayer, &QMediaPlayer::mediaStatusChanged, context,
                                [function](QMediaPlayer::MediaStatus status) { function(status); });
    }
};

} // namespace

// C linkage keeps the name unmangled, so it matches the string in AudioModuleSymbols::moduleSymbol
// by which the program looks it up.
extern "C" __attribute__((visibility("default"))) const AudioModule *telvarion_audio_module()
{
    // Callers share this one object and do not own it; the pointer is valid as long as the library
    // stays mapped.
    static const QtAudioModule module;
    return &module;
}
