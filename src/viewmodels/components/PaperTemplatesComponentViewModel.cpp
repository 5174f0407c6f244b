/*
 * Fetches the paper templates of the open execution, has the checked ones rendered by the server
 * and keeps the rendered documents as the component's answer. Two lists carry the work: the
 * offered templates with their check marks, which stay in memory, and the rendered documents,
 * which storeTemplates writes to the record. The attachments are built from the rendered documents
 * and must keep their order, since a deletion goes by position. Replies may come after the
 * component is gone, so the callbacks that use it test a QPointer first.
 */
#include "PaperTemplatesComponentViewModel.h"

#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/FileUtils.h"
#include "common/utils/ListUtils.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPointer>

PaperTemplatesComponentViewModel::PaperTemplatesComponentViewModel(
    const ComponentItem &item, const QuestionPath &path, const QList<int> &attachmentIds,
    const QList<PaperTemplateItem> &renderedTemplates, TaskProgressInteractor *interactor,
    TaskStateManager *taskStateManager, SystemModel *systemModel, InfoConnectionsModel *infoConnectionsModel,
    ExecutionContextInteractor *executionContext, DocumentsEDSignatureInteractor *signatureInteractor,
    ComponentsViewModel *componentsViewModel)
    : BaseEDSDocumentComponentViewModel(item, path, attachmentIds, interactor, taskStateManager, componentsViewModel,
                                        signatureInteractor, systemModel, infoConnectionsModel)
    , m_executionContext(executionContext)
    , m_renderedTemplates(renderedTemplates)
{
    setObjectName(QStringLiteral("PaperTemplatesComponentViewModel"));
    // Called from this constructor because the rendered documents are set only now: while the base
    // constructor runs, this class's members do not exist and its overrides are not reached.
    loadAttachments();
    takeStoredSignRequest();
}

BaseComponentViewModel *PaperTemplatesComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                                 const ComponentViewModelServices &services)
{
    // A missing answer or one of another type gives no documents. The attachment ids start empty
    // too, as loadAttachments fills them from the documents.
    const auto answer = item.answer.dynamicCast<PaperTemplatesAnswer>();
    return new PaperTemplatesComponentViewModel(
        item, path, {}, answer ? answer->templates : QList<PaperTemplateItem>(), services.taskProgressInteractor,
        services.taskStateManager, services.systemModel, services.infoConnectionsModel, services.executionContext,
        services.signatureInteractor, services.componentsViewModel);
}

void PaperTemplatesComponentViewModel::save()
{
    // A refused store has told the page; the templates stay in the record for the next save.
    if (!storeTemplates())
        qWarning() << "The paper templates of" << m_componentItem.key << "were not saved";
}

bool PaperTemplatesComponentViewModel::storeTemplates()
{
    resetShowErrorLiveData();
    // The answer is built anew from the whole rendered list, so a caller changes
    // m_renderedTemplates first and stores afterwards.
    m_componentItem.answer = QSharedPointer<Answer>(new PaperTemplatesAnswer(m_renderedTemplates));
    return saveAndNotifyList();
}

QString PaperTemplatesComponentViewModel::attachmentSource(int index)
{
    if (!checkIndex(index, "attachmentSource") || !m_systemModel)
        return QString();
    return m_systemModel->attachmentSource(m_attachments.at(index).fileUrl, QMimeDatabase::MatchContent);
}

void PaperTemplatesComponentViewModel::addAttachment(const PaperTemplateItem &item)
{
    const ComponentIdItem &key = m_componentItem.key;
    // The PaperTemplates type is the mark by which loadAttachments finds the entries made here and
    // removes them. The document's id goes into m_attachmentIds in the same call, because the two
    // lists are cut at the same index later.
    m_attachments << AttachmentItem(item.id, item.url, QString(), ComponentType(ComponentType::PaperTemplates), 0,
                                    key.executionId, true, false, false, key.componentId, AttachmentLocation(),
                                    item.size, -1, QString());
    m_attachmentIds << item.id;
}

void PaperTemplatesComponentViewModel::loadAttachments()
{
    // Each signing attempt reloads: attachment i must stay rendered document i.
    for (int i = m_attachments.size() - 1; i >= 0; --i) {
        // Walking down from the last index, a removal shifts only entries already visited: of two
        // documents, the one at 1 goes first and the other is still at 0.
        if (m_attachments.at(i).type == ComponentType(ComponentType::PaperTemplates)) {
            m_attachments.removeAt(i);
            m_attachmentIds.removeAt(i);
        }
    }
    for (const PaperTemplateItem &item : qAsConst(m_renderedTemplates))
        addAttachment(item);
    if (!m_attachments.isEmpty())
        emit attachmentsCountChanged(attachmentsCount());
    emit viewingPaperTemplates();
}

