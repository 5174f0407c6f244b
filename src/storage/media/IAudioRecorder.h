#pragma once

#include <QMediaRecorder>
#include <QMultimedia>
#include <QObject>
#include <QStringList>
#include <QUrl>

/**
 * The calls the audio repository makes on the platform's audio recorder, so that a machine without a
 * microphone can stand in for it. Only Qt Multimedia's enumerations appear here: the program itself
 * does not link the library (the platform's recorder is in the audio module).
 */
class IAudioRecorder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~IAudioRecorder() override = default;

    virtual QStringList supportedAudioCodecs() const = 0;
    virtual QStringList supportedContainers() const = 0;
    virtual QStringList audioInputs() const = 0;
    virtual QString defaultAudioInput() const = 0;
    virtual QString audioInput() const = 0;
    virtual QString audioInputDescription(const QString &name) const = 0;

    virtual QString audioCodec() const = 0;
    virtual QString containerFormat() const = 0;
    /** The audio codec and quality, no video, and the container (empty: the recorder's choice). */
    virtual void setEncodingSettings(const QString &codec, QMultimedia::EncodingQuality quality,
                                     const QString &container) = 0;
    virtual void setContainerFormat(const QString &container) = 0;
    virtual bool setOutputLocation(const QUrl &location) = 0;

    virtual void record() = 0;
    virtual void stop() = 0;
    virtual QMediaRecorder::Status status() const = 0;
    virtual QMediaRecorder::State state() const = 0;

signals:
    void statusChanged(QMediaRecorder::Status status);
    void durationChanged(qint64 duration);
    void audioInputChanged(const QString &name);
    void error(QMediaRecorder::Error error);
};
