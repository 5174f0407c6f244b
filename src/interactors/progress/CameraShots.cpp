#include "CameraShots.h"

#include "engine/answers/ComponentItem.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isShot(const AudioRecordingEntry &entry)
{
    return entry.kind == AudioRecordingEntry::Kind::Photo || entry.kind == AudioRecordingEntry::Kind::Video;
}

QString shotName(const AudioRecordingEntry &entry)
{
    return entry.kind == AudioRecordingEntry::Kind::Photo ? QCoreApplication::translate("CameraShots", "Фото")
                                                          : QCoreApplication::translate("CameraShots", "Видео");
}

} // namespace

CameraShots::CameraShots(SettingsStore *settings, ComponentAttachmentRepository *attachments,
                         TaskProgressInteractor *progress)
    : m_settings(settings)
    , m_attachments(attachments)
    , m_progress(progress)
{
}

void CameraShots::opened(Kind kind, const ComponentIdItem &key, const QString &filePath)
{
    if (!m_settings || filePath.isEmpty())
        return;
    AudioRecordingEntry entry;
    entry.kind = kind;
    entry.key = key;
    entry.filePath = filePath;
    entry.account = m_settings->shelfKey();
    m_openedThisRun.insert(filePath);
    if (!m_settings->addAudioRecording(entry))
        qWarning() << "The camera shot" << filePath << "was not kept in the settings: an end of the sign-in would "
                                                       "leave it unattached";
}

void CameraShots::settle(const QString &filePath)
{
    m_openedThisRun.remove(filePath);
    if (const boost::optional<AudioRecordingEntry> entry = entryOf(filePath))
        forget(*entry);
}

void CameraShots::forget(const AudioRecordingEntry &entry)
{
    m_openedThisRun.remove(entry.filePath);
    // The owner's entry alone: another account's of the same path is that account's shot.
    if (m_settings && !m_settings->removeAudioRecording(entry.filePath, entry.account))
        qWarning() << "The settled camera shot" << entry.filePath << "is still kept in the settings";
}

boost::optional<AudioRecordingEntry> CameraShots::entryOf(const QString &filePath) const
{
    // The page hands back what it opened under the sign-in of now, when that account kept the path.
    boost::optional<AudioRecordingEntry> found;
    for (const AudioRecordingEntry &entry : keptShots()) {
        if (entry.filePath != filePath)
            continue;
        if (entry.account == m_settings->shelfKey())
            return entry;
        if (!found)
            found = entry;
    }
    return found;
}

QList<AudioRecordingEntry> CameraShots::keptShots() const
{
    QList<AudioRecordingEntry> shots;
    if (!m_settings)
        return shots;
    for (const AudioRecordingEntry &entry : m_settings->audioRecordings()) {
        if (isShot(entry))
            shots << entry;
    }
    return shots;
}

bool CameraShots::isOwnersSignIn(const AudioRecordingEntry &entry) const
{
    return m_settings->hasAuthHeaders() && m_settings->shelfKey() == entry.account;
}

void CameraShots::handBack(const QString &filePath, const QList<double> &coordinates, const QDateTime &creationTime)
{
    const boost::optional<AudioRecordingEntry> entry = entryOf(filePath);
    if (!entry) {
        qWarning() << "A camera shot came back that nothing kept:" << filePath;
        return;
    }
    m_openedThisRun.remove(filePath);
    if (!isOwnersSignIn(*entry)) {
        qInfo() << "The camera shot" << filePath << "came after its sign-in ended: kept for its owner's next sign-in";
        keepWithOwnersData(*entry);
        return;
    }
    attach(*entry, coordinates, creationTime);
}

void CameraShots::recover()
{
    if (!m_settings || !m_settings->hasAuthHeaders())
        return;
    for (const AudioRecordingEntry &entry : keptShots()) {
        // Never shown to another account: the owner's data, and the file with it, is set aside meanwhile. A shot
        // the camera wrote after that (its hand-back lost to a kill) still lies among the account's of now.
        if (!isOwnersSignIn(entry)) {
            if (!m_openedThisRun.contains(entry.filePath))
                keepWithOwnersData(entry);
            continue;
        }
        if (isAttached(entry)) {
            forget(entry);
            continue;
        }
        const QFileInfo file(entry.filePath);
        if (!file.exists()) {
            // The camera may still be open in this run; one of an earlier run was closed without a shot.
            if (!m_openedThisRun.contains(entry.filePath)) {
                qInfo() << "The camera opened for" << entry.key << "took no shot:" << entry.filePath;
                forget(entry);
            }
            continue;
        }
        attach(entry, {}, QDateTime());
    }
}

