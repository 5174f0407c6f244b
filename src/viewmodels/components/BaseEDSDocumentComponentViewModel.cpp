/*
 * Ties a signature request to the attachments of one component and derives the component's state
 * and validity from it. The request held here is a copy: it is read again from the signature
 * interactor, by component key and document ids, when the attachments change, after a send and
 * after a status reply, while a failure only marks the copy as uncompleted. Signing runs from the
 * signers dialog through upload and reload of the attachments to the send; a status query runs
 * separately and ends in its own pair of callbacks. The constructor does not read the stored
 * request, so takeStoredSignRequest has to be called once the object is built.
 */
#include "BaseEDSDocumentComponentViewModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/GuardedCallback.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/progress/EDSViewModel.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QDebug>
#include <QPointer>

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
    // What the page holds decides which request stands for it: a file added, removed or replaced is not
    // signed by a request that never named it.
    connect(this, &BaseAttachmentComponentViewModel::attachmentsCountChanged, this,
            &BaseEDSDocumentComponentViewModel::refreshSignRequest);
}

// Brings the component's state in line with the request already stored for its documents, and may
// start a status query. A request with id -1 changes nothing in the default branch.
void BaseEDSDocumentComponentViewModel::takeStoredSignRequest()
{
    readSignRequest();
    const bool answerValid = m_componentItem.answer && m_componentItem.answer->validate().isValid;
    switch (m_signRequest.status) {
    case SignRequestItem::Uncompleted:
        // Without a valid answer the state is left as the graph has it.
        if (answerValid)
            setState(AnsweredState::InProgress);
        break;
    case SignRequestItem::InProcess:
        // The state is set before the query, so that a reply, however soon it comes, has the last
        // word.
        setState(AnsweredState::InProgress);
        // An open request is asked for again each time the component is built.
        onStatusButtonClicked();
        break;
    case SignRequestItem::Completed:
        break;
    default:
        // For example, a required signature, a valid answer and a request with id 5 in none of the
        // named statuses give InProgress, unless the list says the task is executed.
        if (m_signRequired && answerValid && m_signRequest.id != -1
            && !(m_componentsViewModel && m_componentsViewModel->isExecutedTask()))
            setState(AnsweredState::InProgress);
        // A request whose documents this device never learnt: its state names them.
        if (m_signRequest.id != -1 && !m_signRequest.documentsKnown)
            onStatusButtonClicked();
        break;
    }
}

// The whole request is compared, so the page is told only of a real change. The component's
// answered state is not touched here.
void BaseEDSDocumentComponentViewModel::refreshSignRequest()
{
    const SignRequestItem before = m_signRequest;
    readSignRequest();
    if (m_signRequest != before)
        emit signRequestStateChanged();
}

void BaseEDSDocumentComponentViewModel::readSignRequest()
{
    // Reset first, so that the early return leaves a default request and not the one of documents
    // that are gone.
    m_signRequest = SignRequestItem();
    if (!m_signatureInteractor || !m_componentItem.answer || m_componentItem.answer->isEmpty())
        return;
    m_signRequest = m_signatureInteractor->getComponentSignRequest(m_componentItem.key, signDocumentIds());
}

// The chosen signers come back through onSignersChoosed. The items are updated last, once the
// dialog has been given this component's execution ids.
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

// Adds the signature to the base check. With a required signature and one file attached, InProcess
// gives false and Completed gives true; with no file the base result alone decides.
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
    // The base check is named explicitly: calling this class's isValid would also demand a
    // completed signature, and a filled but unsigned answer would then not count as valid.
    return BaseComponentViewModel::isValid();
}

// The returned value is the base's and speaks only of the empty answer; the held request is
// already reset and announced by then.
bool BaseEDSDocumentComponentViewModel::clearComponentItem()
{
    resetShowErrorLiveData();
    m_signRequest = SignRequestItem();
    emit signRequestStateChanged();
    return BaseAttachmentComponentViewModel::clearComponentItem();
}

