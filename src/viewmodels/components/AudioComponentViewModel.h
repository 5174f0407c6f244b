#pragma once

#include "interactors/audio/AudioFilesDuration.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <QMap>

class AudioRecordingInteractor;

/**
 * Audio notes recorded on the device. Each finished recording is measured and attached only while the
 * set of recordings keeps to the component's duration rule; the answer carries the shortest and the
 * longest length so that the rule can be checked again at saving.
 */
class AudioComponentViewModel : public BaseAttachmentComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString recordingAudioTrackStatus READ recordingAudioTrackStatus WRITE setRecordingAudioTrackStatus
                   NOTIFY recordingAudioTrackStatusChanged)

public:
    AudioComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QList<int> &attachmentIds,
                            TaskProgressInteractor *interactor, TaskStateManager *taskStateManager,
                            AudioRecordingInteractor *audioInteractor, ComponentsViewModel *componentsViewModel,
                            SystemModel *systemModel);

    /** The factory's maker: the ids of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    Q_INVOKABLE void startRecordingAudio();
    Q_INVOKABLE void stopRecordingAudioAndSave();
    Q_INVOKABLE QString attachmentTitle(int index) override;
    Q_INVOKABLE void deleteAttachment(int index) override;
    Q_INVOKABLE qint64 audioDuration(int index) const;

    bool isRecording() const;
    QString recordingAudioTrackStatus() const { return m_recordingAudioTrackStatus; }
    /** Emits also when the text is unchanged. */
    void setRecordingAudioTrackStatus(const QString &status);

    [[nodiscard]] bool deleteAllAttachments() override;
    void loadAttachments() override;
    void save() override;
    /** A recording under way holds sound that no answer has yet. */
    bool hasUnstoredValue() const override { return isRecording() || BaseAttachmentComponentViewModel::hasUnstoredValue(); }
    /** A recording under way is no value to store or keep: it is attached to its component by its own road. */
    bool hasValueToKeep() const override { return BaseAttachmentComponentViewModel::hasUnstoredValue(); }

signals:
    void isRecordingChanged();
    void recordingAudioTrackStatusChanged();

protected:
    void prepareAnswerForStore() override;
    /** The recording is attached when the inspector stops it (or the program's end does); nothing to store before. */
    void saveShownValue() override {}
    /** The recordings the new record names, their lengths measured for the page only: a refresh stores nothing. */
    void showRecordAnswer() override;
    /** A recording fetched again is measured, shown, and its length kept with the answer's limits. */
    void takeFetched(const AttachmentItem &attachment, const QString &path) override;
    void takeNotFetched(const AttachmentItem &attachment) override;

private:
    void onRecordingSaved(const QString &path);
    void setRecordingState(int state);
    /** Writes the shortest and longest known lengths into the answer; 0 and 0 without recordings. */
    void applyDurationLimits();
    bool checkDurations();
    void addAudioAttachment(const QString &path);
    /**
     * The stored attachments of the answer without those whose file is gone (counted as unloaded); one whose file is
     * being fetched again is shown.
     */
    QList<AttachmentItem> presentAttachments();
    /** The paths of the recordings on the device; those missing that the server gives are fetched again. */
    QStringList presentPathsFetchingMissing();
    /** Measures the recordings at the paths, then shows them with their lengths (or unknown lengths on a failure). */
    void measureAndShow(const QStringList &paths);
    /** Shows the present recordings with the lengths measured, and keeps the answer's limits as a derived write. */
    void showMeasured();

    AudioRecordingInteractor *m_audioInteractor;
    QString m_recordingAudioTrackStatus;
    QMap<QString, qint64> m_audioDurations;
    AudioFilesDuration m_audioFilesDuration;
    int m_recordingState = 0;
    /** Set while a start is asked: its failures are not a recording cut short. */
    bool m_starting = false;
};
