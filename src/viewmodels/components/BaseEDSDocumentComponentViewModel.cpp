#include "BaseEDSDocumentComponentViewModel.h"

#include "app/InfoConnectionsModel.h"
#include "app/utils/GuardedCallback.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/progress/EDSViewModel.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QDebug>

BaseEDSDocumentComponentViewModel::BaseEDSDocumentComponentViewModel(
    const ComponentItem &item, const QuestionPath &path, const QList<int> &attachmentIds,
    TaskProgressInteractor *interactor, TaskStateManager *taskStateManager, ComponentsViewModel *componentsViewModel,
    DocumentsEDSignatureInteractor *signatureInteractor, SystemModel *systemModel,
    InfoConnectionsModel *infoConnectionsModel)
    : BaseAttachmentComponentViewModel(item, path, attachmentIds, interactor, taskStateManager, componentsViewModel,
                                       systemModel)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_signRequired(item.isSignRequired)
    , m_signatureInteractor(signatureInteractor)
{
    readSignRequest();
    const bool answerValid = m_componentItem.answer && m_componentItem.answer->validate().isValid;
    switch (m_signRequest.status) {
    case SignRequestItem::Uncompleted:
        if (answerValid)
            setState(AnsweredState::InProgress);
        break;
    case SignRequestItem::InProcess:
        setState(AnsweredState::InProgress);
        // An open request is asked for again each time the component is built.
        onStatusButtonClicked();
        break;
    case SignRequestItem::Completed:
        break;
    default:
        if (m_signRequired && answerValid && m_signRequest.id != -1
            && !(m_componentsViewModel && m_componentsViewModel->isExecutedTask()))
            setState(AnsweredState::InProgress);
        break;
    }
}

void BaseEDSDocumentComponentViewModel::readSignRequest()
{
    m_signRequest = SignRequestItem();
    if (!m_signatureInteractor || !m_componentItem.answer || m_componentItem.answer->isEmpty())
        return;
    m_signRequest = m_signatureInteractor->getComponentSignRequest(m_componentItem.key);
}

void BaseEDSDocumentComponentViewModel::linkWithEDSViewModel(EDSViewModel *signatureViewModel)
{
    if (!signatureViewModel) {
        qWarning() << "No signers dialog to link the component with";
        return;
    }
    signatureViewModel->reset();
    // The dialog outlives the component: a sign pressed after the component went does nothing.
    signatureViewModel->setForComponent(m_componentItem.key.executionId, m_componentItem.key.sExecutionId,
                                        guarded(this, &BaseEDSDocumentComponentViewModel::onSignersChoosed));
    signatureViewModel->updateItems();
}

QString BaseEDSDocumentComponentViewModel::getSignRequestState() const
{
    return SignRequestItem::statusWord(m_signRequest.status);
}

bool BaseEDSDocumentComponentViewModel::isValid() const
{
    if (!BaseComponentViewModel::isValid())
        return false;
    // Nothing attached, nothing to sign: an optional empty answer stands as it is.
    const bool empty = !m_componentItem.answer || m_componentItem.answer->isEmpty();
    if (!m_signRequired || empty)
        return true;
    return m_signRequest.status == SignRequestItem::Completed;
}

bool BaseEDSDocumentComponentViewModel::isSavedValid() const
{
    if (!m_componentItem.answer || m_componentItem.answer->isEmpty())
        return true;
    return BaseComponentViewModel::isValid();
}

void BaseEDSDocumentComponentViewModel::clearComponentItem()
{
    resetShowErrorLiveData();
    m_signRequest = SignRequestItem();
    emit signRequestStateChanged();
    BaseAttachmentComponentViewModel::clearComponentItem();
}

void BaseEDSDocumentComponentViewModel::onSignersChoosed(const QList<DocumentSignerItem> &signers)
{
    m_signers = signers;
    // A chain manager's clear or a reload may delete this object before the uploads end.
    m_interactor->uploadAttachments(m_componentItem.key.executionId, m_componentItem.key.sExecutionId, [] {},
                                    guarded(this, &BaseEDSDocumentComponentViewModel::onDocumentsUploaded),
                                    guarded(this, &BaseEDSDocumentComponentViewModel::onUploadError));
}

void BaseEDSDocumentComponentViewModel::onUploadError(const QString &message)
{
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showErrorMessageUi(tr("Ошибка загрузки документов на сервер, повторите попытку:")
                                                   + message);
}

QList<int> BaseEDSDocumentComponentViewModel::signDocumentIds() const
{
    QList<int> ids;
    for (const AttachmentItem &attachment : m_attachments)
        ids << attachment.serverId;
    return ids;
}

bool BaseEDSDocumentComponentViewModel::canReachServer(bool respectWifiOnly)
{
    if (!m_systemModel || !m_infoConnectionsModel) {
        qWarning() << "No system model or message service: the server is not asked";
        return false;
    }
    if (!m_systemModel->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(m_systemModel->noNetworkMessage());
        return false;
    }
    if (respectWifiOnly && m_interactor->isOnlyWifiDownload() && !m_systemModel->isWifiConnected()) {
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Проверьте интернет соединение или разрешите загрузку по мобильной сети в настройках"));
        return false;
    }
    return true;
}

void BaseEDSDocumentComponentViewModel::onDocumentsUploaded()
{
    // The list carries the server ids only once read again after the upload.
    loadAttachments();
    if (!m_signatureInteractor) {
        qWarning() << "No signing service: the sign request is not sent";
        return;
    }
    m_signatureInteractor->sendSignRequestDocuments(
        m_componentItem.key, m_signers, signDocumentIds(), m_componentItem.header,
        guarded(this, &BaseEDSDocumentComponentViewModel::onSignRequestSent),
        guarded(this, &BaseEDSDocumentComponentViewModel::onSignRequestError));
}

void BaseEDSDocumentComponentViewModel::onSignRequestSent()
{
    readSignRequest();
    setState(AnsweredState::InProgress);
    emit signRequestStateChanged();
}

void BaseEDSDocumentComponentViewModel::onStatusButtonClicked()
{
    if (!m_signatureInteractor)
        return;
    m_signatureInteractor->getSignRequestState(
        m_signRequest, guarded(this, &BaseEDSDocumentComponentViewModel::onSignRequestStateReceived),
        guarded(this, &BaseEDSDocumentComponentViewModel::onSignRequestError));
}

void BaseEDSDocumentComponentViewModel::onSignRequestStateReceived()
{
    readSignRequest();
    switch (m_signRequest.status) {
    case SignRequestItem::Completed:
        setState(AnsweredState::Done);
        break;
    case SignRequestItem::Uncompleted:
    case SignRequestItem::InProcess:
        setState(AnsweredState::InProgress);
        break;
    default:
        break;
    }
    emit signRequestStateChanged();
}

void BaseEDSDocumentComponentViewModel::onSignRequestError(const QString &message)
{
    m_signRequest.status = SignRequestItem::Uncompleted;
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Ошибка отправки документов на подпись, повторите попытку:") + message);
    emit signRequestStateChanged();
}
