#pragma once

#include "model/content/attachments/AudioRecordingEntry.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <boost/optional.hpp>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class ComponentAttachmentRepository;
class SettingsStore;
class TaskProgressInteractor;

/**
 * The camera opened for a question's photo or video: the shot belongs to that component, and to the account signed
 * in when the camera opened, until it is attached there. It is kept in the settings beside the recordings from the
 * opening on, so that a shot the camera hands back after its page was forgotten (the sign-in ended meanwhile) lands
 * in the owner's answer through storage, at once when the owner is signed in again, else at the owner's next sign-in
 * or start; another account never gets it.
 */
class CameraShots
{
public:
    using Kind = AudioRecordingEntry::Kind;
    using Notice = std::function<void(const QString &message)>;

    CameraShots(SettingsStore *settings, ComponentAttachmentRepository *attachments, TaskProgressInteractor *progress);

    /** The camera opens for the component and will write the file. */
    void opened(Kind kind, const ComponentIdItem &key, const QString &filePath);
    /** The page attached the shot, or refused it with a word: nothing is left to do for it. */
    void settle(const QString &filePath);
    /**
     * A shot handed back after the sign-in its camera was opened under ended: attached by storage alone when its
     * owner is signed in now, else kept for the owner's next sign-in.
     */
    void handBack(const QString &filePath, const QList<double> &coordinates = {},
                  const QDateTime &creationTime = QDateTime());
    /**
     * At start and at each sign-in: the shots the signed-in account left unattached are attached, or what was
     * kept and where is told; a camera still open in this run is waited for, and another account's shots wait for
     * their owner.
     */
    void recover();
    /** Kept and not yet attached or refused, of every account. */
    QList<AudioRecordingEntry> keptShots() const;
    /** Where the words about shots attached out of sight go. */
    void setNotice(const Notice &notice) { m_notice = notice; }

private:
    boost::optional<AudioRecordingEntry> entryOf(const QString &filePath) const;
    /** Nothing is left to do for the entry: its owner's entry of the path is forgotten. */
    void forget(const AudioRecordingEntry &entry);
    bool isOwnersSignIn(const AudioRecordingEntry &entry) const;
    bool isAttached(const AudioRecordingEntry &entry) const;
    /** A shot written after its owner's data was set aside goes aside with it. */
    void keepWithOwnersData(const AudioRecordingEntry &entry);
    void attach(const AudioRecordingEntry &entry, const QList<double> &coordinates, const QDateTime &creationTime);
    void tell(const QString &message);

    SettingsStore *m_settings;
    ComponentAttachmentRepository *m_attachments;
    TaskProgressInteractor *m_progress;
    Notice m_notice;
    /** Cameras opened in this run: a shot not written yet may still come. */
    QSet<QString> m_openedThisRun;
};