void PaperTemplatesComponentViewModel::showRecordAnswer()
{
    // The documents shown are those the next save stores: shown from an older record, a save would put back what the
    // server's copy no longer holds and drop what it holds besides.
    const auto answer = m_componentItem.answer.dynamicCast<PaperTemplatesAnswer>();
    // A record without an answer of this type counts as holding no documents, so those shown are
    // dropped.
    const QList<PaperTemplateItem> recorded = answer ? answer->templates : QList<PaperTemplateItem>();
    // Equal lists end the refresh here, before the attachments are rebuilt and the page is
    // signalled for nothing.
    if (recorded == m_renderedTemplates)
        return;
    qInfo() << "The documents of" << m_componentItem.key << "are shown again from the record";
    m_renderedTemplates = recorded;
    loadAttachments();
    // loadAttachments announces the count only when there are attachments, so the zero has to be
    // sent from here.
    if (m_attachments.isEmpty())
        emit attachmentsCountChanged(0);
    // Comes after the list is replaced, when signDocumentIds already gives the ids of the new
    // documents.
    refreshSignRequest();
}

QList<int> PaperTemplatesComponentViewModel::signDocumentIds() const
{
    QList<int> ids;
    for (const PaperTemplateItem &item : m_renderedTemplates)
        ids << item.id;
    return ids;
}

bool PaperTemplatesComponentViewModel::attachmentIsLoaded(int index) const
{
    // The index is checked first, so a wrong one gives false and the list is not read.
    return checkIndex(index, "attachmentIsLoaded") && m_attachments.at(index).isFresh;
}

int PaperTemplatesComponentViewModel::openExecutionId()
{
    // A missing context and a context without an open execution end the same way, in -1, which a
    // caller must test before it sends a request.
    const boost::optional<int> executionId = m_executionContext ? m_executionContext->executionId() : boost::none;
    if (executionId)
        return *executionId;
    qWarning() << "Paper templates asked for without an open execution";
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showErrorMessageUi(tr("Отсутствует активное задание"));
    return -1;
}

void PaperTemplatesComponentViewModel::getPaperTemplates()
{
    if (!canReachServer(true))
        return;
    const int executionId = openExecutionId();
    if (executionId == -1)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    // The QPointer turns null when the component is deleted, and the info model is captured beside
    // it: a reply that comes too late can still hide the busy indicator, which would otherwise
    // stay on.
    const QPointer<PaperTemplatesComponentViewModel> self(this);
    InfoConnectionsModel *info = m_infoConnectionsModel;
    m_interactor->getPaperTemplates(
        executionId,
        [self, info](const QList<PaperTemplateItem> &templates) {
            if (self)
                self->onPaperTemplatesReceived(templates);
            else
                info->hideBusyIndicatorUi();
        },
        [self, info](const QString &message) {
            if (self)
                self->onPaperTemplatesError(message);
            else
                info->hideBusyIndicatorUi();
        });
}

void PaperTemplatesComponentViewModel::onPaperTemplatesReceived(const QList<PaperTemplateItem> &templates)
{
    // The new list replaces the old one whole, so check marks set on the earlier list are lost.
    m_paperTemplates = templates;
    m_infoConnectionsModel->hideBusyIndicatorUi();
    emit paperTemplatesCountChanged(m_paperTemplates.size());
}

void PaperTemplatesComponentViewModel::onPaperTemplatesError(const QString &message)
{
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_infoConnectionsModel->showErrorMessageUi(message);
}

bool PaperTemplatesComponentViewModel::checkTemplateIndex(int index, const char *caller) const
{
    if (isIndexValid(index, m_paperTemplates.size()))
        return true;
    qWarning() << caller << "paper template index out of range:" << index;
    return false;
}

QString PaperTemplatesComponentViewModel::paperTemplateString(int index) const
{
    return checkTemplateIndex(index, "paperTemplateString") ? m_paperTemplates.at(index).url : QString();
}

bool PaperTemplatesComponentViewModel::paperTemplateIsChecked(int index) const
{
    return checkTemplateIndex(index, "paperTemplateIsChecked") && m_paperTemplates.at(index).flag;
}

void PaperTemplatesComponentViewModel::onCheckedChooser(int index)
{
    // The mark lives only in m_paperTemplates, where renderPaperTemplate reads it.
    if (checkTemplateIndex(index, "onCheckedChooser"))
        m_paperTemplates[index].flag = !m_paperTemplates.at(index).flag;
}

void PaperTemplatesComponentViewModel::renderPaperTemplate(const QString &format)
{
    if (!canReachServer(false))
        return;
    const int executionId = openExecutionId();
    if (executionId == -1)
        return;
    const QPointer<PaperTemplatesComponentViewModel> self(this);
    InfoConnectionsModel *info = m_infoConnectionsModel;
    // Each checked template is a request of its own, which shows the busy indicator when sent and
    // hides it when answered, by success or by error. With three templates and two of them
    // checked, two requests go out, and each reply adds and saves its own document.
    for (const PaperTemplateItem &paperTemplate : qAsConst(m_paperTemplates)) {
        if (!paperTemplate.flag)
            continue;
        const ServerPaperTemplateRequest request(paperTemplate.id, paperTemplate.url, format, executionId);
        info->showBusyIndicatorUi();
        m_interactor->sendRenderPaperTemplate(
            request,
            [self, info](const ServerRenderPaperTemplateResponce &reply) {
                if (self)
                    self->onPaperTemplateRendered(reply);
                else
                    info->hideBusyIndicatorUi();
            },
            [info, executionId](const QString &message) {
                // Only the info model and the copied execution id are used here, so the error is
                // shown even when the component is gone.
                info->hideBusyIndicatorUi();
                info->showErrorMessageUi(
                    tr("Не удалось загрузить печатные формы задачи №%1:%2").arg(executionId).arg(message));
            });
    }
}

