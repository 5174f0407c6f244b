#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QObject;

// Recording and playing audio live in a module of their own, loaded when a recording, a playback or a
// length measurement first runs: Qt Multimedia and the media framework under it are then mapped only
// once audio is used, never while the program shows its first page. This is the module's whole
// interface: plain classes whose calls go through their virtual tables, so that nothing of the
// program's meta-objects crosses into the module. Everything is called on the thread that made it.
// Status, state, error and quality values are those of QMediaRecorder, QMediaPlayer and QMultimedia.

/** What a recorder of the module reports. */
class AudioRecorderEvents
{
public:
    virtual void recorderStatusChanged(int status) = 0;
    virtual void recorderDurationChanged(qint64 milliseconds) = 0;
    virtual void recorderInputChanged(const QString &name) = 0;
    virtual void recorderError(int error) = 0;

protected:
    ~AudioRecorderEvents() = default;
};

/** The platform's audio recorder; each one reports to the events it was made with until deleted. */
class AudioRecorderBackend
{
public:
    virtual ~AudioRecorderBackend() = default;

    virtual QStringList supportedAudioCodecs() const = 0;
    virtual QStringList supportedContainers() const = 0;
    virtual QStringList audioInputs() const = 0;
    virtual QString defaultAudioInput() const = 0;
    virtual QString audioInput() const = 0;
    virtual QString audioInputDescription(const QString &name) const = 0;

    virtual QString audioCodec() const = 0;
    virtual QString containerFormat() const = 0;
    /** The audio codec and quality; no video; the container as given (empty: the recorder's choice). */
    virtual void setEncodingSettings(const QString &codec, int quality, const QString &container) = 0;
    virtual void setContainerFormat(const QString &container) = 0;
    virtual bool setOutputLocation(const QUrl &location) = 0;

    virtual void record() = 0;
    virtual void stop() = 0;
    virtual int status() const = 0;
    virtual int state() const = 0;
};

/**
 * The module's entry: recorders, and media players that are QMediaPlayer objects handed out as plain
 * QObjects (their slots play(), pause(), stop() and setPosition(qint64) may be invoked by name).
 */
class AudioModule
{
public:
    virtual std::unique_ptr<AudioRecorderBackend> createRecorder(AudioRecorderEvents *events) const = 0;

    /** A player without media, a child of parent (null: none). */
    virtual QObject *createPlayer(QObject *parent) const = 0;
    virtual void setPlayerFile(QObject *player, const QString &filePath) const = 0;
    /** The local file the player holds, as it reads it back. */
    virtual QString playerFile(const QObject *player) const = 0;

    /** Connections from the player's signals to a function, which lives as long as the context. */
    virtual QMetaObject::Connection onPlayerPosition(QObject *player, QObject *context,
                                                     std::function<void(qint64)> function) const = 0;
    virtual QMetaObject::Connection onPlayerDuration(QObject *player, QObject *context,
                                                     std::function<void(qint64)> function) const = 0;
    virtual QMetaObject::Connection onPlayerMediaStatus(QObject *player, QObject *context,
                                                        std::function<void(int)> function) const = 0;

protected:
    ~AudioModule() = default;
};

extern "C" {
/** The module's single entry point. */
typedef const AudioModule *(*TelvarionAudioModule)();
}

namespace AudioModuleSymbols {
constexpr const char *moduleSymbol = "telvarion_audio_module";
} // namespace AudioModuleSymbols
