/*
 * Passes the injunction screens' requests to ApiRepository and adds bookkeeping only for file
 * uploads. addAttachment writes an entry to the settings and hands it to send, which notes the
 * sign-in's session number and compares it when the answer comes. Within the same session the
 * entry is forgotten; after a change it stays, marked as delivered if the server took the file.
 * resendKept then walks the entries at a sign-in and tells, drops or sends each one. m_sending,
 * which lives only in memory, keeps it from repeating an upload that is still unanswered.
 */
#include "interactors/injunctions/InjunctionsListInteractor.h"

#include "api/documents/ServerAddDocumentRequest.h"
#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "network/ApiRepository.h"
#include "model/content/attachments/AudioRecordingEntry.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/settings/SettingsStore.h"
#include "storage/settings/SignInSession.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <cmath>

namespace {

/** The place or the route that goes with the file, as the page gave it. */
void takePlaceOf(const boost::optional<ServerGeometryData> &geometry, AudioRecordingEntry *entry)
{
    if (!geometry)
        return;
    if (geometry->type == QLatin1String("Point")) {
        const QList<double> place = geometry->toCoordinateList();
        // A point with any other count of numbers is ignored, and the entry's place stays as it
        // was.
        if (place.size() == 2) {
            entry->latitude = place.at(0);
            entry->longitude = place.at(1);
        }
    } else if (geometry->type == QLatin1String("LineString")) {
        for (const QVariant &point : geometry->coordinates) {
            const QVariantList numbers = point.toList();
            // A malformed point is left out and the rest of the line is kept: of three points, one
            // holding three numbers, two reach the track.
            if (numbers.size() == 2)
                entry->track.append(qMakePair(numbers.at(0).toDouble(), numbers.at(1).toDouble()));
        }
    }
}

// Rebuilds the geometry for a repeated upload, since the settings keep only the entry's own
// fields. A track wins over a single place, and an entry with neither gives none.
boost::optional<ServerGeometryData> placeOf(const AudioRecordingEntry &entry)
{
    if (!entry.track.isEmpty()) {
        QVariantList line;
        // The outer QVariant keeps each pair nested. Appending a bare QVariantList would splice
        // its items in, so (1, 2) and (3, 4) would become 1, 2, 3, 4 instead of two points.
        for (const QPair<double, double> &point : entry.track)
            line.append(QVariant(QVariantList{point.first, point.second}));
        return ServerGeometryData(line, QStringLiteral("LineString"));
    }
    // NaN marks a coordinate that is not set; one missing coordinate is enough to send no place.
    if (!std::isnan(entry.longitude) && !std::isnan(entry.latitude))
        return ServerGeometryData(QList<double>{entry.longitude, entry.latitude}, QStringLiteral("Point"));
    return boost::none;
}

QString fileNameOf(const AudioRecordingEntry &entry)
{
    return QFileInfo(entry.filePath).fileName();
}

} // namespace

InjunctionsListInteractor::InjunctionsListInteractor(ApiRepository *api, FilePathsRepository *filePaths,
                                                     SettingsStore *settings)
    : m_api(api)
    , m_filePaths(filePaths)
    , m_settings(settings)
{
}

void InjunctionsListInteractor::loadInjunctions(const std::function<void(const QList<ServerInjunctionData> &)> &onOk,
                                                const ErrorCallback &onError)
{
    m_api->getInjunctionsList(onOk, onError);
}

void InjunctionsListInteractor::loadViolations(const QString &injunctionId,
                                               const std::function<void(const QList<ServerViolationData> &)> &onOk,
                                               const ErrorCallback &onError)
{
    m_api->getViolations(injunctionId, onOk, onError);
}

void InjunctionsListInteractor::confirmViolationFix(const QString &violationId,
                                                    const std::function<void(const ServerViolationData &)> &onOk,
                                                    const ErrorCallback &onError)
{
    m_api->confirmViolationFix(violationId, onOk, onError);
}

void InjunctionsListInteractor::addComment(const QString &violationId, const QString &text,
                                           const DocumentCallback &onOk, const ErrorCallback &onError)
{
    m_api->addViolationComment(violationId, text, onOk, onError);
}

