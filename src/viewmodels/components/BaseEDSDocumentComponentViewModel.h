#pragma once

#include "model/tasks/documents/DocumentSignerItem.h"
#include "model/tasks/documents/SignRequestItem.h"
#include "viewmodels/components/BaseAttachmentComponentViewModel.h"

#include <QList>

class DocumentsEDSignatureInteractor;
class EDSViewModel;
class InfoConnectionsModel;

/**
 * The base of the components whose files are signed electronically: it hands itself to the signers
 * dialog, uploads the execution's files, sends the sign request with the files' server ids and shows
 * the state the platform reports. A required signature keeps the component invalid until completed.
 */
class BaseEDSDocumentComponentViewModel : public BaseAttachmentComponentViewModel
{
    Q_OBJECT

public:
    BaseEDSDocumentComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                      const QList<int> &attachmentIds, TaskProgressInteractor *interactor,
                                      TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel,
                                      DocumentsEDSignatureInteractor *signatureInteractor, SystemModel *systemModel,
                                      InfoConnectionsModel *infoConnectionsModel);

    Q_INVOKABLE void linkWithEDSViewModel(EDSViewModel *signatureViewModel);
    Q_INVOKABLE bool isSignWaiting() const { return m_signRequest.status == SignRequestItem::InProcess; }
    Q_INVOKABLE bool isSignRequired() const { return m_signRequired; }
    Q_INVOKABLE bool isAlreadySigned() const { return m_signRequest.status == SignRequestItem::Completed; }
    /** Asks the platform for the request's state now. */
    Q_INVOKABLE void onStatusButtonClicked();
    /** "completed", "uncompleted", "in_process" or "unknown". */
    Q_INVOKABLE QString getSignRequestState() const;

    /** An answer that may stand and, when a signature is required, whose request is completed. */
    bool isValid() const override;
    /** The signature plays no part: an empty answer, or one that may stand. */
    bool isSavedValid() const override;
    [[nodiscard]] bool clearComponentItem() override;

    const SignRequestItem &signRequest() const { return m_signRequest; }

signals:
    void signRequestStateChanged();

protected slots:
    /** Starts a signing attempt with the signers chosen in the dialog. */
    void onSignersChoosed(const QList<DocumentSignerItem> &signers);

protected:
    /**
     * Reads the request that stands for what the component holds and sets the answered state by it; an open
     * request, or one whose documents are unknown, is asked for. Each kind calls it once its list is loaded.
     */
    void takeStoredSignRequest();
    /** Reads the request again for what the component holds now; tells the page when it changed. */
    void refreshSignRequest();
    /** The ids of the files the request names: the server ids of the attachments, in list order. */
    virtual QList<int> signDocumentIds() const;
    /**
     * Whether the server may be asked now: online and, when asked to respect it, not held back by the
     * Wi-Fi-only setting. Otherwise the reason is shown as an error.
     */
    bool canReachServer(bool respectWifiOnly);

    InfoConnectionsModel *m_infoConnectionsModel;

private:
    /** The newest stored request of the key; none while the answer is empty. */
    void readSignRequest();
    void onSignRequestSent();
    void onSignRequestStateReceived();
    void onSignRequestError(const QString &message);

    bool m_signRequired;
    QList<DocumentSignerItem> m_signers;
    SignRequestItem m_signRequest;
    DocumentsEDSignatureInteractor *m_signatureInteractor;
};
