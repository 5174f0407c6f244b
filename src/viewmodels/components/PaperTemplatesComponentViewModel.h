#pragma once

#include "model/tasks/documents/PaperTemplateItem.h"
#include "viewmodels/components/BaseEDSDocumentComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <QList>

struct ServerRenderPaperTemplateResponce;

/**
 * Printed forms of the open execution: the platform offers its paper templates, the inspector checks
 * some and has them rendered; each rendered document joins the answer and the attachments, which live
 * in memory only and are rebuilt from the answer. Signed through the base.
 */
class PaperTemplatesComponentViewModel : public BaseEDSDocumentComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(int paperTemplatesCount READ paperTemplatesCount NOTIFY paperTemplatesCountChanged)

public:
    PaperTemplatesComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                     const QList<int> &attachmentIds,
                                     const QList<PaperTemplateItem> &renderedTemplates,
                                     TaskProgressInteractor *interactor, TaskStateManager *taskStateManager,
                                     SystemModel *systemModel, InfoConnectionsModel *infoConnectionsModel,
                                     ExecutionContextInteractor *executionContext,
                                     DocumentsEDSignatureInteractor *signatureInteractor,
                                     ComponentsViewModel *componentsViewModel);

    /** The factory's maker: no stored attachments, the documents of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    /** Stores the rendered documents as the answer. */
    Q_INVOKABLE void save() override;
    Q_INVOKABLE QString attachmentSource(int index) override;
    using BaseAttachmentComponentViewModel::addAttachment;
    /** Appends the in-memory attachment of a rendered document; nothing is stored. */
    Q_INVOKABLE virtual void addAttachment(const PaperTemplateItem &item);
    Q_INVOKABLE void deleteAttachment(int index) override;
    Q_INVOKABLE bool attachmentIsLoaded(int index) const;
    Q_INVOKABLE void getPaperTemplates();
    Q_INVOKABLE QString paperTemplateString(int index) const;
    /** Renders every checked template in the format: "docx", "pdf" or "rtf". */
    Q_INVOKABLE void renderPaperTemplate(const QString &format);
    Q_INVOKABLE bool paperTemplateIsChecked(int index) const;
    Q_INVOKABLE void onCheckedChooser(int index);
    Q_INVOKABLE void onClickedDocument(int index);

    /** Empties the documents and stores the empty answer; never takes another answer's files. */
    [[nodiscard]] bool deleteAllAttachments() override;
    /** Rebuilds the attachments from the rendered documents, replacing the ones built before. */
    void loadAttachments() override;

    int paperTemplatesCount() const { return m_paperTemplates.size(); }
    const QList<PaperTemplateItem> &renderedTemplates() const { return m_renderedTemplates; }

signals:
    void paperTemplatesReceived();
    void paperTemplatesCountChanged(int count);
    void viewingPaperTemplates();

protected:
    /** The rendered documents' own ids: their attachments have no server id. */
    QList<int> signDocumentIds() const override;
    /**
     * A refresh of the page shows the documents the new record's answer names, when they are others than shown: the
     * server's copy joined before a Send may hold the other phone's, and not those it deleted. Stores nothing.
     */
    void showRecordAnswer() override;

public:
    /**
     * Where the viewing copy of a rendered document lives: named after the document (its id, address and
     * size) and its file name, so that documents sharing a file name never open each other's copy.
     */
    static QString viewingCopyPath(const AttachmentItem &attachment);

private:
    /** The rendered templates as the answer, stored with the base save; false when not stored. */
    [[nodiscard]] bool storeTemplates();
    /** The open execution's id; shows an error and gives -1 when none is open. */
    int openExecutionId();
    bool checkTemplateIndex(int index, const char *caller) const;
    void onPaperTemplatesReceived(const QList<PaperTemplateItem> &templates);
    void onPaperTemplatesError(const QString &message);
    void onPaperTemplateRendered(const ServerRenderPaperTemplateResponce &reply);

    ExecutionContextInteractor *m_executionContext;
    QList<PaperTemplateItem> m_paperTemplates;
    QList<PaperTemplateItem> m_renderedTemplates;
};
