#pragma once

#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/AudioRecordingEntry.h"
#include "viewmodels/components/BaseComponentViewModel.h"

#include <QDateTime>
#include <QList>
#include <QSet>

class SystemModel;

/**
 * The base of the components whose answer is a set of files: it keeps the attachment list, the stored
 * rows and the answer's ids in step, and fetches files missing on the device again from the server.
 * The subclasses make the files (recorder, camera, picker) and hand them over as stored attachments.
 */
class BaseAttachmentComponentViewModel : public BaseComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(int attachmentsCount READ attachmentsCount NOTIFY attachmentsCountChanged)
    Q_PROPERTY(int unloadedAttachmentsCount READ unloadedAttachmentsCount WRITE setUnloadedAttachmentsCount NOTIFY
                   unloadedAttachmentsCountChanged)

public:
    BaseAttachmentComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                     const QList<int> &attachmentIds, TaskProgressInteractor *interactor,
                                     TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel,
                                     SystemModel *systemModel);

    /** The ids held by an attachment answer; empty for any other answer. */
    static QList<int> answerAttachmentIds(const ComponentItem &item);

    virtual int attachmentsCount() const;
    Q_INVOKABLE virtual QString attachmentSource(int index);
    Q_INVOKABLE virtual QString attachmentTitle(int index);
    Q_INVOKABLE virtual QString attachmentSize(int index);
    Q_INVOKABLE virtual void addAttachment(const AttachmentItem &attachment);
    Q_INVOKABLE virtual void deleteAttachment(int index);
    /** Takes every file out of the answer; false, with the page told, when an answer was not stored. */
    [[nodiscard]] virtual bool deleteAllAttachments();
    virtual void loadAttachments();

    /** Valid when read-only, holding a file, or not required: the rule of the file kinds. */
    bool isValid() const override;
    void updateErrorMessage() override { flashFillMessage(); }
    [[nodiscard]] bool clearComponentItem() override;

    int unloadedAttachmentsCount() const { return m_unloadedAttachmentsCount; }
    void setUnloadedAttachmentsCount(int count);

    const QList<AttachmentItem> &attachments() const { return m_attachments; }
    const QList<int> &attachmentIds() const { return m_attachmentIds; }

    /** Whether the file lies in the data folder's media folder, where only this application puts files. */
    static bool isOwnMediaFile(const QString &path);

    /** The camera opened for this component has not handed its shot back yet. */
    bool isCameraOpen() const { return !m_cameraFile.isEmpty(); }

protected:
    /**
     * False, with the refusal shown on the component, for a file a capture could not write: missing, empty
     * (a full disk) or unreadable. Such a file never becomes an answer.
     */
    bool isUsableFile(const QString &path, const QString &refusal);

    /** The camera opens for this component: its shot is kept with the component's owner until it is attached. */
    void openCamera(AudioRecordingEntry::Kind kind, const QString &filePath);
    /**
     * True when the shot came after the sign-in this component was built under ended: it went to the use case,
     * which attaches it by storage when its owner is signed in again, else keeps it for the owner's next sign-in.
     */
    bool handedBackLate(const QString &filePath, const QList<double> &coordinates = {},
                        const QDateTime &creationTime = QDateTime());
    /** The shot is attached, or refused with a word: nothing is kept for it any more. */
    void settleShot(const QString &filePath);

signals:
    void attachmentsCountChanged(int count);
    void addUnloadedAttachment();
    void unloadedAttachmentsCountChanged(int count);
    /** Clearing removed attachments whose files were no longer found on the device. */
    void missingAttachmentsRemoved(int count);

protected:
    /**
     * Takes the list the storage returned after a change, mirrors it into the answer and saves; false, with
     * the page told, when the answer was not stored.
     */
    [[nodiscard]] bool setAttachments(const QList<AttachmentItem> &attachments);
    /**
     * Shows the list an addition to the answer gave; an empty one means nothing was stored, and the page is
     * told. False then.
     */
    bool takeAttached(const QList<AttachmentItem> &attached, const QString &file);
    /** Shows the attachments storage still holds, with its answer, storing nothing. */
    void showStoredAttachments(const QList<AttachmentItem> &attachments);
    /** Runs on the answer taken from storage, right before setAttachments stores it. */
    virtual void prepareAnswerForStore() {}
    /** A refresh of the page shows the files the new record's answer names, when they are others than shown. */
    void showRecordAnswer() override { showRecordFiles(); }
    /**
     * Takes the ids the record's answer holds; false when they are those shown already. Each new id is shown as the
     * field's opening shows it, with a missing file fetched once more only when no fetch of it is under way.
     */
    bool takeRecordAttachmentIds();
    /** takeRecordAttachmentIds, then the files of the ids shown; false when nothing changed. Stores nothing. */
    bool showRecordFiles();
    /**
     * For a step that stores the field's answer later than the field took its record: when storage names other files
     * by now (the server's copy stored meanwhile), the field takes the stored record, and true says it must not be
     * stored over.
     */
    bool tookNewerStoredRecord();
    /** Logs and gives false for an index outside the list. */
    bool checkIndex(int index, const char *caller) const;
    /**
     * Fetches the missing file of the attachment from its address, as the field's opening asks; the row and the list
     * take the new place only once the file has arrived whole (takeFetched), and a failed fetch shows the file as not
     * loaded (takeNotFetched). A file that comes after the answer let go of it is not kept.
     */
    void fetchAgain(const AttachmentItem &attachment);
    /** A fetch of the attachment's file is under way: it is shown, and not fetched a second time. */
    bool isFetching(int attachmentId) const { return m_fetching.contains(attachmentId); }
    /** The file of the attachment came, and its row names it at the path: the list shows it there. */
    virtual void takeFetched(const AttachmentItem &attachment, const QString &path);
    /** The file of the attachment could not be fetched: the list shows it as not loaded. */
    virtual void takeNotFetched(const AttachmentItem &attachment);

    QList<AttachmentItem> m_attachments;
    QList<int> m_attachmentIds;
    int m_unloadedAttachmentsCount = 0;
    SystemModel *m_systemModel;

private:
    /** Takes the stored answer and the list as they are now, without telling the page. */
    void takeStoredAnswerWith(const QList<AttachmentItem> &attachments);

    /** The attachments whose file is being fetched again: a refresh of the page does not fetch them twice. */
    QSet<int> m_fetching;
    /** The sign-in the component was built under; a shot handed back after it ended goes to the use case. */
    quint64 m_signIn;
    /** The file the open camera writes; empty when no camera is open for the component. */
    QString m_cameraFile;
};
