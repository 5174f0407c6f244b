#include "AudioRecordingInteractor.h"

#include "common/lifecycle/EndOfRun.h"
#include "engine/answers/ComponentItem.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "model/content/attachments/AudioRecordingEntry.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/media/AudioRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace {

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

AudioRecordingInteractor::AudioRecordingInteractor(AudioRepository *audio, TaskProgressInteractor *progress,
                                                   SettingsStore *settings, AudioFilesDuration::Probe probe)
    : m_audio(audio)
    , m_progress(progress)
    , m_settings(settings)
    , m_durations(std::move(probe))
{
    EndOfRun::add(this, EndOfRun::Step::Stop, [this] { stopAtEnd(); });
    EndOfRun::add(this, EndOfRun::Step::Wait, [this] { waitAtEnd(); });
}

AudioRecordingInteractor::~AudioRecordingInteractor() = default;

bool AudioRecordingInteractor::isRecording() const
{
    return m_audio->isRecording();
}

bool AudioRecordingInteractor::isRecordingFor(const ComponentIdItem &key) const
{
    return m_audio->isBusy() && m_audio->recordingKey() == key;
}

bool AudioRecordingInteractor::isBusy() const
{
    return m_audio->isBusy();
}

QString AudioRecordingInteractor::busyText()
{
    return AudioRepository::busyText();
}

QString AudioRecordingInteractor::startRecording(const ComponentIdItem &key,
                                                 const std::function<void()> &onStateChanged,
                                                 const std::function<void(qint64)> &onDuration,
                                                 const std::function<void(const QString &)> &onError)
{
    // The end of the program waits only for what was recorded before it began.
    if (m_quitting) {
        if (onError)
            onError(tr("Программа завершается: аудиозапись не начата."));
        return QString();
    }
    const bool busy = m_audio->isBusy();
    const QPointer<AudioRecordingInteractor> self(this);
    // A recording cut short deleted its file: nothing of it is left to settle.
    const auto failed = [self, key, onError](const QString &message) {
        if (self && !self->m_audio->isBusy()) {
            self->dropUnsettled();
            self->endWork(key);
        }
        if (onError)
            onError(message);
    };
    const QString path = m_audio->startRecording(key, onStateChanged, onDuration, failed);
    if (!busy && !path.isEmpty()) {
        m_owners.insert(path, Owner{m_settings ? m_settings->shelfKey() : QString(),
                                    m_progress ? m_progress->currentAccount() : 0});
        m_unsettled.insert(path);
        keep(key, path);
    }
    return path;
}

void AudioRecordingInteractor::stopRecording(const std::function<void(const QString &)> &onDone,
                                             const std::function<void(const QString &)> &onError)
{
    const ComponentIdItem key = m_audio->recordingKey();
    const QPointer<AudioRecordingInteractor> self(this);
    m_audio->stopRecording(
        [self, key, onDone](const QString &filePath) {
            if (self)
                self->deliver(key, filePath);
            if (onDone)
                onDone(filePath);
        },
        [self, key, onError](const QString &message) {
            if (self && !self->m_audio->isBusy()) {
                self->dropUnsettled();
                self->endWork(key);
            }
            if (onError)
                onError(message);
        });
}

void AudioRecordingInteractor::deliver(const ComponentIdItem &key, const QString &filePath)
{
    // The recorder closes its file a moment after the stop that a sign-out asks: by then another account may
    // have signed in, and its data replaced the recording account's. The recording stays its owner's, kept for
    // the owner's next sign-in; the same inspector signed in again takes it at once.
    if (!isOwnersDataInPlace(filePath)) {
        keepForOwner(filePath);
        return;
    }
    handOver(key, filePath);
}

bool AudioRecordingInteractor::isOwnersDataInPlace(const QString &filePath) const
{
    if (m_settings)
        return !m_settings->isAccountUndecided() && m_settings->shelfKey() == ownerOf(filePath);
    // Nothing names the accounts: only a later sign-in tells that the data may be another's.
    return !m_progress || !m_progress->isSignedIn() || m_progress->currentAccount() == m_owners.value(filePath).signIn;
}