void InjunctionsListInteractor::addAttachment(const QString &violationId, const QString &filePath,
                                              const QString &description,
                                              const boost::optional<ServerGeometryData> &geometry,
                                              const DocumentCallback &onOk, const ErrorCallback &onError)
{
    AudioRecordingEntry entry;
    entry.kind = AudioRecordingEntry::Kind::ViolationFile;
    entry.filePath = filePath;
    entry.violationId = violationId;
    entry.description = description;
    takePlaceOf(geometry, &entry);
    // Without settings the account stays empty and no entry is written, but the file is still
    // sent.
    if (m_settings) {
        entry.account = m_settings->shelfKey();
        // Kept before sending, so that whatever answer comes finds the entry. In the other order,
        // a failure reported straight from the send call would have nothing to forget, and the
        // entry would outlast its answer.
        keep(entry);
    }
    send(entry, geometry, onOk, onError);
}

// Shared by new uploads and repeated ones; the entry must already be in the settings if it is to
// survive the sign-in. Both callbacks hold this object, so it has to outlive the request.
void InjunctionsListInteractor::send(const AudioRecordingEntry &entry,
                                     const boost::optional<ServerGeometryData> &geometry, const DocumentCallback &onOk,
                                     const ErrorCallback &onError)
{
    // The number at the start is what the answer is judged against. Without settings it is 0 and
    // never compared, so each answer counts as coming within the sign-in.
    const quint64 session = m_settings ? m_settings->session()->number() : 0;
    // Copied because the callbacks run after the caller's entry may be gone, as with the loop
    // variable in resendKept.
    const QString filePath = entry.filePath;
    const QString account = entry.account;
    // An upload is its owner's and its file's together: another inspector may send the same gallery picture.
    const QPair<QString, QString> sending(account, filePath);
    // Marked before the request starts, so that an answer can only come after the mark it removes.
    m_sending.insert(sending);
    m_api->addViolationAttachmentFile(
        entry.violationId, ServerAddDocumentRequest(entry.description, filePath, geometry),
        [this, account, filePath, sending, session, onOk, onError](const ServerViolationDocumentData &document) {
            // Cleared before any callback runs, so that a resendKept started from one does not
            // skip this file as still on its way.
            m_sending.remove(sending);
            // The server took it after its sign-in ended: the page that asked is gone, and the upload lands here,
            // so that no later sign-in sends it again.
            if (m_settings && m_settings->session()->number() != session) {
                // Sent under session 4 and answered under 5, the upload goes to delivered, and the
                // caller gets onError with the session text, not onOk.
                delivered(account, filePath, document);
                if (onError)
                    onError(SignInSession::changedText());
                return;
            }
            forget(account, filePath);
            if (onOk)
                onOk(document);
        },
        [this, account, filePath, sending, session, onError](const QString &message) {
            m_sending.remove(sending);
            // Refused or cut by the end of its sign-in (a refused token, a sign-out): the page that asked is gone,
            // so the upload waits for its owner's next sign-in. A refusal within the sign-in is the page's to tell.
            if (m_settings && m_settings->session()->number() != session)
                qWarning() << "The upload of" << filePath << "ended with its sign-in: it is kept for its owner";
            else
                forget(account, filePath);
            if (onError)
                onError(message);
        });
}

void InjunctionsListInteractor::resendKept(const DocumentCallback &sent, const Notice &failed)
{
    // An upload needs a signed-in account, so before sign-in the entries are left untouched.
    if (!m_settings || !m_settings->hasAuthHeaders())
        return;
    // The loop walks a list of its own, so entries can be forgotten in the settings on the way.
    for (const AudioRecordingEntry &entry : keptUploads()) {
        // Never under another account: the owner's data, and the file with it, is set aside meanwhile.
        if (entry.account != m_settings->shelfKey())
            continue;
        // Still on its way under the sign-in before: its answer decides whether it goes again.
        if (m_sending.contains(qMakePair(entry.account, entry.filePath)))
            continue;
        const QString name = fileNameOf(entry);
        // Checked before the file is looked for: the server already has this document, so a file
        // deleted since must not be reported as unsent.
        if (!entry.deliveredDocumentId.isEmpty()) {
            // Forgotten as it is told, so that the next sign-in does not tell it again.
            forget(entry.account, entry.filePath);
            tell(deliveredText(name));
            continue;
        }
        // An entry without its file could never be sent, so it is dropped and reported once
        // instead of failing at every sign-in.
        if (!QFileInfo(entry.filePath).isFile()) {
            forget(entry.account, entry.filePath);
            if (failed)
                failed(QCoreApplication::translate("InjunctionsListInteractor",
                                                   "Подтверждающий материал «%1», не отправленный до окончания прошлого "
                                                   "входа, не отправлен: файла больше нет на телефоне.")
                           .arg(name));
            continue;
        }
        qInfo() << "The upload of" << entry.filePath << "cut by the end of a sign-in goes again";
        const QString path = entry.filePath;
        // The entry is already in the settings, so it is not kept anew. If this sign-in ends too
        // before an answer, the entry stays for the next one.
        send(entry, placeOf(entry), sent, [failed, name, path](const QString &message) {
            if (failed)
                failed(QCoreApplication::translate("InjunctionsListInteractor",
                                                   "Подтверждающий материал «%1», не отправленный до окончания прошлого "
                                                   "входа, снова не отправлен: %2 Файл остался на телефоне: %3")
                           .arg(name, message, path));
        });
    }
}

