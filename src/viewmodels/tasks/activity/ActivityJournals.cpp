/*
 * Gives out the documents, videos and journals of the selected activity, and sends a journal to
 * its signers. selectMedia() sorts the activity's media files into videos and journals, which the
 * index methods read; documents are read from the activity directly. The signature view model
 * hands the chosen signers to onSignersChoosed(), which posts the journal at m_journalToSign;
 * checkSignState() asks for the state afterwards, and signState() makes one word of what is known.
 * Signing replies look their journal up again by card and journal id, because the lists may have
 * been rebuilt meanwhile.
 */
#include "ActivityJournals.h"

#include "common/pages/InfoConnectionsModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "viewmodels/lists/SubtitlesModel.h"
#include "viewmodels/progress/EDSViewModel.h"
#include "viewmodels/tasks/BusyIndicatorLease.h"
#include "viewmodels/tasks/SystemModel.h"
#include "viewmodels/tasks/activity/ActivityCard.h"
#include "viewmodels/tasks/activity/ActivityShared.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>

using ActivityShared::beginOnlineLoad;
using ActivityShared::inRange;

namespace {

const QString zipSuffix = QStringLiteral("zip");

} // namespace

ActivityJournals::ActivityJournals(const ActivityCard &card, InfoConnectionsModel *infoConnectionsModel,
                                   NetworkStateInteractor *networkStateInteractor,
                                   ProgressActivitiesListInteractor *activitiesInteractor, SystemModel *systemModel,
                                   SubtitlesModel *subtitlesModel, EDSViewModel *edsViewModel, QObject *parent)
    : QObject(parent)
    , m_card(card)
    , m_activity(card.activity())
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_activitiesInteractor(activitiesInteractor)
    , m_systemModel(systemModel)
    , m_subtitlesModel(subtitlesModel)
    , m_edsViewModel(edsViewModel)
{
}

// With -1 as the journal to sign, signers chosen late post nothing, and with no journals left a
// late signing reply finds none to update.
void ActivityJournals::forget()
{
    m_videos.clear();
    m_journals.clear();
    m_journalToSign = -1;
    m_signers.clear();
}

// Must run again after another activity is selected, as the lists are copies of its files. What is
// set on the entries later, such as parsed subtitles or a sign status, is lost with each rebuild.
// Files of types other than those tested here are left out.
void ActivityJournals::selectMedia()
{
    m_videos.clear();
    m_journals.clear();
    if (!m_activity)
        return;
    for (const ServerMediaFileData &media : qAsConst(m_activity->mediaFiles)) {
        if (media.type == QLatin1String("video")) {
            // Videos without a positive duration are skipped, so an index into m_videos is not one
            // into mediaFiles: with durations 0 and 40, the second file becomes video 0.
            if (media.duration <= 0)
                continue;
            ServerMediaFileData video = media;
            if (!video.srtUrl.isEmpty() && m_networkStateInteractor->isNetworkAvailable() && m_systemModel) {
                m_systemModel->downloadFile(video.srtUrl, nullptr, nullptr, true);
                // The path is asked for without naming a file, so it must be read right after this
                // download and before that of the next video.
                video.subtitlesPath = m_systemModel->downloadedFilePath();
            }
            m_videos.append(video);
        } else if (media.type == QLatin1String("log") || media.type == QLatin1String("file")) {
            m_journals.append(media);
        }
    }
}

int ActivityJournals::documentsCount() const
{
    return m_activity ? m_activity->documents.size() : 0;
}

QString ActivityJournals::documentName(int index) const
{
    return m_activity && inRange(m_activity->documents, index) ? m_activity->documents.at(index).name : QString();
}

int ActivityJournals::documentsFilesCount(int documentIndex) const
{
    return m_activity && inRange(m_activity->documents, documentIndex)
        ? m_activity->documents.at(documentIndex).files.size()
        : 0;
}

