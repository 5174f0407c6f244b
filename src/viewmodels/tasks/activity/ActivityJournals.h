/*
 * Answers questions by index about the selected activity's documents, videos and journals, and
 * carries one journal through signing. The video and journal indexes are positions in lists that
 * `selectMedia` fills and `forget` empties, so an index kept from an earlier selection may point
 * at another file or none. Signing spans several calls that share state: the position chosen in
 * `signLogDocument` and the signers handed to `onSignersChoosed`.
 */
#pragma once

#include "api/activities/ServerActivityData.h"
#include "model/tasks/documents/DocumentSignerItem.h"

#include <boost/optional.hpp>

#include <QObject>
#include <QVariantList>

class ActivityCard;
class EDSViewModel;
class InfoConnectionsModel;
class NetworkStateInteractor;
class ProgressActivitiesListInteractor;
class SubtitlesModel;
class SystemModel;

/**
 * The files of the selected activity: its documents, its videos with their subtitles, and its journals
 * with their signing.
 */
class ActivityJournals : public QObject
{
    Q_OBJECT

public:
    ActivityJournals(const ActivityCard &card, InfoConnectionsModel *infoConnectionsModel,
                     NetworkStateInteractor *networkStateInteractor,
                     ProgressActivitiesListInteractor *activitiesInteractor, SystemModel *systemModel,
                     SubtitlesModel *subtitlesModel, EDSViewModel *edsViewModel, QObject *parent = nullptr);

    /** Takes the videos and journals of the activity just selected; a video's subtitles are fetched. */
    void selectMedia();
    /** No video, journal, journal chosen for signing or signer stays. */
    void forget();

    int documentsCount() const;
    QString documentName(int index) const;
    int documentsFilesCount(int documentIndex) const;
    QVariantList documentsFileName(int documentIndex, int fileIndex) const;
    void openDocumentsFile(int documentIndex, int fileIndex);
    /* Counts this object's own list, so it is 0 until `selectMedia` has taken videos and again
       after `forget`. */
    int mediaVideoCount() const { return m_videos.size(); }
    QString mediaVideoName(int index) const;
    QString mediaVideoUrl(int index) const;
    int mediaVideoDuration(int index) const;
    bool updateVksFileSubtitles(int index);
    int mediaJournalCount() const { return m_journals.size(); }
    QString mediaJournalName(int index) const;
    QString getMediaExtension(int index) const;
    bool isMediaJournalSignable(int index) const;
    bool isMediaJournalSigned(int index) const;
    void onClickedJournal(int index);
    /* Stores the position and does nothing else: no signing starts here, and a second call
       replaces the first choice. */
    void signLogDocument(int index) { m_journalToSign = index; }
    void initEdsModel();
    void checkSignState(int index);
    QString signState(int index) const;

signals:
    void journalSignStatusChanged(int signedJournalIndex);

private:
    void onSignersChoosed(const QList<DocumentSignerItem> &signers);
    int journalIndexById(const QString &cardId, int journalId) const;

    const ActivityCard &m_card;
    /* A reference to the optional itself, not a copy: a change of activity shows through it at
       once. It can be empty, so test it before reading. What it refers to must outlive this
       object. */
    const boost::optional<ServerActivityData> &m_activity;
    QList<ServerMediaFileData> m_videos;
    QList<ServerMediaFileData> m_journals;
    /* -1 lies outside every list, so it stands for no journal chosen. */
    int m_journalToSign = -1;
    QList<DocumentSignerItem> m_signers;

    /* Plain pointers that this declaration gives no destructor to delete; they must stay valid for
       as long as they are used here. */
    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    ProgressActivitiesListInteractor *m_activitiesInteractor;
    SystemModel *m_systemModel;
    SubtitlesModel *m_subtitlesModel;
    EDSViewModel *m_edsViewModel;
};
