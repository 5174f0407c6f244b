/*
 * An audio recorder that records nothing: it keeps what it was told in public fields, which a test
 * can set beforehand and read afterwards. Starting and stopping change the state at once, but
 * later statuses come only when the test calls moveTo, so the test decides when recording has
 * really begun or ended.
 */
#pragma once

#include "storage/media/IAudioRecorder.h"

#include <QAudioEncoderSettings>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

/** Stands in for the platform recorder: this machine has no audio input. */
class FakeAudioRecorder : public IAudioRecorder
{
public:
    /* Empty unless filled, so a plain instance offers no codec and no container; wavMaker fills
       both. */
    QStringList codecs;
    QStringList containers;
    /* Clearing this list imitates a machine without an input: value(0) then gives an empty name
       instead of failing. */
    QStringList inputs{QStringLiteral("default")};
    QAudioEncoderSettings settings;
    QString container;
    QUrl location;
    int records = 0;
    int stops = 0;
    QMediaRecorder::Status currentStatus = QMediaRecorder::LoadedStatus;
    QMediaRecorder::State currentState = QMediaRecorder::StoppedState;

    QStringList supportedAudioCodecs() const override { return codecs; }
    QStringList supportedContainers() const override { return containers; }
    QStringList audioInputs() const override { return inputs; }
    QString defaultAudioInput() const override { return inputs.value(0); }
    QString audioInput() const override { return inputs.value(0); }
    QString audioInputDescription(const QString &name) const override { return name; }
    QString audioCodec() const override { return settings.codec(); }
    QString containerFormat() const override { return container; }
    void setEncodingSettings(const QString &codec, QMultimedia::EncodingQuality quality,
                             const QString &format) override
    {
        settings.setCodec(codec);
        settings.setQuality(quality);
        container = format;
    }
    void setContainerFormat(const QString &format) override { container = format; }
    bool setOutputLocation(const QUrl &url) override
    {
        location = url;
        return true;
    }
    /* The count and the state are set before the signal goes out, so a slot called by it already
       sees the recorder as recording. The status stays at starting until the test moves it on. */
    void record() override
    {
        ++records;
        currentState = QMediaRecorder::RecordingState;
        moveTo(QMediaRecorder::StartingStatus);
    }
    /* Changes the state only: no signal is sent and the status stays as it was, until the test
       reports the end with moveTo. */
    void stop() override
    {
        ++stops;
        currentState = QMediaRecorder::StoppedState;
    }
    QMediaRecorder::Status status() const override { return currentStatus; }
    QMediaRecorder::State state() const override { return currentState; }

    /* The status is stored before the signal, so a slot that asks status() gets the new one. */
    void moveTo(QMediaRecorder::Status status)
    {
        currentStatus = status;
        emit statusChanged(status);
    }

    /** A maker of wav recorders for the audio repository; each one made is added to made. */
    static std::function<std::unique_ptr<IAudioRecorder>()> wavMaker(QList<QPointer<FakeAudioRecorder>> *made)
    {
        /* The pointer to the list is captured, not the list, so the list must outlive the maker. */
        return [made] {
            auto recorder = std::make_unique<FakeAudioRecorder>();
            recorder->codecs = QStringList{QStringLiteral("audio/pcm")};
            recorder->containers = QStringList{QStringLiteral("wav")};
            /* Noted before ownership passes to the caller. The QPointer does not keep the recorder
               alive and turns null when its owner deletes it, which lets a test see that. */
            made->append(recorder.get());
            return std::unique_ptr<IAudioRecorder>(std::move(recorder));
        };
    }
};