// Gives name, icon or image source and MIME type by position, or an empty list for a wrong index.
// The source is found by the file's extension alone, so the content need not be on the device.
QVariantList ActivityJournals::documentsFileName(int documentIndex, int fileIndex) const
{
    // The document's index is tested first, because the second test already reads that document.
    if (!m_activity || !inRange(m_activity->documents, documentIndex)
        || !inRange(m_activity->documents.at(documentIndex).files, fileIndex))
        return {};
    const ServerActivityFileData &file = m_activity->documents.at(documentIndex).files.at(fileIndex);
    const QString source =
        m_systemModel ? m_systemModel->attachmentSource(file.name, QMimeDatabase::MatchExtension) : QString();
    return {file.name, source, file.mimeType};
}

void ActivityJournals::openDocumentsFile(int documentIndex, int fileIndex)
{
    if (!m_activity || !inRange(m_activity->documents, documentIndex)
        || !inRange(m_activity->documents.at(documentIndex).files, fileIndex)) {
        qWarning() << "openDocumentsFile index out of range:" << documentIndex << fileIndex;
        return;
    }
    if (!beginOnlineLoad(m_infoConnectionsModel, m_networkStateInteractor))
        return;
    // A copy for the reply: the activity, and with it this index, may have changed before the data
    // come, and the file is saved under this name.
    const ServerActivityFileData file = m_activity->documents.at(documentIndex).files.at(fileIndex);
    QPointer<ActivityJournals> self(this);
    m_activitiesInteractor->getActivityDocument(
        file.id,
        [self, file](const QByteArray &data) {
            if (!self)
                return;
            if (self->m_systemModel)
                self->m_systemModel->saveReceivedFile(file.name, data);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
        },
        [self](const QString &message) {
            if (!self)
                return;
            // The reason is only logged; the user gets a general text.
            qWarning().noquote() << QStringLiteral("Getting document file error: %1").arg(message);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось загрузить файл документа"));
        });
}

QString ActivityJournals::mediaVideoName(int index) const
{
    return inRange(m_videos, index) ? m_videos.at(index).name : QString();
}

QString ActivityJournals::mediaVideoUrl(int index) const
{
    return inRange(m_videos, index) ? m_videos.at(index).url : QString();
}

int ActivityJournals::mediaVideoDuration(int index) const
{
    return inRange(m_videos, index) ? m_videos.at(index).duration : 0;
}

// Hands the subtitles of a video to the model and tells whether there are any. They are parsed
// from the downloaded file on first use and kept on the video, so later calls take them from
// there; a file that gave none is parsed again next time.
bool ActivityJournals::updateVksFileSubtitles(int index)
{
    if (!inRange(m_videos, index)) {
        qWarning() << "updateVksFileSubtitles index out of range:" << index;
        return false;
    }
    // A reference into the list, not a copy, so that the parsed subtitles stay with the video.
    ServerMediaFileData &video = m_videos[index];
    QList<SubtitleItem> subtitles = video.subtitles;
    if (subtitles.isEmpty() && !video.subtitlesPath.isEmpty() && m_systemModel) {
        m_systemModel->parseSubtitles(video.subtitlesPath, subtitles);
        video.subtitles = subtitles;
    }
    // An empty list is passed on too, so the subtitles of the video shown before do not remain.
    if (m_subtitlesModel)
        m_subtitlesModel->setSubtitles(subtitles);
    return !subtitles.isEmpty();
}

QString ActivityJournals::mediaJournalName(int index) const
{
    return inRange(m_journals, index) ? m_journals.at(index).name : QString();
}

// Takes what follows the last dot, without the dot and with its case kept: "a.tar.zip" gives
// "zip", "A.ZIP" gives "ZIP". A name without a dot gives an empty text.
QString ActivityJournals::getMediaExtension(int index) const
{
    return inRange(m_journals, index) ? QFileInfo(m_journals.at(index).name).suffix() : QString();
}

// A zip journal can be signed whatever signRequired says; for others that flag decides.
bool ActivityJournals::isMediaJournalSignable(int index) const
{
    if (!inRange(m_journals, index))
        return false;
    return getMediaExtension(index) == zipSuffix || m_journals.at(index).signRequired;
}

// A zip journal counts as signed whatever isSigned says, so it is both signable and signed.
bool ActivityJournals::isMediaJournalSigned(int index) const
{
    if (!inRange(m_journals, index))
        return false;
    return getMediaExtension(index) == zipSuffix || m_journals.at(index).isSigned;
}