QList<AudioRecordingEntry> InjunctionsListInteractor::keptUploads() const
{
    QList<AudioRecordingEntry> uploads;
    if (!m_settings)
        return uploads;
    // The settings hold audio recordings and violation files in one list; the kind tells them
    // apart.
    for (const AudioRecordingEntry &entry : m_settings->audioRecordings()) {
        if (entry.kind == AudioRecordingEntry::Kind::ViolationFile)
            uploads << entry;
    }
    return uploads;
}

SignInSession *InjunctionsListInteractor::session() const
{
    return m_settings ? m_settings->session() : nullptr;
}

void InjunctionsListInteractor::delivered(const QString &account, const QString &filePath,
                                          const ServerViolationDocumentData &document)
{
    // Taken by value because the entry may be changed below. If no entry matches both file and
    // account, nothing is stored or told.
    for (AudioRecordingEntry entry : keptUploads()) {
        if (entry.filePath != filePath || entry.account != account)
            continue;
        qInfo() << "The upload of" << filePath << "was taken by the server after its sign-in ended, as document"
                << document.id;
        // The same inspector may have signed in again before the answer came, and can then be told
        // at once rather than at a later sign-in.
        if (m_settings->hasAuthHeaders() && m_settings->shelfKey() == entry.account) {
            forget(account, filePath);
            tell(deliveredText(fileNameOf(entry)));
            return;
        }
        // Told to its owner at the next sign-in, never to another inspector.
        entry.deliveredDocumentId = document.id.isEmpty() ? QStringLiteral("taken") : document.id;
        // The changed copy has to be saved, or resendKept would send the file again. It looks only
        // at whether the document id is empty, which is why an answer without an id is stored
        // under a placeholder word.
        keep(entry);
        return;
    }
}

QString InjunctionsListInteractor::deliveredText(const QString &fileName)
{
    return QCoreApplication::translate("InjunctionsListInteractor",
                                       "Подтверждающий материал «%1», отправленный до окончания прошлого входа, "
                                       "принят сервером.")
        .arg(fileName);
}

void InjunctionsListInteractor::tell(const QString &message)
{
    qInfo().noquote() << message;
    // Without a receiver the message still reaches the log.
    if (m_notice)
        m_notice(message);
}

void InjunctionsListInteractor::keep(const AudioRecordingEntry &entry)
{
    // Uses the settings without a null check: addAttachment tests them first, and delivered gets
    // here only with an entry read from them. A failed save is only logged, and the upload goes
    // on.
    if (!m_settings->addAudioRecording(entry))
        qWarning() << "The upload of" << entry.filePath << "was not kept in the settings: an end of the sign-in "
                                                           "would leave it unsent";
}

void InjunctionsListInteractor::forget(const QString &account, const QString &filePath)
{
    // The null check is needed here, since send calls this after every answer within the sign-in,
    // also when there are no settings.
    if (m_settings && !m_settings->removeAudioRecording(filePath, account))
        qWarning() << "The answered upload" << filePath << "is still kept in the settings";
}

void InjunctionsListInteractor::editComment(const QString &documentId, const QString &text,
                                            const DocumentCallback &onOk, const ErrorCallback &onError)
{
    m_api->updateViolationAttachmentFile(documentId, ServerAddDocumentRequest(text, QString(), boost::none), onOk,
                                         onError);
}

void InjunctionsListInteractor::removeAttachment(const QString &documentId, const std::function<void()> &onOk,
                                                 const ErrorCallback &onError)
{
    m_api->deleteViolationAttachmentFile(documentId, onOk, onError);
}

void InjunctionsListInteractor::setInjunctionViewed(const QString &injunctionId, const std::function<void()> &onOk,
                                                    const ErrorCallback &onError)
{
    m_api->setViewedToInjunction(injunctionId, onOk, onError);
}

QString InjunctionsListInteractor::newViolationAttachmentPath(const QString &injunctionId, const QString &violationId,
                                                              const QString &extension) const
{
    return m_filePaths->violationPhotoFilePath(injunctionId, violationId, extension);
}