void PaperTemplatesComponentViewModel::onPaperTemplateRendered(const ServerRenderPaperTemplateResponce &reply)
{
    m_infoConnectionsModel->hideBusyIndicatorUi();
    const PaperTemplateItem item(reply.id, reply.url, reply.size, false);
    // The document goes to the end of the rendered list and of the attachments alike. It must be
    // in the rendered list before the save below, which writes that list to the record.
    m_renderedTemplates << item;
    addAttachment(item);
    // A new document is signed by no request yet: the list's check after the save must see it so.
    refreshSignRequest();
    const QPointer<PaperTemplatesComponentViewModel> self(this);
    save();
    // The save may have made the list drop this component.
    if (self)
        emit viewingPaperTemplates();
}

void PaperTemplatesComponentViewModel::deleteAttachment(int index)
{
    if (!isIndexValid(index, attachmentsCount())) {
        qCritical().noquote() << "Wrong index came: " + QString::number(index);
        return;
    }
    const AttachmentItem attachment = m_attachments.at(index);
    // Takes the document out of the stored answer; the list it gives back is the execution's, not ours.
    if (!m_interactor->removeAttachment(m_componentItem.key, attachment)) {
        reportNotSaved();
        return;
    }
    // Reached only once the removal is stored: after a refused one the viewing copy and the lists
    // stay as they were. A viewing copy that cannot be removed is only logged, as the record no
    // longer names its document.
    const QString viewed = viewingCopyPath(attachment);
    if (QFileInfo(viewed).isFile() && !QFile::remove(viewed))
        qWarning() << "Can not remove the viewed document" << viewed;
    // The lists are cut at the same index to stay in step. The rendered list has its own bound
    // check, for an attachment may have no rendered document at its position.
    m_attachments.removeAt(index);
    m_attachmentIds.removeAt(index);
    if (index < m_renderedTemplates.size())
        m_renderedTemplates.removeAt(index);
    // The state changes only where a signature is required and the answer held here validates;
    // otherwise it is left alone.
    if (m_componentItem.isSignRequired && m_componentItem.answer && m_componentItem.answer->validate().isValid)
        setState(AnsweredState::InProgress);
    emit attachmentsCountChanged(attachmentsCount());
}

bool PaperTemplatesComponentViewModel::deleteAllAttachments()
{
    // The lists are emptied before storeTemplates, which then writes an answer without documents.
    // The offered templates and their check marks are kept.
    m_attachments.clear();
    m_attachmentIds.clear();
    m_renderedTemplates.clear();
    emit attachmentsCountChanged(0);
    // The store may delete this component, so its result is held in a local and the signal is sent
    // only if the component is still there.
    const QPointer<PaperTemplatesComponentViewModel> self(this);
    const bool stored = storeTemplates();
    if (self)
        emit paperTemplatesCountChanged(m_paperTemplates.size());
    return stored;
}

void PaperTemplatesComponentViewModel::onClickedDocument(int index)
{
    if (!checkIndex(index, "onClickedDocument") || !m_systemModel)
        return;
    const QString url = m_attachments.at(index).fileUrl;
    // The copy is looked up by its path alone, so a document fetched before opens from the disk
    // without another download.
    const QString viewed = viewingCopyPath(m_attachments.at(index));
    qInfo().noquote() << QStringLiteral("File \"%1\" is opening").arg(viewed);
    // An empty copy is what a download cut by a kill left: it is fetched again, not shown.
    if (QFileInfo(viewed).isFile() && QFileInfo(viewed).size() > 0)
        m_systemModel->openFileWithExternalApplication(viewed);
    else
        m_systemModel->downloadAndOpenFileTo(url, viewed);
}

QString PaperTemplatesComponentViewModel::viewingCopyPath(const AttachmentItem &attachment)
{
    const QByteArray document = QStringLiteral("%1\n%2\n%3")
                                    .arg(attachment.id)
                                    .arg(attachment.fileUrl)
                                    .arg(attachment.size())
                                    .toUtf8();
    // Twelve hex digits, the first six bytes of the hash, keep the file name short. The hash
    // serves only to tell documents apart. The path depends on nothing but the attachment and the
    // viewing folder, which is how deleteAttachment finds the file that onClickedDocument had
    // downloaded.
    const QString tag = QString::fromLatin1(QCryptographicHash::hash(document, QCryptographicHash::Sha1).toHex().left(12));
    return QDir(SystemModel::viewingFolder())
        .filePath(tag + QLatin1Char('_') + fileNameFromUrl(QUrl(attachment.fileUrl), false));
}