void ActivityJournals::onClickedJournal(int index)
{
    if (!inRange(m_journals, index)) {
        qWarning() << "onClickedJournal index out of range:" << index;
        return;
    }
    if (m_systemModel)
        m_systemModel->downloadFile(m_journals.at(index).url, nullptr, nullptr, false);
}

// Prepares the choice of signers for the current activity. The choice comes back through the
// callback to onSignersChoosed(), which may happen after this object is gone, hence the QPointer.
void ActivityJournals::initEdsModel()
{
    if (!m_activity || !m_edsViewModel)
        return;
    m_edsViewModel->reset();
    QPointer<ActivityJournals> self(this);
    m_edsViewModel->setForJournal(m_activity->id, [self](const QList<DocumentSignerItem> &signers) {
        if (self)
            self->onSignersChoosed(signers);
    });
    m_edsViewModel->updateItems();
}

// Returns -1 when another card is selected or the journal is not in the list. Ids are used because
// positions move: with ids 7 and 9, id 9 is at 1, but after a rebuild without 7 it is at 0.
int ActivityJournals::journalIndexById(const QString &cardId, int journalId) const
{
    if (m_card.selectedActivityId() != cardId)
        return -1;
    for (int i = 0; i < m_journals.size(); ++i) {
        if (m_journals.at(i).id == journalId)
            return i;
    }
    return -1;
}

// Posts the journal at m_journalToSign to the chosen signers. A request already sent but
// unrecorded and one still running are both ruled out before the busy indicator is shown, so these
// returns leave nothing to hide.
void ActivityJournals::onSignersChoosed(const QList<DocumentSignerItem> &signers)
{
    if (!m_activity)
        return;
    if (!inRange(m_journals, m_journalToSign)) {
        qWarning() << "No journal to sign at" << m_journalToSign;
        return;
    }
    if (signers != m_signers)
        m_signers = signers;
    // The reply finds its journal again: a newly selected activity rebuilds the journals meanwhile.
    const QString cardId = m_activity->id;
    const int journalId = m_journals.at(m_journalToSign).id;
    DocumentsEDSignatureInteractor *signing = m_edsViewModel->signatureInteractor();
    // A second press while the request runs would post a second request to the signers: the running attempt
    // tells how it ends. One whose request the signers have but the phone did not record says so again.
    if (signing->isJournalRequestUnrecorded(cardId, journalId)) {
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Запрос на подпись журнала уже отправлен подписантам, но не записан на устройстве: второй не "
               "отправлен. Обновите состояние подписи журнала."));
        return;
    }
    if (signing->isSigningJournal(cardId, journalId))
        return;
    // The indicator and the failure belong to the attempt: they are told even when the card is gone.
    InfoConnectionsModel *info = m_infoConnectionsModel;
    // The returned function ends this attempt's indicator and must be called at each end: success,
    // failure and a request that did not start. Neither it nor info goes through self, so
    // InfoConnectionsModel has to live until the reply.
    const std::function<void()> hide = BusyIndicatorLease::show(info);
    QPointer<ActivityJournals> self(this);
    const bool started = signing->signJournal(
        cardId, m_signers, journalId, tr("Документ на подпись"),
        [self, hide, cardId, journalId] {
            hide();
            if (!self)
                return;
            const int index = self->journalIndexById(cardId, journalId);
            if (index < 0)
                return;
            // A request sent is not a signature yet: the flag is cleared so that signState() does
            // not report "completed" because of it.
            self->m_journals[index].isSigned = false;
            emit self->journalSignStatusChanged(index);
        },
        [self, info, hide, cardId, journalId](const QString &message) {
            hide();
            // This case is told apart by the text alone, so the interactor must pass
            // unrecordedText() on unchanged.
            if (message != DocumentsEDSignatureInteractor::unrecordedText()) {
                info->showErrorMessageUi(tr("Ошибка отправки документов на подпись, повторите попытку:") + message);
                return;
            }
            // The signers have the request: no retry is asked for, the journal waits for its state.
            info->showErrorMessageUi(message);
            // self is tested only now, as the message above is shown even when this object is
            // gone.
            const int index = self ? self->journalIndexById(cardId, journalId) : -1;
            if (index >= 0)
                emit self->journalSignStatusChanged(index);
        });
    // Nothing was started, so the indicator is ended here instead of waiting for a reply.
    if (!started)
        hide();
}

