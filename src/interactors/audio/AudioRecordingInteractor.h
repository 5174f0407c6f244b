#pragma once

#include "interactors/audio/AudioFilesDuration.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class AudioRepository;
class SettingsStore;
class TaskProgressInteractor;
struct AudioRecordingEntry;

/**
 * The audio component's access to the recorder. A recording belongs to the component it was started for
 * until its file is attached there: whoever stops it (that component rebuilt, another one, the sign-out,
 * the program's end), the file goes to that component's answer, and a file that cannot go is told. A recording
 * is kept in the settings from its start until then, so that the start after a run that ended first (a kill, a
 * flat battery, an end whose wait ran out) attaches it or tells why it could not.
 */
class AudioRecordingInteractor : public QObject
{
    Q_OBJECT

public:
    using Attach = std::function<void(const QString &filePath)>;
    using Notice = std::function<void(const QString &message)>;
    /** Follows answers stored out of sight of the list, given the rows they had before; false when it could not. */
    using FollowStored = std::function<bool(const QList<ComponentIdItem> &keys,
                                            const QList<AnsweredComponentData> &before)>;

    /** How long the program's end waits at most for a recording's file to be closed, measured and attached. */
    static constexpr int endWaitMs = 2000;

    /** Without settings, a recording is not kept beyond the run. The probe measures the files (the default: the player). */
    AudioRecordingInteractor(AudioRepository *audio, TaskProgressInteractor *progress,
                             SettingsStore *settings = nullptr, AudioFilesDuration::Probe probe = {});
    ~AudioRecordingInteractor() override;

    bool isRecording() const;
    /** A recording of this component runs, or its file is being closed. */
    bool isRecordingFor(const ComponentIdItem &key) const;
    /** A recording runs or its file is being closed: no other one may start. */
    bool isBusy() const;
    static QString busyText();

    /** The path of the file being recorded; empty when nothing started. */
    QString startRecording(const ComponentIdItem &key, const std::function<void()> &onStateChanged,
                           const std::function<void(qint64 milliseconds)> &onDuration,
                           const std::function<void(const QString &message)> &onError);
    /**
     * Stops the recording under way. Its file is handed to the component it was started for, then onDone
     * gets the path.
     */
    void stopRecording(const std::function<void(const QString &filePath)> &onDone,
                       const std::function<void(const QString &message)> &onError);

    /**
     * The view model that shows the component takes the recordings of it that end while it lives (the
     * latest one given for a component); it settles each file it is given.
     */
    void setAttacher(const ComponentIdItem &key, QObject *owner, const Attach &attach);
    /** The recording's file is attached or refused with a word: the media removals may take it again. */
    void settle(const QString &filePath);
    /** Recorded and neither attached nor refused yet. */
    bool isUnsettled(const QString &filePath) const { return m_unsettled.contains(filePath); }
    /**
     * Measures the recording against the component's length rule and attaches it by storage alone, as
     * when no page shows its component.
     */
    void attachWithoutView(const ComponentIdItem &key, const QString &filePath);
    /**
     * Whether the data in place is that of the account the recording was made under: only then may its file be
     * attached, or its fate told. Signed out, the data in place is still the last account's; a sign-in whose
     * account is not decided yet may replace it at any moment.
     */
    bool isOwnersDataInPlace(const QString &filePath) const;
    /** Where the words about recordings that were not attached go. */
    void setNotice(const Notice &notice);
    /** Tells a recording's loss where the words about recordings out of sight go. */
    void tellLost(const QString &message);
    /**
     * Who makes the task's marks and conditions follow a recording attached out of sight: the components
     * list while it lives; without one the progress holder replays the loaded execution itself.
     */
    void setFollowStored(const FollowStored &follow);

    /**
     * At the program's end, after what was typed is stored: the recording under way stops, and the end waits
     * within endWaitMs for it to be attached. A recording still unattached then is attached at the next start.
     */
    void finishAtQuit();
    /**
     * At start and at each sign-in: each recording a run or a sign-in left unattached is attached to its component
     * when its file is usable, or the loss is told through the notice. Another account's recordings wait for their
     * owner's sign-in, and one that could not be stored for a cause that may pass stays for a later try.
     * Asynchronous: the files are measured first.
     */
    void recoverRecordings();
    /** Recordings kept in the settings and not yet attached or refused. */
    QList<AudioRecordingEntry> keptRecordings() const;

private:
    struct Attacher
    {
        ComponentIdItem key;
        QPointer<QObject> owner;
        Attach attach;
    };

    /** Whose a file is: the account and the sign-in it was recorded under. */
    struct Owner
    {
        QString account;
        quint64 signIn = 0;
    };

    void deliver(const ComponentIdItem &key, const QString &filePath);
    /** To the page that shows the component, else attached by storage alone. */
    void handOver(const ComponentIdItem &key, const QString &filePath);
    void refuse(const QString &filePath, const QString &message);
    /** Told, and kept for the next start or sign-in: the cause (a write refused) may pass. */
    void postpone(const ComponentIdItem &key, const QString &filePath, const QString &message);
    /** The owner recorded when the recording started, or with the file a run or a sign-in left. */
    QString ownerOf(const QString &filePath) const;
    /**
     * A file that ends (closed, measured) after another account's data took its owner's place is neither
     * attached there nor told: it stays kept for its owner, and goes aside with the owner's data.
     */
    void keepForOwner(const QString &filePath);
    /** A file closed after its owner's data was set aside goes aside with it. */
    void keepWithOwnersData(const QString &owner, const QString &filePath);
    /** Refuses the recording of the key: its component's mark no longer says a recording is under way. */
    void refuseFor(const ComponentIdItem &key, const QString &filePath, const QString &message);
    void endWork(const ComponentIdItem &key);
    void dropUnsettled();
    void stopAtEnd();
    void waitAtEnd();
    void keep(const ComponentIdItem &key, const QString &filePath);
    void forget(const QString &filePath);
    void recover(const AudioRecordingEntry &entry);

    AudioRepository *m_audio;
    TaskProgressInteractor *m_progress;
    SettingsStore *m_settings;
    QList<Attacher> m_attachers;
    AudioFilesDuration m_durations;
    Notice m_notice;
    FollowStored m_followStored;
    /** The owner of each file recorded or taken up in this run, recorded when it starts. */
    QHash<QString, Owner> m_owners;
    /** Files recorded and neither attached nor refused yet. */
    QSet<QString> m_unsettled;
    /** Set once the program's end began: the page still takes taps while the end waits, but starts nothing. */
    bool m_quitting = false;
};