QString AudioRecordingInteractor::ownerOf(const QString &filePath) const
{
    const auto owner = m_owners.constFind(filePath);
    if (owner != m_owners.constEnd())
        return owner->account;
    for (const AudioRecordingEntry &entry : keptRecordings()) {
        if (entry.filePath == filePath)
            return entry.account;
    }
    return QString();
}

void AudioRecordingInteractor::keepForOwner(const QString &filePath)
{
    qWarning() << "An audio recording ended after its owner's data left its place: it is kept for its owner"
               << filePath;
    if (!m_settings) {
        refuse(filePath, tr("Аудиозапись не прикреплена: она завершилась после входа другого пользователя."));
        return;
    }
    // Its entry stays: the owner's next sign-in attaches it, or tells why it could not.
    m_unsettled.remove(filePath);
    keepWithOwnersData(ownerOf(filePath), filePath);
}

void AudioRecordingInteractor::keepWithOwnersData(const QString &owner, const QString &filePath)
{
    // The recorder closed its file in the media in place, which is another account's once the owner's data went
    // aside; where the owner's data is still in place, the file is with it already.
    if (AccountDataShelf::keepAsideWith(owner, filePath))
        qInfo() << "The audio recording" << filePath << "went aside with its owner's data";
}

void AudioRecordingInteractor::handOver(const ComponentIdItem &key, const QString &filePath)
{
    for (int i = m_attachers.size() - 1; i >= 0; --i) {
        if (!m_attachers.at(i).owner) {
            m_attachers.removeAt(i);
            continue;
        }
        if (m_attachers.at(i).key == key) {
            // A copy runs: the view model may give another attacher from inside.
            const Attach attach = m_attachers.at(i).attach;
            attach(filePath);
            return;
        }
    }
    attachWithoutView(key, filePath);
}

void AudioRecordingInteractor::setAttacher(const ComponentIdItem &key, QObject *owner, const Attach &attach)
{
    m_attachers.erase(std::remove_if(m_attachers.begin(), m_attachers.end(),
                                     [&key](const Attacher &entry) { return !entry.owner || entry.key == key; }),
                      m_attachers.end());
    m_attachers.append({key, owner, attach});
}

void AudioRecordingInteractor::settle(const QString &filePath)
{
    m_audio->settleFile(filePath);
    m_unsettled.remove(filePath);
    forget(filePath);
    m_owners.remove(filePath);
}

void AudioRecordingInteractor::dropUnsettled()
{
    // Only the recording under way can fail: the files already handed over are settled by their owners.
    const QString cut = m_audio->lastFilePath();
    m_unsettled.remove(cut);
    // The recorder deleted the file and its page was told.
    forget(cut);
    m_owners.remove(cut);
}

void AudioRecordingInteractor::refuse(const QString &filePath, const QString &message)
{
    qWarning().noquote() << "Audio recording" << filePath << "is not attached:" << message;
    tellLost(message);
    settle(filePath);
}

void AudioRecordingInteractor::tellLost(const QString &message)
{
    if (m_notice)
        m_notice(message);
}

void AudioRecordingInteractor::refuseFor(const ComponentIdItem &key, const QString &filePath,
                                         const QString &message)
{
    endWork(key);
    refuse(filePath, message);
}

void AudioRecordingInteractor::postpone(const ComponentIdItem &key, const QString &filePath,
                                        const QString &message)
{
    qWarning().noquote() << "Audio recording" << filePath << "is kept for a later try:" << message;
    endWork(key);
    tellLost(message);
    // Still held and still kept: only the end of this run stops waiting for it.
    m_unsettled.remove(filePath);
}

void AudioRecordingInteractor::endWork(const ComponentIdItem &key)
{
    // Shown "in progress" while it recorded; with no page to end that, its stored answer decides again.
    if (m_progress)
        m_progress->endWorkUnderWay(key);
}