// Renews the sign state of one journal from one of two sources: the recorded sign request if it
// has a definite status, otherwise the journal's file data on the server. The result is not
// returned; journalSignStatusChanged() tells the page to read signState() again.
void ActivityJournals::checkSignState(int index)
{
    if (!m_activity || !inRange(m_journals, index) || !m_edsViewModel) {
        // Emitted even when there is nothing to check, with the index as it was given, so the
        // listener must cope with one that is out of range.
        emit journalSignStatusChanged(index);
        return;
    }
    const QString cardId = m_activity->id;
    const int journalId = m_journals.at(index).id;
    DocumentsEDSignatureInteractor *signing = m_edsViewModel->signatureInteractor();
    const SignRequestItem request = signing->getSignRequest(cardId, journalId);
    QPointer<ActivityJournals> self(this);
    // Shared by success and failure of both requests, so a failed check is also followed by the
    // signal. It carries the journal's present index, and is left out if the journal is no longer
    // listed.
    const auto changed = [self, cardId, journalId] {
        if (!self)
            return;
        const int current = self->journalIndexById(cardId, journalId);
        if (current >= 0)
            emit self->journalSignStatusChanged(current);
    };
    // An id of -1 means no request is recorded for this journal. The status Other is treated the
    // same way, since it says nothing definite.
    if (request.id == -1 || request.status == SignRequestItem::Other) {
        m_activitiesInteractor->getDocumentFile(
            journalId,
            [self, cardId, journalId, changed](const ServerDocumentFileJournalData &file) {
                if (!self)
                    return;
                const int current = self->journalIndexById(cardId, journalId);
                // Stored before changed() emits, so that a slot calling signState() at once reads
                // the new status.
                if (current >= 0)
                    self->m_journals[current].signStatus = file.signRequest.status;
                changed();
            },
            [self, index, changed](const QString &message) {
                qInfo().noquote() << QStringLiteral("Ошибка получения статуса документа %1: %2").arg(index).arg(message);
                // The journal keeps the state it showed; the inspector is told, as for a sign request.
                if (self)
                    self->m_infoConnectionsModel->showErrorMessageUi(
                        tr("Ошибка получения статуса подписи, повторите попытку:") + message);
                changed();
            });
        return;
    }
    // Nothing is written to the journal here, as signState() asks the signature interactor for the
    // request anew.
    signing->getSignRequestState(request, changed, [self, changed](const QString &message) {
        if (self)
            self->m_infoConnectionsModel->showErrorMessageUi(
                tr("Ошибка получения статуса подписи, повторите попытку:") + message);
        changed();
    });
}

// The sources are tried in order: the recorded request, the status last fetched from the server,
// then the signed flag or the zip extension. A journal "log.zip" with no request and no fetched
// status gives "completed"; "log.txt" with isSigned false gives "unknown".
QString ActivityJournals::signState(int index) const
{
    const QString unknown = QStringLiteral("unknown");
    if (!m_activity || !inRange(m_journals, index) || !m_edsViewModel)
        return unknown;
    const ServerMediaFileData &journal = m_journals.at(index);
    const SignRequestItem request =
        m_edsViewModel->signatureInteractor()->getSignRequest(m_activity->id, journal.id);
    // Without a recorded request its status field is not read; Other takes its place.
    const QString stored =
        SignRequestItem::statusWord(request.id == -1 ? int(SignRequestItem::Other) : request.status);
    if (stored != unknown)
        return stored;
    // Filled by checkSignState(); an empty status counts as none, so the flag below can still
    // decide.
    if (journal.signStatus && !journal.signStatus->isEmpty())
        return *journal.signStatus;
    if (journal.isSigned || getMediaExtension(index) == zipSuffix)
        return QStringLiteral("completed");
    return unknown;
}
