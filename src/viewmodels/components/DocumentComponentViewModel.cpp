/*
 * Attaches documents to an answer, either picked from the device or rendered by the server from a
 * print form, and opens attached ones in an outside application. Both sources end the same way:
 * the file is first put under a path given by the interactor, then addDocumentToAnswer() records
 * it and takeAttached() receives the result. Server work is asynchronous, so its callbacks hold a
 * QPointer and check it before touching this object. Viewing works on a copy in the viewing
 * folder, not on the attachment itself.
 */
#include "DocumentComponentViewModel.h"

#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/KeptFile.h"
#include "common/utils/ListUtils.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

DocumentComponentViewModel::DocumentComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                       const QList<int> &attachmentIds,
                                                       TaskProgressInteractor *interactor,
                                                       TaskStateManager *taskStateManager, SystemModel *systemModel,
                                                       DocumentsEDSignatureInteractor *signatureInteractor,
                                                       InfoConnectionsModel *infoConnectionsModel,
                                                       ComponentsViewModel *componentsViewModel)
    : BaseEDSDocumentComponentViewModel(item, path, attachmentIds, interactor, taskStateManager, componentsViewModel,
                                        signatureInteractor, systemModel, infoConnectionsModel)
{
    setObjectName(QStringLiteral("DocumentComponentViewModel"));
    loadAttachments();
    takeStoredSignRequest();
    // Without the print form flag m_printForms is not filled here, and paperTemplatesCount()
    // reports 0 while it is unset.
    if (item.printSettings && item.printSettings->withPrintForm) {
        m_printForms = item.printSettings->printForms;
        emit paperTemplatesCountChanged(m_printForms->size());
    }
}

BaseComponentViewModel *DocumentComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                           const ComponentViewModelServices &services)
{
    return new DocumentComponentViewModel(item, path, answerAttachmentIds(item), services.taskProgressInteractor,
                                          services.taskStateManager, services.systemModel,
                                          services.signatureInteractor, services.infoConnectionsModel,
                                          services.componentsViewModel);
}

QString DocumentComponentViewModel::attachmentSource(int index)
{
    if (!checkIndex(index, "attachmentSource") || !m_systemModel)
        return QString();
    // MatchContent has the file type judged by the file's content and not by its extension.
    return m_systemModel->attachmentSource(m_attachments.at(index).fileUrl, QMimeDatabase::MatchContent);
}

void DocumentComponentViewModel::onDocumentSelected(const QString &path)
{
    // "report.final.pdf" keeps "final.pdf": everything after the first dot.
    const QString suffix = QFileInfo(path).completeSuffix();
    // The upload folder hands out a name of its own when the key's name is taken.
    const QString target = m_interactor->newDocumentFilePath(m_componentItem.key, suffix);
    const KeptFile::Outcome copied = KeptFile::copy(path, target);
    // The copy has to succeed before anything is added to the answer, so a failed one leaves the
    // answer as it was. Lack of room gets its own message, since the user can free some and try
    // again.
    if (copied != KeptFile::Written) {
        qWarning() << "Can not copy the picked document" << path << "to" << target;
        if (m_infoConnectionsModel)
            m_infoConnectionsModel->showErrorMessageUi(
                copied == KeptFile::NoRoom
                    ? tr("Не удалось скопировать файл %1: на устройстве нет места. Освободите место и повторите.")
                          .arg(path)
                    : tr("Не удалось скопировать файл %1").arg(path));
        return;
    }
    // The third argument is the source address, empty here because a picked file has none; a
    // downloaded document passes its url there.
    takeAttached(m_interactor->addDocumentToAnswer(m_componentItem.key, target, QString()), target);
}

void DocumentComponentViewModel::onClickedDocument(int index)
{
    if (!checkIndex(index, "onClickedDocument") || !m_systemModel)
        return;
    const QString source = m_attachments.at(index).fileUrl;
    const QString target = QDir(SystemModel::viewingFolder()).filePath(QFileInfo(source).fileName());
    // When the attachment already lies in the viewing folder, source and target are one file.
    // Removing the target would then delete the attachment itself, so the copy is skipped.
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(source).absoluteFilePath()) {
        // QFile::copy() does not overwrite, so an older copy of the same name must go first or the
        // old content would be opened.
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!QFile::copy(source, target))
            qWarning() << "Can not copy the document" << source << "for viewing";
    }
    m_systemModel->openFileWithExternalApplication(target);
}

// Asks the server to render one print form, chosen by its index, and leaves the rest to the two
// reply handlers. The early returns come before the busy indicator is shown, so they have nothing
// to hide.
void DocumentComponentViewModel::getPaperTemplate(int activityTypeId, const QString &appealId, int printFormIndex)
{
    if (!isIndexValid(printFormIndex, paperTemplatesCount())) {
        qWarning() << "getPaperTemplate: print form index out of range:" << printFormIndex;
        return;
    }
    if (!canReachServer(true))
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    const QPointer<DocumentComponentViewModel> self(this);
    // Captured apart from self, because the indicator must be hidden even when this object is gone
    // by the time the reply comes. It is a plain pointer, so the model has to outlive the request.
    InfoConnectionsModel *info = m_infoConnectionsModel;
    m_interactor->getVaskPaperTemplate(
        activityTypeId, appealId, m_printForms->at(printFormIndex).id,
        [self, info](const ServerRenderPaperTemplateResponce &reply) {
            if (!self) {
                info->hideBusyIndicatorUi();
                return;
            }
            self->onGetGeneratedTemplate(reply);
        },
        [self, info](const QString &message) {
            if (!self) {
                info->hideBusyIndicatorUi();
                return;
            }
            self->onGetGeneratedTemplateError(message);
        });
}

void DocumentComponentViewModel::onGetGeneratedTemplateError(const QString &message)
{
    // Hidden before the error is shown, as this handler ends the wait that getPaperTemplate()
    // began.
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_infoConnectionsModel->showErrorMessageUi(message);
}

void DocumentComponentViewModel::onGetGeneratedTemplate(const ServerRenderPaperTemplateResponce &reply)
{
    m_infoConnectionsModel->hideBusyIndicatorUi();
    const QPointer<DocumentComponentViewModel> self(this);
    // The address and size are copied out of the reply, because it is only a reference and the
    // download callback needs them later.
    const QString url = reply.url;
    const qint64 size = reply.size;
    // The document is part of the answer: it lives with the execution's media, as a picked one does, and
    // never in the viewing folder, which is cleared at every exit. Its row is written once it is whole.
    const QString target =
        m_interactor->newDocumentFilePath(m_componentItem.key, QFileInfo(QUrl(url).fileName()).completeSuffix());
    m_systemModel->downloadFileTo(
        url, target,
        [self, target, url, size] {
            // If this object was deleted during the download, the file is not added to the answer.
            if (!self)
                return;
            self->takeAttached(self->m_interactor->addDocumentToAnswer(self->m_componentItem.key, target, url, size),
                               target);
        },
        nullptr);
}

QString DocumentComponentViewModel::paperTemplateString(int index) const
{
    if (!isIndexValid(index, paperTemplatesCount())) {
        qWarning() << "paperTemplateString: print form index out of range:" << index;
        return QString();
    }
    return m_printForms->at(index).title;
}

int DocumentComponentViewModel::paperTemplatesCount() const
{
    // An unset list counts as 0, so the index checks in getPaperTemplate() and
    // paperTemplateString() run against 0 before m_printForms is dereferenced.
    return m_printForms ? m_printForms->size() : 0;
}