void CameraShots::keepWithOwnersData(const AudioRecordingEntry &entry)
{
    // The camera writes where it was told when it opened: in the media in place, which is another account's
    // once the owner's data went aside. Where the owner's data is still in place, the file is with it already.
    if (AccountDataShelf::keepAsideWith(entry.account, entry.filePath))
        qInfo() << "The camera shot" << entry.filePath << "went aside with its owner's data";
}

bool CameraShots::isAttached(const AudioRecordingEntry &entry) const
{
    if (!m_progress)
        return false;
    for (const AttachmentItem &row : m_progress->getExecutionAttachments(entry.key)) {
        if (!row.fileUrl.isEmpty() && cleanPath(row.fileUrl) == cleanPath(entry.filePath))
            return true;
    }
    return false;
}

void CameraShots::attach(const AudioRecordingEntry &entry, const QList<double> &coordinates,
                         const QDateTime &creationTime)
{
    const QString what = shotName(entry);
    const QFileInfo file(entry.filePath);
    if (!file.isFile() || file.size() == 0) {
        tell(QCoreApplication::translate("CameraShots",
                                         "%1, снятое до окончания прошлого входа, не прикреплено: файл пуст или не "
                                         "читается. Снимите его ещё раз.")
                 .arg(what));
        forget(entry);
        return;
    }
    const boost::optional<ComponentItem> item = m_progress ? m_progress->getComponentItem(entry.key) : boost::none;
    if (!item || !m_attachments) {
        tell(QCoreApplication::translate("CameraShots",
                                         "%1, снятое до окончания прошлого входа, не прикреплено: вопрос больше не "
                                         "хранится на устройстве. Файл остался на телефоне: %2")
                 .arg(what, entry.filePath));
        forget(entry);
        return;
    }
    // As the page seals a shot before it stores it: an unsealed photo would reach the server as if it were sealed.
    KeptFile::Outcome why = KeptFile::Failed;
    if (entry.kind == Kind::Photo
        && !m_progress->stampPhotoAttachment(entry.filePath, QByteArrayLiteral("EXIF"), QByteArrayLiteral("UserComment"),
                                             &why)) {
        tell(why == KeptFile::NoRoom
                 ? QCoreApplication::translate("CameraShots",
                                               "Фото, снятое до окончания прошлого входа, не прикреплено: на устройстве "
                                               "нет места, чтобы записать в снимок отметку подлинности. Файл остался на "
                                               "телефоне: %1")
                       .arg(entry.filePath)
                 : QCoreApplication::translate("CameraShots",
                                               "Фото, снятое до окончания прошлого входа, не прикреплено: не удалось "
                                               "записать в снимок отметку подлинности. Файл остался на телефоне: %1")
                       .arg(entry.filePath));
        forget(entry);
        return;
    }
    const ComponentIdItem &key = entry.key;
    const QList<AnsweredComponentData> before =
        m_progress->getAnsweredComponent(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    const QList<AttachmentItem> attached =
        entry.kind == Kind::Photo ? m_attachments->addPhotoToAnswer(key, entry.filePath, coordinates, creationTime, 0)
                                  : m_attachments->addVideoToAnswer(key, entry.filePath);
    if (attached.isEmpty()) {
        // A write refused now (a full disk) may pass: the entry stays for the next sign-in or start.
        tell(QCoreApplication::translate("CameraShots",
                                         "%1, снятое до окончания прошлого входа, пока не прикреплено: ответ не "
                                         "сохранён. Файл остался на телефоне (%2); программа прикрепит его при "
                                         "следующем запуске или входе.")
                 .arg(what, entry.filePath));
        return;
    }
    qInfo() << "The camera shot" << entry.filePath << "attached to" << key << "out of sight of its page";
    forget(entry);
    m_progress->followAnswersStoredElsewhere({key}, before);
}

void CameraShots::tell(const QString &message)
{
    qWarning().noquote() << message;
    if (m_notice)
        m_notice(message);
}
