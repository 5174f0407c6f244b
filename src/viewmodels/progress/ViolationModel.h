#pragma once

#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"

#include <boost/optional.hpp>

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>

class GlobalRouter;
class IGeoTrackModel;
class InfoConnectionsModel;
class InjunctionsListInteractor;
class NetworkStateInteractor;

/**
 * The violation card: one violation of an injunction with its evidence (photos, videos, files and
 * comments) grouped by how the inspector's review stands, and the operations that add to it, change
 * it and hand it in for review.
 */
class ViolationModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool onlyUploadedAttachmentsExists READ onlyUploadedAttachmentsExists NOTIFY
                   onlyUploadedAttachmentsExistsChanged)
    Q_PROPERTY(bool isEditableViolation READ isEditableViolation NOTIFY isEditableViolationChanged)
    Q_PROPERTY(QString status READ status NOTIFY violationsInfoUpdated)
    Q_PROPERTY(QString plannedFixDate READ plannedFixDate NOTIFY violationsInfoUpdated)
    Q_PROPERTY(QString description READ description NOTIFY violationsInfoUpdated)
    Q_PROPERTY(QString requirement READ requirement NOTIFY violationsInfoUpdated)
    Q_PROPERTY(QStringList fixMethods READ fixMethods NOTIFY violationsInfoUpdated)
    Q_PROPERTY(QString fixMethodsDetails READ fixMethodsDetails NOTIFY violationsInfoUpdated)
    Q_PROPERTY(int prevInjunctionsCount READ prevInjunctionsCount NOTIFY violationsInfoUpdated)

public:
    enum AttachmentType { Photo = 0, Video = 1, File = 2, Comment = 3, Placeholder = 4 };
    Q_ENUM(AttachmentType)

    ViolationModel(InfoConnectionsModel *infoConnectionsModel, NetworkStateInteractor *networkStateInteractor,
                   GlobalRouter *router, InjunctionsListInteractor *interactor, IGeoTrackModel *videoTrackModel);

    void setViolation(const boost::optional<ServerViolationData> &violation);
    boost::optional<ServerViolationData> violation() const { return m_violation; }
    void updateAttachmentGroups();
    /** Forgets the violation and its evidence: another user signs in. */
    void clear();
    /**
     * At a sign-in: the uploads of its inspector that an earlier sign-in's end cut or refused go again, and what
     * came of each is told.
     */
    void resendKeptUploads();

    Q_INVOKABLE bool onlyUploadedAttachmentsExists() const;
    Q_INVOKABLE bool isEditableViolation() const;
    Q_INVOKABLE QString status() const;
    Q_INVOKABLE QString plannedFixDate() const;
    Q_INVOKABLE QString description() const;
    Q_INVOKABLE QString requirement() const;
    Q_INVOKABLE QStringList fixMethods() const;
    Q_INVOKABLE QString fixMethodsDetails() const;
    Q_INVOKABLE int prevInjunctionsCount() const;

    Q_INVOKABLE QString prevInjunctionId(int index) const;
    Q_INVOKABLE QString prevInjunctionIssueDate(int index) const;
    Q_INVOKABLE QString violationErknmKnmId(int index) const;

    Q_INVOKABLE QStringList attachmentsGroupNames() const;
    Q_INVOKABLE int attachmentsGroupCount(const QString &groupName) const;
    Q_INVOKABLE ViolationModel::AttachmentType attachmentType(const QString &groupName, int index) const;
    Q_INVOKABLE bool attachmentCanBeDeleted(const QString &groupName, int index) const;
    Q_INVOKABLE QString attachmentDescription(const QString &groupName, int index) const;
    Q_INVOKABLE QString attachmentFilePermalink(const QString &groupName, int index) const;
    Q_INVOKABLE QString attachmentFileSize(const QString &groupName, int index) const;
    Q_INVOKABLE QDateTime attachmentDateTime(const QString &groupName, int index) const;
    Q_INVOKABLE QVariantList attachmentCoordinates(const QString &groupName, int index) const;
    Q_INVOKABLE QString attachmentCoordinateType(const QString &groupName, int index) const;
    Q_INVOKABLE QString attachmentInspectionResult(const QString &groupName, int index) const;
    Q_INVOKABLE QDateTime attachmentSentAtDateTime(const QString &groupName, int index) const;
    Q_INVOKABLE QDateTime attachmentReceivedAtDateTime(const QString &groupName, int index) const;
    Q_INVOKABLE QDateTime attachmentRejectedAtDateTime(const QString &groupName, int index) const;
    Q_INVOKABLE QString getAttachmentTypeName(ViolationModel::AttachmentType type) const;

    Q_INVOKABLE QString getNewViolationAttachmentPath(ViolationModel::AttachmentType type) const;
    Q_INVOKABLE void onAttachmentAdded(const QString &filePath, bool videoTrackNeeded = false,
                                       double longitude = qQNaN(), double latitude = qQNaN());
    Q_INVOKABLE void onCommentAdded(const QString &comment);
    Q_INVOKABLE void onCommentEdited(const QString &groupName, int index, const QString &comment);
    Q_INVOKABLE void onAttachmentRemoved(const QString &groupName, int index);
    Q_INVOKABLE void confirmViolationFix();

    void addUploadingPlaceholder();
    void removeUploadingPlaceholder();

signals:
    void violationsInfoUpdated();
    void attachmentGroupsUpdated();
    void attachmentsUpdated();
    void onlyUploadedAttachmentsExistsChanged();
    void isEditableViolationChanged();
    void violationFixConfirmed();
    /** The server's answer for a violation the card no longer shows. */
    void violationReturned(const ServerViolationData &violation);

private:
    /** The document at that place, or null for a group or index that does not exist. */
    const ServerViolationDocumentData *document(const QString &groupName, int index) const;
    const ServerPreviousInjunctionData *previousInjunction(int index) const;
    /** Whether the violation with this id is still the one shown: late replies touch nothing else. */
    bool holds(const QString &violationId) const;
    /** Success and error callbacks of an added or changed document, for the violation with this id. */
    std::function<void(const ServerViolationDocumentData &)> documentAdded(const QString &violationId);
    std::function<void(const QString &)> documentFailed(const QString &violationId, const QString &pattern);
    /** A placeholder stands for one more operation of the shown violation. */
    void startOperation();
    /** One operation of that violation has its answer; false when it was another user's. */
    bool endOperation(const QString &violationId, int session);
    /** Puts the document in the shown violation's documents, over the one with its id when there is one. */
    void putDocument(const ServerViolationDocumentData &document);
    /**
     * Brings a violation just taken in line with its operations: their placeholders, and what their
     * answers left while another violation was shown.
     */
    void settle(ServerViolationData &violation);

    /** What the answers of a violation brought while the card showed another one. */
    struct Unshown
    {
        QList<ServerViolationDocumentData> arrived;
        QStringList removed;
        QStringList refusals;
    };

    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    GlobalRouter *m_router;
    InjunctionsListInteractor *m_interactor;
    IGeoTrackModel *m_videoTrackModel;
    boost::optional<ServerViolationData> m_violation;
    QSet<QString> m_groupNames;
    QList<ServerViolationDocumentData> m_groupedDocuments;
    QMap<QString, QList<ServerViolationDocumentData>> m_attachmentGroups;
    // Uploads and comments under way, by violation id: each stands as one placeholder in its violation.
    QHash<QString, int> m_underWay;
    QHash<QString, Unshown> m_unshown;
    // Another user's sign-in starts a new one: answers to what the previous user asked are dropped.
    int m_session = 0;
};
