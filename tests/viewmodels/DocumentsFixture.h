#pragma once

#include "AttachmentFixture.h"
#include "EventWait.h"
#include "SignedInInspector.h"

#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "storage/repositories/ProfileRepository.h"
#include "viewmodels/components/DocumentComponentViewModel.h"
#include "viewmodels/components/PaperTemplatesComponentViewModel.h"
#include "viewmodels/progress/EDSViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTest>

// Replies write "\/" in addresses: the meta-object compiler reads "//" in a raw string as a comment.

inline const QString signRequestsPath = QStringLiteral("/api/v1/actor/sign_requests");
inline const QString documentUploadPath = QStringLiteral("/api/v1/executions/5/document_file");
inline const QString templatesPath = QStringLiteral("/api/v1/executions/5/paper_templates");
inline const QString printFormPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap-1/print_forms/pf-2");

inline QString renderPath(int templateId)
{
    return QStringLiteral("/api/v3/paper_templates/%1/render_paper_template").arg(templateId);
}

inline TestHttpServer::Reply delayedReply(int status, const QByteArray &body, int delayMs)
{
    TestHttpServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.delayMs = delayMs;
    return reply;
}

/** Two print forms, offered only when the switch is on. */
inline QJsonObject printForms(bool switchedOn)
{
    return {{"document_file", QJsonObject{{"formats", QJsonArray{"pdf"}},
                                          {"print_forms", QJsonArray{QJsonObject{{"id", "pf-1"}, {"title", "Акт"}},
                                                                     QJsonObject{{"id", "pf-2"}, {"title", "Протокол"}}}},
                                          {"with_print_form", switchedOn}}}};
}

inline const QJsonObject signRequired{{"sign_required", true}};


/**
 * The signed document kinds of question 101 of execution 5 over the real signing use cases: the
 * required document component 41 and the paper-template component 42, both needing a signature, with
 * the signers dialog and the signed-in inspector. The list builds them with every service they use.
 */
struct DocumentsFixture : AttachmentFixture
{
    ProfileRepository profiles{&facade->database};
    DocumentsEDSignatureInteractor signing{client.repository.get(), storage(), settings(), &profiles};
    EDSViewModel eds{&signing, &parts.info};
    ComponentViewModelFactory makers{ComponentViewModelServices{
        &progressInteractor, &stateManager, nullptr, &video, &contextInteractor, &signing, &parts.info,
        parts.systemModel.get(), geoManager.get(), &components}};

    DocumentsFixture()
    {
        qRegisterMetaType<EDSViewModel *>();
        signInInspector(settings());
        addComponentViewModelMakers(makers);
        for (const int typeId : {int(Answer::FileDocument), int(Answer::PaperTemplates)}) {
            components.factory().setMaker(typeId, [this](const ComponentItem &item, const QuestionPath &path,
                                                         const ComponentViewModelServices &) {
                return makers.create(item, path);
            });
        }
    }

    static ReserveData documents(const QJsonObject &documentParams = signRequired)
    {
        using namespace ExecutionFixture;
        ReserveData reserve = content();
        ComponentData document = component(41, ComponentType::Document, 1, 101, 6);
        document.isRequired = true;
        reserve.components << document << component(42, ComponentType::PaperTemplates, 1, 101, 7);
        reserve.componentParams << params(41, documentParams) << params(42, signRequired);
        return reserve;
    }

    /** A file in the document component's upload folder, attached to its answer. */
    int attachDocument(const QString &name = QStringLiteral("act"))
    {
        const ComponentType kind(ComponentType::Document);
        return attach(41, kind, writeFile(dataFolder.filePath("media/5/" + name + ".pdf"), "%PDF-1.4 act"));
    }

    /**
     * A request that went out for the files component 41 holds: they are on the server (as 901, 902, ...) and
     * the request names them.
     */
    void storeSignRequest(int id, const QString &status)
    {
        QSqlQuery query;
        QVERIFY(query.exec(QStringLiteral("UPDATE fileattachmentdata SET uploaded = 1, fromServer = 1, serverId = 900 + id, "
                                          "serverUrl = 'https://files.example/' || (900 + id) || '.pdf' "
                                          "WHERE componentId = 41 AND coalesce(uploaded, 0) = 0")));
        SignRequestDbItem request(id, status, 5, 41, 1, 101, 0);
        request.documentFileIds = storage()->heldDocumentIds(key(41));
        QVERIFY(storage()->addSignRequest(request));
    }

    BaseEDSDocumentComponentViewModel *document() { return qobject_cast<BaseEDSDocumentComponentViewModel *>(build(41)); }

    /**
     * The document component shown with its file attached; the server takes the file as 901 and answers
     * a sign request with request 92 in process.
     */
    BaseEDSDocumentComponentViewModel *documentToSign()
    {
        show(documents());
        attachDocument();
        server().setReply(QStringLiteral("POST"), documentUploadPath, 200,
                          R"({"id":901,"url":"https:\/\/files.example/901.pdf","size":12})");
        server().setReply(QStringLiteral("POST"), signRequestsPath, 201, R"({"id":92,"status":"in_process"})");
        return document();
    }
    PaperTemplatesComponentViewModel *paperTemplates()
    {
        return qobject_cast<PaperTemplatesComponentViewModel *>(build(42));
    }

    QStringList errors() const { return parts.errors(); }

    /** Offers templates 7 "Акт" and 8 "Протокол", checks both and renders them as "pdf" into documents 70 and 80. */
    void renderBoth(QObject *viewModel)
    {
        server().setReply(QStringLiteral("GET"), templatesPath, 200,
                          R"([{"id":7,"name":"Акт"},{"id":8,"name":"Протокол"}])");
        server().setReply(QStringLiteral("POST"), renderPath(7), 200,
                          R"({"id":70,"name":"Акт","url":"https:\/\/files.example/70.pdf","size":1200})");
        // Answered later, so that the documents come in a known order.
        server().setReply(
            QStringLiteral("POST"), renderPath(8),
            delayedReply(200, R"({"id":80,"name":"Протокол","url":"https:\/\/files.example/80.pdf","size":3400})", 150));
        call(viewModel, "getPaperTemplates");
        TRY_COMPARE(viewModel->property("paperTemplatesCount").toInt(), 2);
        call(viewModel, "onCheckedChooser", {0});
        call(viewModel, "onCheckedChooser", {1});
        call(viewModel, "renderPaperTemplate", {QStringLiteral("pdf")});
        TRY_COMPARE(viewModel->property("attachmentsCount").toInt(), 2);
    }

    /** The documents of the stored paper-template answer. */
    QList<PaperTemplateItem> storedTemplates()
    {
        const auto answer = item(42).answer.dynamicCast<PaperTemplatesAnswer>();
        return answer ? answer->templates : QList<PaperTemplateItem>();
    }

    /** The JSON body of the first request with this method and path. */
    QJsonObject firstBody(const QString &method, const QString &path)
    {
        return QJsonDocument::fromJson(requests(method, path).value(0).body).object();
    }

    void pressSign(QObject *viewModel)
    {
        call(viewModel, "linkWithEDSViewModel", {QVariant::fromValue(&eds)});
        call(&eds, "onSignButtonPressed");
    }
};