void AudioRecordingInteractor::attachWithoutView(const ComponentIdItem &key, const QString &filePath)
{
    if (!isOwnersDataInPlace(filePath)) {
        keepForOwner(filePath);
        return;
    }
    const QFileInfo file(filePath);
    if (!file.isFile() || file.size() == 0) {
        refuseFor(key, filePath, tr("Аудиозапись не прикреплена: файл записи пуст или не читается."));
        return;
    }
    const boost::optional<ComponentItem> item = m_progress ? m_progress->getComponentItem(key) : boost::none;
    const QSharedPointer<AudioAnswer> answer = item ? item->answer.dynamicCast<AudioAnswer>() : nullptr;
    if (!answer) {
        refuseFor(key, filePath, tr("Аудиозапись не прикреплена: вопрос записи больше не хранится на устройстве."));
        return;
    }
    QStringList paths;
    for (const AttachmentItem &attachment : m_progress->getComponentAttachments(key, answer->attachmentIds)) {
        if (QFileInfo(attachment.fileUrl).isFile())
            paths << attachment.fileUrl;
    }
    paths << filePath;
    const QPointer<AudioRecordingInteractor> self(this);
    m_durations.computeAudioListDurationsMs(
        paths,
        [self, key, filePath, answer](const AudioFilesDuration::Durations &durations) {
            if (!self)
                return;
            // Measured while another account signed in: its data is no place for the file, nor its words.
            if (!self->isOwnersDataInPlace(filePath)) {
                self->keepForOwner(filePath);
                return;
            }
            const QList<qint64> lengths = durations.values();
            const qint64 shortest = lengths.isEmpty() ? 0 : *std::min_element(lengths.cbegin(), lengths.cend());
            const qint64 longest = lengths.isEmpty() ? 0 : *std::max_element(lengths.cbegin(), lengths.cend());
            answer->setDurationLimits(shortest, longest);
            const ValidationResult result = answer->validate();
            if (!result.isValid) {
                self->refuseFor(key, filePath, result.message);
                return;
            }
            const QList<AnsweredComponentData> before = self->m_progress->getAnsweredComponent(
                key.executionId, key.chainId, key.answeredPosition, key.componentId);
            if (self->m_progress->addAudioToAnswer(key, filePath, shortest, longest).isEmpty()) {
                // A write refused now (a full disk) may pass: the file and its entry stay for the next start.
                self->postpone(key, filePath,
                               tr("Аудиозапись не прикреплена: ответ не сохранён. Файл записи остался на телефоне (%1); "
                                  "программа прикрепит его при следующем запуске или входе.")
                                   .arg(filePath));
                return;
            }
            qInfo() << "Audio recording" << filePath << "attached to" << key;
            // As after a save on the page: the recording's mark, and what the answer makes done, shown or
            // required, follow it.
            self->endWork(key);
            if (!self->m_followStored || !self->m_followStored({key}, before))
                self->m_progress->followAnswersStoredElsewhere({key}, before);
            if (!self)
                return;
            self->settle(filePath);
        },
        [self, key, filePath](const QString &message) {
            if (!self)
                return;
            if (!self->isOwnersDataInPlace(filePath)) {
                self->keepForOwner(filePath);
                return;
            }
            self->refuseFor(key, filePath, tr("Не удалось определить длительность аудиозаписи: %1").arg(message));
        });
}

void AudioRecordingInteractor::setNotice(const Notice &notice)
{
    m_notice = notice;
}

void AudioRecordingInteractor::setFollowStored(const FollowStored &follow)
{
    m_followStored = follow;
}

void AudioRecordingInteractor::finishAtQuit()
{
    stopAtEnd();
    waitAtEnd();
}

void AudioRecordingInteractor::stopAtEnd()
{
    m_quitting = true;
    if (m_audio->isBusy()) {
        qInfo() << "The audio recording stops with the program";
        stopRecording({}, {});
    }
}