// Hands the whole attempt to the signature interactor as callbacks: upload, ids to sign, success,
// upload failure and send failure. They capture the key by value and this object only through a
// QPointer, so each has to test self before using it.
void BaseEDSDocumentComponentViewModel::onSignersChoosed(const QList<DocumentSignerItem> &signers)
{
    m_signers = signers;
    if (!m_signatureInteractor) {
        qWarning() << "No signing service: the sign request is not sent";
        return;
    }
    const ComponentIdItem key = m_componentItem.key;
    // A second press while the attempt runs would post a second request to the signers.
    if (m_signatureInteractor->isSigning(key))
        return;
    // The attempt belongs to the use case: a chain manager's clear or leaving the question may delete this
    // object meanwhile, and the request must still go out, or its failure still be shown.
    TaskProgressInteractor *interactor = m_interactor;
    // Plain pointers: unlike self they are not watched, so these objects have to outlive the
    // attempt.
    DocumentsEDSignatureInteractor *signing = m_signatureInteractor;
    InfoConnectionsModel *info = m_infoConnectionsModel;
    const QPointer<BaseEDSDocumentComponentViewModel> self(this);
    // The flag tells the two failures apart: a failed upload passes false and leaves the request's
    // status alone, a failed send passes true and marks it uncompleted.
    const auto failed = [self, info](const QString &text, bool requestFailed) {
        if (info) {
            info->hideBusyIndicatorUi();
            info->showErrorMessageUi(text);
        }
        if (self && requestFailed) {
            self->m_signRequest.status = SignRequestItem::Uncompleted;
            emit self->signRequestStateChanged();
        }
    };
    if (info)
        info->showBusyIndicatorUi();
    m_signatureInteractor->signComponentDocuments(
        key, signers, m_componentItem.header,
        [interactor, key](const std::function<void()> &onDone, const std::function<void(const QString &)> &onError) {
            interactor->uploadAttachments(key.executionId, key.sExecutionId, [] {}, onDone, onError);
        },
        [self, signing, key] {
            // The list carries the server ids only once read again after the upload.
            if (self) {
                self->loadAttachments();
                return self->signDocumentIds();
            }
            // What the stored answer holds now: nothing, when the component went with its chain.
            return signing->heldDocumentIds(key);
        },
        [self, info] {
            if (info)
                info->hideBusyIndicatorUi();
            if (self)
                self->onSignRequestSent();
        },
        [failed](const QString &message) {
            failed(tr("Ошибка загрузки документов на сервер, повторите попытку:") + message, false);
        },
        [failed, self, info](const QString &message) {
            // This case is recognised by its text alone, so the interactor has to report it with
            // exactly what unrecordedText returns; other wording would fall through to the retry
            // message.
            if (message == DocumentsEDSignatureInteractor::unrecordedText()) {
                // The signers have the request: no retry is asked for, the page waits for its state.
                if (info) {
                    info->hideBusyIndicatorUi();
                    info->showErrorMessageUi(message);
                }
                if (self)
                    self->onSignRequestSent();
                return;
            }
            failed(tr("Ошибка отправки документов на подпись, повторите попытку:") + message, true);
        });
}

// Ids follow the attachment order and nothing is filtered out: each file gives the serverId it
// holds at this moment, which is why they are collected anew after an upload.
QList<int> BaseEDSDocumentComponentViewModel::signDocumentIds() const
{
    QList<int> ids;
    for (const AttachmentItem &attachment : m_attachments)
        ids << attachment.serverId;
    return ids;
}

// Tests run from missing services to network to Wi-Fi, and the first that fails decides the
// message; missing services are only logged.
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
    // With the Wi-Fi-only setting on and no Wi-Fi, the result is false if respectWifiOnly is set
    // and true if it is not.
    if (respectWifiOnly && m_interactor->isOnlyWifiDownload() && !m_systemModel->isWifiConnected()) {
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Проверьте интернет соединение или разрешите загрузку по мобильной сети в настройках"));
        return false;
    }
    return true;
}

// The state becomes InProgress whatever status the read returns, and the signal comes last so that
// listeners see both changes.
void BaseEDSDocumentComponentViewModel::onSignRequestSent()
{
    readSignRequest();
    setState(AnsweredState::InProgress);
    emit signRequestStateChanged();
}

// Also called by takeStoredSignRequest, without a press. The guarded callbacks cover a component
// deleted before the reply.
void BaseEDSDocumentComponentViewModel::onStatusButtonClicked()
{
    if (!m_signatureInteractor)
        return;
    m_signatureInteractor->getSignRequestState(
        m_signRequest, guarded(this, &BaseEDSDocumentComponentViewModel::onSignRequestStateReceived),
        guarded(this, &BaseEDSDocumentComponentViewModel::onSignRequestError));
}

// The callback carries no data, so the result is read back from the interactor. A status outside
// the three named leaves the component's state as it was, but the page is still told.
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
    // Changes the held copy only; the next readSignRequest replaces it with what the interactor
    // returns. The answered state stays as it was.
    m_signRequest.status = SignRequestItem::Uncompleted;
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showErrorMessageUi(
            tr("Ошибка отправки документов на подпись, повторите попытку:") + message);
    emit signRequestStateChanged();
}