// The end waits at most endWaitMs: the phone's OS kills a program a few seconds after its SIGTERM (at shutdown,
// or when it takes memory back). Closing a recording's file and measuring it takes a fraction of a second on the
// phone; a recording the bound cuts short is attached at the next start, so waiting longer would buy nothing but
// a kill in the middle of the end.
void AudioRecordingInteractor::waitAtEnd()
{
    if (m_unsettled.isEmpty())
        return;
    // Not a nested event loop: a quit asked again during the end would end that loop, and the wait with it.
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(endWaitMs);
    while (!m_unsettled.isEmpty() && bound.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!m_unsettled.isEmpty())
        qWarning() << "Audio recordings left unattached at the end; the next start attaches them:"
                   << m_unsettled.values();
}

void AudioRecordingInteractor::keep(const ComponentIdItem &key, const QString &filePath)
{
    if (!m_settings)
        return;
    AudioRecordingEntry entry;
    entry.key = key;
    entry.filePath = filePath;
    entry.account = m_settings->shelfKey();
    if (!m_settings->addAudioRecording(entry))
        qWarning() << "The audio recording" << filePath << "was not kept in the settings: a kill would leave it unattached";
}

void AudioRecordingInteractor::forget(const QString &filePath)
{
    // Only the owner's entry: another account's of the same path is that account's work.
    if (m_settings && !filePath.isEmpty() && !m_settings->removeAudioRecording(filePath, ownerOf(filePath)))
        qWarning() << "The settled audio recording" << filePath << "is still kept in the settings";
}

QList<AudioRecordingEntry> AudioRecordingInteractor::keptRecordings() const
{
    QList<AudioRecordingEntry> recordings;
    if (!m_settings)
        return recordings;
    for (const AudioRecordingEntry &entry : m_settings->audioRecordings()) {
        if (entry.kind == AudioRecordingEntry::Kind::Audio)
            recordings << entry;
    }
    return recordings;
}

void AudioRecordingInteractor::recoverRecordings()
{
    for (const AudioRecordingEntry &entry : keptRecordings()) {
        // This run's own recordings are settled by their owners.
        if (!m_unsettled.contains(entry.filePath))
            recover(entry);
    }
}

void AudioRecordingInteractor::recover(const AudioRecordingEntry &entry)
{
    // Another account's recording is never shown to the one signed in, nor its data read for it: it waits, kept,
    // for its owner's sign-in, when the owner's data (and the file with it) is back in place.
    m_owners.insert(entry.filePath, Owner{entry.account, 0});
    if (!isOwnersDataInPlace(entry.filePath)) {
        qInfo() << "The audio recording" << entry.filePath << "waits for the sign-in of its owner";
        keepWithOwnersData(entry.account, entry.filePath);
        return;
    }
    qInfo() << "The audio recording" << entry.filePath << "of" << entry.key << "was left unattached by the last run";
    // The end attached it and was cut before it forgot it.
    if (m_progress) {
        for (const AttachmentItem &row : m_progress->getExecutionAttachments(entry.key)) {
            if (!row.fileUrl.isEmpty() && cleanPath(row.fileUrl) == cleanPath(entry.filePath)) {
                qInfo() << "The audio recording" << entry.filePath << "is attached already";
                forget(entry.filePath);
                return;
            }
        }
    }
    m_unsettled.insert(entry.filePath);
    m_audio->holdFile(entry.filePath);
    const QFileInfo file(entry.filePath);
    if (!file.isFile() || file.size() == 0) {
        // Nothing of it was written: an empty file is no recording, and nothing names it.
        if (file.isFile() && !QFile::remove(entry.filePath))
            qWarning() << "The empty recording" << entry.filePath << "could not be deleted";
        refuseFor(entry.key, entry.filePath,
                  tr("Аудиозапись не сохранилась: программа была закрыта во время записи, и файл записи не был "
                     "записан. Запишите её заново."));
        return;
    }
    handOver(entry.key, entry.filePath);
}
