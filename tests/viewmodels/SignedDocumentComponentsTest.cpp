/*
 * Exercises the signing components, 41 with picked or generated files and 42 with rendered paper
 * templates, against a test HTTP server and the device's storage. A test builds its own
 * DocumentsFixture, sets the server's replies before the call that needs them, then compares the
 * view model, the stored rows and the requests the server received. Signing runs from a component
 * through the fixture's shared dialog model to the signing interactor, which uploads files first
 * and posts the sign request after. Replies arrive through the event loop, so checks wait on a
 * signal or a polled condition, and a short fixed wait comes before some checks that nothing more
 * happened.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "DocumentsFixture.h"
#include "FakeDBusService.h"
#include "SignedInInspector.h"
#include "MessageCatcher.h"
#include "RefusedInserts.h"
#include "TestRegistry.h"

#include "common/utils/FormatUtils.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "storage/repositories/ProfileRepository.h"
#include "viewmodels/components/DocumentComponentViewModel.h"
#include "viewmodels/components/PaperTemplatesComponentViewModel.h"
#include "viewmodels/progress/EDSViewModel.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

// A slot whose name ends in _data fills the table for the test of the same name, which runs once
// per row. QFETCH finds a value by column name and type, so both must agree in the two slots; a
// changed column has to be changed in each.
class SignedDocumentComponentsTest : public QObject
{
    Q_OBJECT

private:
    /** Presses the signing dialog's button for the document; true once the document's request state changed. */
    static bool signedOnce(DocumentsFixture &fixture, BaseEDSDocumentComponentViewModel *document)
    {
        QSignalSpy changed(document, &BaseEDSDocumentComponentViewModel::signRequestStateChanged);
        // The press carries no document, so linking first is what tells the shared dialog model
        // whose documents to sign.
        call(document, "linkWithEDSViewModel", {QVariant::fromValue(&fixture.eds)});
        call(&fixture.eds, "onSignButtonPressed");
        // QSignalSpy::wait counts only emissions that come after it starts. This works because the
        // change follows a server reply handled in the event loop; a change emitted inside the
        // press itself would leave this waiting until the limit and return false.
        return changed.wait(EventWait::limitMs);
    }

private slots:
    // Qt Test runs this once before the tests, and a failure here stops all of them from running,
    // so no test goes on without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void theMakersBuildTheSignedKinds()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        // The object name stands for the class the maker chose, so a component built as the wrong
        // kind shows up here before its behaviour is tested.
        QCOMPARE(fixture.shown(41)->objectName(), QStringLiteral("DocumentComponentViewModel"));
        QCOMPARE(fixture.shown(42)->objectName(), QStringLiteral("PaperTemplatesComponentViewModel"));
        // Nothing attached: the required document blocks, the optional templates do not.
        QCOMPARE(fixture.at(fixture.contextInteractor.blockingComponentIndex()), fixture.shown(41));
        QVERIFY(fixture.shown(42)->isValid());
    }

    void printFormsAreOfferedOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<int>("count");

        // A missing print-form group and a group switched off must look the same to the page: no
        // forms at all. Only the explicit switch gives the two forms.
        QTest::newRow("no print-form group") << QJsonObject() << 0;
        QTest::newRow("switched off") << printForms(false) << 0;
        QTest::newRow("switched on") << printForms(true) << 2;
    }

    void printFormsAreOfferedOnlyWhenSwitchedOn()
    {
        QFETCH(QJsonObject, params);
        QFETCH(int, count);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents(params));
        QObject *document = fixture.document();
        QCOMPARE(call(document, "paperTemplatesCount").toInt(), count);
        // Index 1 is the second of the two forms when they are on. With none offered the same
        // index lies past the end, and the answer must be an empty string.
        QCOMPARE(call(document, "paperTemplateString", {1}).toString(), count ? QStringLiteral("Протокол") : QString());
    }

    void aPickedFileIsCopiedIntoTheUploadsFolder()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        QObject *document = fixture.document();
        QTemporaryDir picked;
        // The name has two dots on purpose, so that the test shows which part of it the copy
        // keeps.
        const QString source = writeFile(picked.filePath("report.final.pdf"), "%PDF-1.4 report");

        call(document, "onDocumentSelected", {source});
        // The copy gets a new name but keeps everything after the first dot: report.final.pdf ends
        // in .final.pdf, not just .pdf. Folder 5 is the execution whose attachments are read
        // below, and 41 in the name is the component.
        const QString target = fixture.dataFolder.filePath("media/5/document/uploads/1_101_41_0.final.pdf");
        QCOMPARE(fileContent(target), QByteArray("%PDF-1.4 report"));
        QCOMPARE(document->property("attachmentsCount").toInt(), 1);
        QCOMPARE(fixture.storage()->getFileAttachments(5).value(0).fileUrl, target);
        QCOMPARE(fixture.storedIds(41).size(), 1);
        // The pdf icon must be chosen even though the ending kept in the copy's name is
        // .final.pdf.
        QCOMPARE(call(document, "attachmentSource", {0}).toString(),
                 QStringLiteral("qrc:/icons/document_icons/document_attachment_pdf.svg"));

        // The same name again keeps the first copy and gets a file of its own.
        writeFile(source, "%PDF-1.4 second");
        // The source path is the same but its content has changed, so a copy that reused the first
        // target would either overwrite the first answer or lose the second one. Only the
        // difference of the two paths is checked, not the second name itself.
        call(document, "onDocumentSelected", {source});
        QCOMPARE(document->property("attachmentsCount").toInt(), 2);
        QCOMPARE(fileContent(target), QByteArray("%PDF-1.4 report"));
        const QString second = fixture.storage()->getFileAttachments(5).value(1).fileUrl;
        QVERIFY(second != target);
        QCOMPARE(fileContent(second), QByteArray("%PDF-1.4 second"));

        // This path was never written, so the copy fails. The failure must be told once and leave
        // neither a new entry in the component nor a new row in storage: both counts stay at 2.
        const QString missing = picked.filePath("gone.pdf");
        call(document, "onDocumentSelected", {missing});
        QCOMPARE(fixture.errors(), QStringList{"error: Не удалось скопировать файл " + missing});
        QCOMPARE(document->property("attachmentsCount").toInt(), 2);
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 2);
    }

    void openingADocumentCopiesItForViewingUnlessItLiesThere()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        const QString viewing = SystemModel::viewingFolder();
        const QString inPlace = writeFile(viewing + "/viewed.pdf", "already here");
        // This file is attached first and so has index 0; the one attached next has index 1. The
        // clicks below rely on that order.
        fixture.attach(41, ComponentType(ComponentType::Document), inPlace);
        fixture.attachDocument();
        // A file of the same name already lies in the viewing folder with other content. Opening
        // the document must replace it, or the inspector would be shown the older text.
        writeFile(viewing + "/act.pdf", "an older copy");
        QObject *document = fixture.document();

        call(document, "onClickedDocument", {1});
        QCOMPARE(fileContent(viewing + "/act.pdf"), QByteArray("%PDF-1.4 act"));
        call(document, "onClickedDocument", {0});
        // Here source and target are the same file. Copying it onto itself could empty or remove
        // it, so its content must come through unchanged.
        QCOMPARE(fileContent(inPlace), QByteArray("already here"));
        // The two files are viewed.pdf and act.pdf: no renamed duplicate was made for either
        // click.
        QCOMPARE(QDir(viewing).entryList(QDir::Files).size(), 2);
    }

    void aGeneratedDocumentKeepsItsOwnDownloadTarget()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents(printForms(true)));
        // A generated document takes two steps: this reply gives its address and size, and the
        // file is then fetched from that address. The address points back at the test server so
        // that the second step can be counted and controlled.
        fixture.server().setReply(QStringLiteral("GET"), printFormPath, 200,
                                  QStringLiteral(R"({"id":5,"name":"Протокол","url":"%1","size":1234})")
                                      .arg(fixture.url(QStringLiteral("/files/protocol.pdf")))
                                      .toUtf8());
        fixture.serveFile(QStringLiteral("/files/protocol.pdf"), "protocol", 200, 300);
        fixture.serveFile(QStringLiteral("/files/other.pdf"), "other");
        QObject *document = fixture.document();

        call(document, "getPaperTemplate", {3, QStringLiteral("ap-1"), 1});
        // Waiting until the server has the first file request makes sure the two downloads
        // overlap. Started earlier, the second one could simply run before the document's and
        // prove nothing.
        TRY_COMPARE(fixture.requestsTo(QStringLiteral("/files/protocol.pdf")), 1);
        // Another download starts while the document's is still on its way.
        fixture.parts.systemModel->downloadFile(fixture.url(QStringLiteral("/files/other.pdf")), nullptr, nullptr,
                                                false);
        // If the downloads shared one target, the attachment could take the other file's path or
        // content. The path, the server address and the text "protocol" are checked below, and
        // each would give such a mix-up away.
        TRY_COMPARE(document->property("attachmentsCount").toInt(), 1);
        const AttachmentItem attachment = fixture.storage()->getFileAttachments(5).value(0);
        // With the execution's media, where an exit does not clear it.
        QVERIFY2(attachment.fileUrl.endsWith("/media/5/document/uploads/1_101_41_0.pdf"), qPrintable(attachment.fileUrl));
        QCOMPARE(attachment.serverUrl, fixture.url(QStringLiteral("/files/protocol.pdf")));
        QCOMPARE(fileContent(attachment.fileUrl), QByteArray("protocol"));
        // The size shown is the 1234 of the print-form reply, not the 8 bytes of "protocol" that
        // were really received.
        QCOMPARE(call(document, "attachmentSize", {0}).toString(), formatFileSize(1234));
        QVERIFY(fixture.errors().isEmpty());
    }

    void aGeneratedDocumentThatDoesNotArriveIsNotAttached_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("not here");
        QTest::newRow("500") << 500 << QByteArray("failed");
        // A successful status with no bytes is a failure as well: attaching it would give the
        // answer an empty document.
        QTest::newRow("empty 200") << 200 << QByteArray();
    }

    void aGeneratedDocumentThatDoesNotArriveIsNotAttached()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents(printForms(true)));
        fixture.server().setReply(QStringLiteral("GET"), printFormPath, 200,
                                  QStringLiteral(R"({"id":5,"name":"Протокол","url":"%1","size":1234})")
                                      .arg(fixture.url(QStringLiteral("/files/protocol.pdf")))
                                      .toUtf8());
        fixture.serveFile(QStringLiteral("/files/protocol.pdf"), body, status);
        QObject *document = fixture.document();
        MessageCatcher quiet;

        call(document, "getPaperTemplate", {3, QStringLiteral("ap-1"), 1});
        TRY_COMPARE(fixture.errors().size(), 1);
        // The error alone does not prove the end of the work. The pause gives a late attachment or
        // an unpaired busy event time to appear before the checks below.
        QTest::qWait(50);
        // Every busy needs its idle on the failure path too, otherwise the page would be left
        // waiting after the error.
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        QCOMPARE(document->property("attachmentsCount").toInt(), 0);
        QVERIFY(fixture.storage()->getFileAttachments(5).isEmpty());
        // No empty file is left for a later start to take for the document.
        QVERIFY(!QFileInfo::exists(SystemModel::viewingFolder() + "/protocol.pdf"));
    }

    void aGeneratedDocumentLostAndNotFetchedAgainIsNeverSentEmpty_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
    }

    void aGeneratedDocumentLostAndNotFetchedAgainIsNeverSentEmpty()
    {
        QFETCH(int, status);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents(printForms(true)));
        // The document of an earlier start: its file is gone, and its address no longer gives it.
        const QString target = SystemModel::viewingFolder() + "/protocol.pdf";
        // The failing reply has a body of its own, "gone", so the test also shows that the text of
        // an error reply is not saved as the document.
        fixture.serveFile(QStringLiteral("/files/protocol.pdf"), "gone", status);
        // The stored row names a local path where no file was written, along with the server
        // address it once came from. That is the state in which the component has to fetch the
        // file again.
        fixture.attach(41, ComponentType(ComponentType::Document), target,
                       fixture.url(QStringLiteral("/files/protocol.pdf")));
        MessageCatcher quiet;

        // The screen after a restart builds the component again, which fetches what is missing.
        const std::unique_ptr<BaseComponentViewModel> again = fixture.create(fixture.item(41));
        // Nothing but building the component has been called, so this error comes from the fetch
        // that building starts.
        TRY_COMPARE(fixture.errors().size(), 1);
        QVERIFY(!QFileInfo::exists(target));

        // Sending refuses the document instead of uploading an empty one.
        int finished = 0;
        QStringList errors;
        // Exactly one of the two callbacks is expected, so the wait is on their sum. It ends
        // whichever way the upload goes, and the next check then tells success from refusal.
        fixture.progressInteractor.uploadAttachments(
            5, QString(), {}, [&finished] { ++finished; }, [&errors](const QString &message) { errors << message; });
        TRY_COMPARE(finished + errors.size(), 1);
        QCOMPARE(finished, 0);
        QCOMPARE(fixture.requestsTo(documentUploadPath), 0);
    }

    void aGeneratedDocumentIsNotAskedForAgainstTheSettingsOrAfterAFailure()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents(printForms(true)));
        QObject *document = fixture.document();
        // The test's connection does not count as Wi-Fi for this setting, so the request is turned
        // down before anything is sent. That is why the events can be compared at once, without
        // waiting, and why neither busy nor idle is among them.
        REQUIRE_WRITTEN(fixture.settings()->setOnlyWifiDownload(true));
        call(document, "getPaperTemplate", {3, QStringLiteral("ap-1"), 1});
        QCOMPARE(fixture.parts.events,
                 QStringList{"error: Проверьте интернет соединение или разрешите загрузку по мобильной сети в настройках"});
        QCOMPARE(fixture.requestsTo(printFormPath), 0);

        // The list is compared as a whole further down, so the message of the first part has to
        // go.
        fixture.parts.events.clear();
        REQUIRE_WRITTEN(fixture.settings()->setOnlyWifiDownload(false));
        fixture.server().setReply(QStringLiteral("GET"), printFormPath, 500, R"({"message":"Форма не найдена"})");
        call(document, "getPaperTemplate", {3, QStringLiteral("ap-1"), 1});
        // The order matters: idle comes before the error, so the message appears once the waiting
        // has ended.
        TRY_COMPARE(fixture.parts.events, (QStringList{"busy", "idle", "error: Форма не найдена"}));
        QCOMPARE(document->property("attachmentsCount").toInt(), 0);
    }

    void theStoredRequestDecidesTheStateWhenBuilt_data()
    {
        QTest::addColumn<QString>("storedStatus");
        QTest::addColumn<bool>("signatureRequired");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("valid");

        QTest::newRow("refused, with a file") << "uncompleted" << true << true << "uncompleted" << 1 << false;
        // The same refused request leaves the component valid when no signature is required. The
        // requirement changes validity alone, not the status shown.
        QTest::newRow("refused, no signature required") << "uncompleted" << false << true << "uncompleted" << 1
                                                        << true;
        QTest::newRow("completed, with a file") << "completed" << true << true << "completed" << 3 << true;
        // A completed request counts for nothing without a file: the status shown falls back to
        // unknown and the required signature still blocks.
        QTest::newRow("completed, but nothing attached") << "completed" << true << false << "unknown" << 3 << false;
        // A stored status that is not recognised is treated as unknown and does not pass for a
        // signature, so the component stays invalid.
        QTest::newRow("a status word outside the table") << "revoked" << true << true << "unknown" << 1 << false;
    }

    void theStoredRequestDecidesTheStateWhenBuilt()
    {
        QFETCH(QString, storedStatus);
        QFETCH(bool, signatureRequired);
        QFETCH(bool, withFile);
        QFETCH(QString, shown);
        QFETCH(int, state);
        QFETCH(bool, valid);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents(signatureRequired ? signRequired : QJsonObject()));
        if (withFile)
            fixture.attachDocument();
        fixture.storeSignRequest(91, storedStatus);

        BaseEDSDocumentComponentViewModel *document = fixture.document();
        QCOMPARE(call(document, "getSignRequestState").toString(), shown);
        QCOMPARE(document->isValid(), valid);
        // The value 3 in the table marks rows whose answered state is not compared. Both rows with
        // a completed request use it; the others expect 1.
        if (state != 3)
            QCOMPARE(int(document->componentState().answeredState), state);
        QVERIFY(!call(document, "isSignWaiting").toBool());
        QTest::qWait(50);
        // None of these stored statuses is an open request, so building the component must not ask
        // the server about request 91. The pause above gives a wrongly sent query time to arrive.
        QCOMPARE(fixture.requestsTo(signRequestsPath + "/91"), 0);
    }

    void anOpenRequestIsAskedForWhenBuilt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("errors");

        // A completed reply moves the answered state from 1, checked before the reply, to 2. The
        // other two rows stay at 1.
        QTest::newRow("completed") << 200 << QByteArray(R"({"id":91,"status":"completed"})") << "completed" << 2
                                   << QStringList();
        QTest::newRow("still in process") << 200 << QByteArray(R"({"id":91,"status":"in_process"})") << "in_process"
                                          << 1 << QStringList();
        // When the query fails, the component shows uncompleted and no longer in_process. The
        // message joins a fixed text and the server's own words directly after the colon, without
        // a space.
        QTest::newRow("query failed") << 500 << QByteArray(R"({"message":"Сервис подписи недоступен"})")
                                      << "uncompleted" << 1
                                      << QStringList{"error: Ошибка отправки документов на подпись, повторите "
                                                     "попытку:Сервис подписи недоступен"};
    }

    void anOpenRequestIsAskedForWhenBuilt()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QFETCH(int, state);
        QFETCH(QStringList, errors);
        DocumentsFixture fixture;
        fixture.openTask(QStringLiteral("my"), DocumentsFixture::documents());
        fixture.attachDocument();
        fixture.storeSignRequest(91, QStringLiteral("in_process"));
        fixture.server().setReply(QStringLiteral("GET"), signRequestsPath + "/91", status, reply);
        // Building the component is what sends the query, so the stored request, the file and the
        // server's reply all have to be in place before the chain is shown.
        fixture.showChain(0);

        auto *document = qobject_cast<BaseEDSDocumentComponentViewModel *>(fixture.shown(41));
        QCOMPARE(int(document->componentState().answeredState), 1);
        QVERIFY(call(document, "isSignWaiting").toBool());
        // A valid answer whose signature is not completed blocks the question.
        QVERIFY(!document->isValid());
        QVERIFY(document->isSavedValid());
        QCOMPARE(fixture.contextInteractor.blockingComponentIndex(), fixture.shownIds().indexOf(41));

        // The checks above describe the component before the reply. From here the event loop runs
        // and lets the reply in, after which the same properties are read again.
        QSignalSpy changed(document, &BaseEDSDocumentComponentViewModel::signRequestStateChanged);
        QVERIFY(changed.wait(EventWait::limitMs));
        QCOMPARE(fixture.requestsTo(signRequestsPath + "/91"), 1);
        QCOMPARE(call(document, "getSignRequestState").toString(), shown);
        QCOMPARE(int(document->componentState().answeredState), state);
        // Only completed lifts the block; a request still in process and a failed query both leave
        // the component invalid.
        QCOMPARE(document->isValid(), shown == QLatin1String("completed"));
        QCOMPARE(fixture.errors(), errors);
    }

    void signingUploadsTheFilesThenSendsTheRequest()
    {
        DocumentsFixture fixture;
        BaseEDSDocumentComponentViewModel *document = fixture.documentToSign();

        QSignalSpy changed(document, &BaseEDSDocumentComponentViewModel::signRequestStateChanged);
        call(document, "linkWithEDSViewModel", {QVariant::fromValue(&fixture.eds)});
        // The names and sign types can be read only once the component is linked, as linking fills
        // the dialog. The first signer is already selected, so the press below needs no choice.
        QCOMPARE(call(&fixture.eds, "getSignerName", {0}).toString(), QStringLiteral("Иванов Иван Иванович"));
        QVERIFY(call(&fixture.eds, "getSignerIsSelected", {0}).toBool());
        QCOMPARE(call(&fixture.eds, "getSignType", {0}).toString(), QStringLiteral("УКЭП Казначейства"));
        call(&fixture.eds, "onSignButtonPressed");
        QVERIFY(changed.wait(EventWait::limitMs));

        QStringList order;
        for (const TestHttpServer::Request &request : fixture.server().requests())
            order << request.method + " " + request.path;
        // The whole list of requests is compared, so this proves the order and also that nothing
        // else was sent. The request names files by their server ids, which is why the uploads
        // have to be finished before it goes.
        QCOMPARE(order, (QStringList{"POST " + documentUploadPath, "POST " + signRequestsPath}));
        const QJsonObject body = fixture.firstBody(QStringLiteral("POST"), signRequestsPath);
        QCOMPARE(body.value("document_file_ids").toArray(), QJsonArray{901});
        QCOMPARE(body.value("description").toString(), QStringLiteral("component 41"));
        QCOMPARE(body.value("signers").toArray().size(), 1);
        // The dialog shows the label of the sign type, while the request carries its code.
        QCOMPARE(body.value("signers").toArray().at(0).toObject().value("sign_type").toString(),
                 QStringLiteral("sigContractOfficial"));
        QVERIFY(call(document, "isSignWaiting").toBool());
        QCOMPARE(int(document->componentState().answeredState), 1);
        QCOMPARE(fixture.signing.getComponentSignRequest(AttachmentFixture::key(41)).id, 92);
    }

    void aSigningWhoseDocumentsWentWhileTheFilesUploadAsksForNone_data()
    {
        QTest::addColumn<int>("componentId");
        QTest::addColumn<bool>("pageLeft");

        // Each way of losing the documents is run with the page kept and with the page left,
        // because the attempt must notice the loss even when its component no longer exists.
        QTest::newRow("rendered documents cleared, the page kept") << 42 << false;
        QTest::newRow("rendered documents cleared, the page left") << 42 << true;
        QTest::newRow("picked file cleared, the page kept") << 41 << false;
        QTest::newRow("picked file cleared, the page left") << 41 << true;
    }

    void aSigningWhoseDocumentsWentWhileTheFilesUploadAsksForNone()
    {
        QFETCH(int, componentId);
        QFETCH(bool, pageLeft);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        // A file not on the server yet: the signing's upload is on its way while the component empties.
        fixture.attachDocument();
        // Shown again so that the components are built with the file attached just above.
        fixture.showChain(0);
        if (componentId == 42)
            fixture.renderBoth(fixture.shown(42));
        auto *component = qobject_cast<BaseEDSDocumentComponentViewModel *>(fixture.shown(componentId));
        QVERIFY(component);
        fixture.server().setReply(QStringLiteral("POST"), documentUploadPath,
                                  delayedReply(200, R"({"id":901,"url":"https:\/\/files.example/901.pdf","size":12})", 300));
        // This reply would accept a sign request. If none arrives, it is because the signing
        // stopped by itself and not because the server refused it.
        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, 201, R"({"id":93,"status":"in_process"})");
        fixture.parts.events.clear();

        fixture.pressSign(component);
        // Clearing has to fall between the start of the upload and its delayed reply. In the rows
        // for component 42 the upload is that of component 41's file, since rendered documents
        // already have server ids.
        TRY_COMPARE(fixture.requestsTo(documentUploadPath), 1);
        QVERIFY(component->clearComponentItem());
        if (pageLeft)
            fixture.components.clearComponentViewModels();

        TRY_COMPARE(fixture.errors(),
                    QStringList{"error: Ошибка отправки документов на подпись, повторите попытку:"
                                "Нет документов для подписания: прикрепите документы и повторите попытку"});
        // The ids are read after the upload, when none are left. Sending the request anyway would
        // ask the signers to sign an empty list.
        QCOMPARE(fixture.requestsTo(signRequestsPath), 0);
        QVERIFY(fixture.storage()->getSignRequests(AttachmentFixture::key(componentId)).isEmpty());
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
        // Documents picked again are signed by a request of their own.
        QVERIFY(!fixture.signing.isSigning(AttachmentFixture::key(componentId)));
    }

    void aRequestTheDeviceCouldNotRecordWaitsForItsState()
    {
        DocumentsFixture fixture;
        BaseEDSDocumentComponentViewModel *document = fixture.documentToSign();
        // Inserts into this table fail until lift() is called. The server still accepts the
        // request, so the device and the signers disagree for a while.
        RefusedInserts refused(QStringLiteral("signrequests"));
        QVERIFY(refused.isActive());
        QVERIFY(signedOnce(fixture, document));

        // The signers have the request: the page waits for its state instead of asking for a retry.
        QCOMPARE(fixture.errors(), QStringList{"error: Запрос отправлен подписантам, но не записан на устройстве"});
        QVERIFY(call(document, "isSignWaiting").toBool());
        QCOMPARE(int(document->componentState().answeredState), 1);
        QVERIFY(fixture.storage()->getSignRequests(AttachmentFixture::key(41)).isEmpty());
        // A second press sends no second request to the signers.
        call(document, "linkWithEDSViewModel", {QVariant::fromValue(&fixture.eds)});
        // The first request is still open, held in memory because its row could not be written.
        // That must be enough to turn the second press away, or the signers would get two
        // requests.
        call(&fixture.eds, "onSignButtonPressed");
        QCOMPARE(fixture.requestsTo(signRequestsPath), 1);

        // Its state read from the server, the request is recorded.
        refused.lift();
        // The query goes to request 92, an id that exists nowhere in storage at this point: it
        // comes from the request held in memory.
        fixture.server().setReply(QStringLiteral("GET"), signRequestsPath + "/92", 200,
                                  R"({"id":92,"status":"completed"})");
        call(document, "onStatusButtonClicked");
        TRY_COMPARE(call(document, "getSignRequestState").toString(), QStringLiteral("completed"));
        // The insert failed when the request was sent, so this single row was written from the
        // state reply.
        QCOMPARE(fixture.storage()->getSignRequests(AttachmentFixture::key(41)).size(), 1);
        QVERIFY(!fixture.signing.isSigning(AttachmentFixture::key(41)));
    }

    void aRequestHeldUnrecordedEndsWithTheSignIn()
    {
        DocumentsFixture fixture;
        BaseEDSDocumentComponentViewModel *document = fixture.documentToSign();
        RefusedInserts refused(QStringLiteral("signrequests"));
        QVERIFY(refused.isActive());
        QVERIFY(signedOnce(fixture, document));
        // The row was refused, so the id 92 found here comes from memory.
        QCOMPARE(fixture.signing.getComponentSignRequest(AttachmentFixture::key(41)).id, 92);

        // The inspector signs out: the request held for them is nobody's now.
        REQUIRE_WRITTEN(fixture.settings()->clearCredentials());
        // Inserts work again before the checks that follow. Otherwise an empty table could be the
        // work of the refusal and would prove nothing about the sign-out.
        refused.lift();
        // An id of -1 means that the component has no request.
        QCOMPARE(fixture.signing.getComponentSignRequest(AttachmentFixture::key(41)).id, -1);
        // The state of that request read under the next sign-in records nothing in the next one's storage.
        fixture.server().setReply(QStringLiteral("GET"), signRequestsPath + "/92", 200,
                                  R"({"id":92,"status":"completed"})");
        bool done = false;
        // The interactor is asked directly with an item made by hand, as a late caller might still
        // hold one. Both callbacks set the same flag, because success or failure does not matter
        // here: the test is about storage staying empty.
        fixture.signing.getSignRequestState(SignRequestItem(AttachmentFixture::key(41), 92, QStringLiteral("new")),
                                            [&done] { done = true; }, [&done](const QString &) { done = true; });
        TRY_VERIFY(done);
        QVERIFY(fixture.storage()->getSignRequests(AttachmentFixture::key(41)).isEmpty());
    }

    void aFailedSigningStepSaysWhichAndStopsThere_data()
    {
        // The second column serves twice: it is the number of sign requests the server must get
        // and the number of state changes the component must announce. A refused upload gives 0
        // for both, a refused request 1 for both.
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<int>("signRequests");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");

        QTest::newRow("upload refused") << 500 << 0
                                        << "error: Ошибка загрузки документов на сервер, повторите попытку:Нет места"
                                        << "unknown";
        QTest::newRow("request refused")
            << 200 << 1 << "error: Ошибка отправки документов на подпись, повторите попытку:Нет места" << "uncompleted";
    }

    void aFailedSigningStepSaysWhichAndStopsThere()
    {
        QFETCH(int, uploadStatus);
        QFETCH(int, signRequests);
        QFETCH(QString, error);
        QFETCH(QString, shown);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        fixture.attachDocument();
        fixture.server().setReply(QStringLiteral("POST"), documentUploadPath, uploadStatus,
                                  uploadStatus == 200 ? QByteArray(R"({"id":901,"url":"https:\/\/f/901.pdf"})")
                                                      : QByteArray(R"({"message":"Нет места"})"));
        // The sign request is refused in both rows, but the first row never gets this far because
        // its upload has already failed.
        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, 422, R"({"message":"Нет места"})");
        BaseEDSDocumentComponentViewModel *document = fixture.document();
        QSignalSpy changed(document, &BaseEDSDocumentComponentViewModel::signRequestStateChanged);

        fixture.pressSign(document);
        TRY_COMPARE(fixture.errors(), QStringList{error});
        QTest::qWait(50);
        QCOMPARE(fixture.requests(QStringLiteral("POST"), signRequestsPath).size(), signRequests);
        QCOMPARE(changed.count(), signRequests);
        // After a failed upload the component was never sent for signing and stays unknown; after
        // a refused request it shows uncompleted, so the two failures can be told apart.
        QCOMPARE(call(document, "getSignRequestState").toString(), shown);
        QCOMPARE(fixture.signing.getComponentSignRequest(AttachmentFixture::key(41)).id, -1);
    }

    void repliesAfterTheComponentWentChangeOnlyStorage()
    {
        DocumentsFixture fixture;
        fixture.openTask(QStringLiteral("my"), DocumentsFixture::documents());
        fixture.attachDocument();
        fixture.storeSignRequest(91, QStringLiteral("in_process"));
        // The delay keeps the query unanswered while the component is destroyed below.
        fixture.server().setReply(QStringLiteral("GET"), signRequestsPath + "/91",
                                  delayedReply(200, R"({"id":91,"status":"completed"})", 200));
        fixture.server().setReply(QStringLiteral("POST"), documentUploadPath,
                                  delayedReply(200, R"({"id":902,"url":"https:\/\/f/902.pdf"})", 200));
        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, 201, R"({"id":92,"status":"in_process"})");

        // Built with its open request: the query is on its way when the list lets the component go.
        fixture.showChain(0);
        // A QPointer turns null when its object is deleted, so the check after clearing proves
        // that the component is really gone and not merely hidden.
        QPointer<QObject> first(fixture.shown(41));
        fixture.components.clearComponentViewModels();
        QVERIFY(!first);
        // The reply came after the component was destroyed, yet the stored request becomes
        // completed. The next showing therefore starts from the right state.
        TRY_COMPARE(fixture.signing.getComponentSignRequest(AttachmentFixture::key(41)).status,
                    int(SignRequestItem::Completed));

        // Sign pressed, then the question is left while the files upload: the request still goes and is recorded.
        fixture.showChain(0);
        // A second file, not on the server yet, goes up with the signing.
        fixture.attachDocument(QStringLiteral("second"));
        fixture.showChain(0);
        QPointer<QObject> second(fixture.shown(41));
        const int before = fixture.parts.events.size();
        fixture.pressSign(second);
        // The upload has to be under way before the components are cleared; its reply is delayed,
        // so the sign request still lies ahead at that moment.
        TRY_COMPARE(fixture.requestsTo(documentUploadPath), 1);
        fixture.components.clearComponentViewModels();
        QVERIFY(!second);
        TRY_COMPARE(fixture.requestsTo(signRequestsPath), 1);
        TRY_COMPARE(fixture.signing.getComponentSignRequest(AttachmentFixture::key(41)).id, 92);
        const QJsonObject body = fixture.firstBody(QStringLiteral("POST"), signRequestsPath);
        // The upload reply set above gives 902, so 901 belongs to the first file. The request
        // names both files, although only the new one had to go up.
        QCOMPARE(body.value("document_file_ids").toArray(), (QJsonArray{901, 902}));
        QVERIFY(fixture.errors().isEmpty());
        // Only events from the press onwards are looked at, and there is one pair. If idle
        // depended on the destroyed component, the page that follows would stay busy.
        QCOMPARE(fixture.parts.events.mid(before).filter(QRegularExpression("^(busy|idle)$")),
                 (QStringList{"busy", "idle"}));
    }

    void aSigningAttemptLeftBehindStillShowsItsFailure()
    {
        DocumentsFixture fixture;
        fixture.openTask(QStringLiteral("my"), DocumentsFixture::documents());
        fixture.attachDocument();
        fixture.server().setReply(QStringLiteral("POST"), documentUploadPath,
                                  delayedReply(500, R"({"message":"Нет места"})", 200));
        fixture.showChain(0);
        QPointer<QObject> document(fixture.shown(41));
        const int before = fixture.parts.events.size();
        fixture.pressSign(document);
        // The component goes before the delayed failure arrives, so the error checked below has to
        // come from something that outlives it.
        fixture.components.clearComponentViewModels();
        QVERIFY(!document);
        TRY_COMPARE(fixture.errors(),
                    QStringList{"error: Ошибка загрузки документов на сервер, повторите попытку:Нет места"});
        QCOMPARE(fixture.parts.events.mid(before).filter(QRegularExpression("^(busy|idle)$")),
                 (QStringList{"busy", "idle"}));
    }

    void signPressedAgainWhileTheRequestRunsSendsOneRequest_data()
    {
        QTest::addColumn<bool>("byThePage");
        QTest::newRow("pressed on the page") << true;
        // The use case's own guard, whatever a page checks before it.
        QTest::newRow("the use case asked twice") << false;
    }

    void signPressedAgainWhileTheRequestRunsSendsOneRequest()
    {
        QFETCH(bool, byThePage);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        fixture.attachDocument();
        fixture.server().setReply(QStringLiteral("POST"), documentUploadPath, 200,
                                  R"({"id":901,"url":"https:\/\/files.example/901.pdf","size":12})");
        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath,
                                  delayedReply(201, R"({"id":92,"status":"in_process"})", 0));
        // The first request's reply is held until the second press has been made.
        TestHttpServer::Reply held = delayedReply(201, R"({"id":92,"status":"in_process"})", 0);
        held.held = true;
        // This reply is used for the next request alone; later requests get the ordinary one set
        // above. That lets the third attempt below finish without being held.
        fixture.server().setNextReply(QStringLiteral("POST"), signRequestsPath, held);

        if (!byThePage) {
            // Counts every ending, as the success callback and both failure callbacks raise it. A
            // refused attempt that called any of them would push it past 1.
            int ended = 0;
            const auto attempt = [&] {
                const auto finish = [&ended](const QString &) { ++ended; };
                // The upload step reports success at once and the ids are fixed at 901, so the
                // attempt goes straight to the sign request and only the interactor's guard is
                // tested.
                return fixture.signing.signComponentDocuments(
                    AttachmentFixture::key(41), {}, QString(),
                    [](const std::function<void()> &onDone, const std::function<void(const QString &)> &) { onDone(); },
                    [] { return QList<int>{901}; }, [&ended] { ++ended; }, finish, finish);
            };
            QVERIFY(attempt());
            TRY_COMPARE(fixture.requestsTo(signRequestsPath), 1);
            // The return value says whether an attempt was started. While the first reply is held,
            // the second attempt gets false and none of its callbacks run.
            QVERIFY(!attempt());
            fixture.server().releaseHeld();
            TRY_COMPARE(ended, 1);
            QTest::qWait(300);
            QCOMPARE(ended, 1);
            QCOMPARE(fixture.requestsTo(signRequestsPath), 1);
            // Recorded; it stands for no file the answer holds, as the file never went up here.
            QCOMPARE(fixture.storage()->getSignRequests(AttachmentFixture::key(41)).value(0).id, 92);
            // Once the attempt ended, the next one goes.
            QVERIFY(attempt());
            TRY_COMPARE(fixture.requestsTo(signRequestsPath), 2);
            return;
        }

        BaseEDSDocumentComponentViewModel *document = fixture.document();
        QSignalSpy changed(document, &BaseEDSDocumentComponentViewModel::signRequestStateChanged);
        const int before = fixture.parts.events.size();
        fixture.pressSign(document);
        // Busy is shown within the press itself, before any reply, and idle has not come yet.
        QCOMPARE(fixture.parts.events.mid(before).filter(QRegularExpression("^(busy|idle)$")), QStringList{"busy"});
        TRY_COMPARE(fixture.requestsTo(signRequestsPath), 1);
        // Pressed while the first reply is held, so the first request is certainly still open.
        call(&fixture.eds, "onSignButtonPressed");
        fixture.server().releaseHeld();
        QVERIFY(changed.wait(EventWait::limitMs));
        QTest::qWait(300);
        QCOMPARE(fixture.requestsTo(signRequestsPath), 1);
        QCOMPARE(fixture.requestsTo(documentUploadPath), 1);
        // One pair for two presses: the ignored press must not add a busy of its own.
        QCOMPARE(fixture.parts.events.mid(before).filter(QRegularExpression("^(busy|idle)$")),
                 (QStringList{"busy", "idle"}));
        QCOMPARE(fixture.signing.getComponentSignRequest(AttachmentFixture::key(41)).id, 92);
    }

    void renderedTemplatesBecomeTheAnswerAndItsAttachments()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        PaperTemplatesComponentViewModel *papers = fixture.paperTemplates();
        QSignalSpy viewing(papers, &PaperTemplatesComponentViewModel::viewingPaperTemplates);
        fixture.renderBoth(papers);

        QCOMPARE(call(papers, "paperTemplateString", {1}).toString(), QStringLiteral("Протокол"));
        QVERIFY(call(papers, "paperTemplateIsChecked", {1}).toBool());
        QCOMPARE(fixture.requestsTo(renderPath(7)), 1);
        QCOMPARE(fixture.requestsTo(renderPath(8)), 1);
        const QJsonObject sent = fixture.firstBody(QStringLiteral("POST"), renderPath(7));
        QCOMPARE(sent.value("execution_id").toVariant().toInt(), 5);
        // One signal for each of the two rendered documents.
        QCOMPARE(viewing.count(), 2);
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));

        QCOMPARE(fixture.storedTemplates(),
                 (QList<PaperTemplateItem>{{70, "https://files.example/70.pdf", 1200, false},
                                           {80, "https://files.example/80.pdf", 3400, false}}));
        const QJsonArray stored = QJsonDocument::fromJson(fixture.stored(42).stringAnswer.toUtf8()).array();
        // The stored text keeps the id, the address and the size. The fourth field of the template
        // item is not written into it.
        QCOMPARE(stored.at(1).toObject(),
                 (QJsonObject{{"id", 80}, {"url", "https://files.example/80.pdf"}, {"size", 3400}}));
        QVERIFY(call(papers, "attachmentIsLoaded", {1}).toBool());
        // Index 2 lies past the two documents and must read as not loaded.
        QVERIFY(!call(papers, "attachmentIsLoaded", {2}).toBool());

        // Built again from the stored answer: the same two documents.
        PaperTemplatesComponentViewModel *rebuilt = fixture.paperTemplates();
        QCOMPARE(rebuilt->property("attachmentsCount").toInt(), 2);
        QCOMPARE(rebuilt->renderedTemplates(), fixture.storedTemplates());

        // Signing reloads the attachments: still two, named by the rendered documents' ids.
        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, 201, R"({"id":93,"status":"in_process"})");
        QSignalSpy changed(rebuilt, &BaseEDSDocumentComponentViewModel::signRequestStateChanged);
        fixture.pressSign(rebuilt);
        QVERIFY(changed.wait(EventWait::limitMs));
        QCOMPARE(rebuilt->property("attachmentsCount").toInt(), 2);
        const QJsonObject body = fixture.firstBody(QStringLiteral("POST"), signRequestsPath);
        // The ids 70 and 80 are those the renderings came with. Rendered documents are on the
        // server already, so signing them needs no upload to get an id.
        QCOMPARE(body.value("document_file_ids").toArray(), (QJsonArray{70, 80}));
        QCOMPARE(body.value("question_component_id").toInt(), 42);
    }

    void paperTemplatesNeedAnOpenExecution_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("loading the offered templates") << QByteArray("getPaperTemplates");
        QTest::newRow("rendering") << QByteArray("renderPaperTemplate");
    }

    void paperTemplatesNeedAnOpenExecution()
    {
        QFETCH(QByteArray, method);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        PaperTemplatesComponentViewModel *papers = fixture.paperTemplates();
        // Templates are loaded and chosen first, so the missing execution is the one thing left
        // that can stop the calls below.
        fixture.renderBoth(papers);
        const int before = fixture.server().requestCount();
        fixture.parts.events.clear();

        fixture.context.setExecutionId(boost::none);
        // The two methods differ in arguments: rendering takes the format, loading takes none. A
        // call with the wrong number would not find its method.
        call(papers, method.constData(), method == "renderPaperTemplate" ? QVariantList{"pdf"} : QVariantList());
        QCOMPARE(fixture.parts.events, QStringList{"error: Отсутствует активное задание"});
        QTest::qWait(50);
        QCOMPARE(fixture.server().requestCount(), before);
    }

    void onlyLoadingTheOfferedTemplatesKeepsToWifi()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        PaperTemplatesComponentViewModel *papers = fixture.paperTemplates();
        fixture.renderBoth(papers);
        fixture.parts.events.clear();

        REQUIRE_WRITTEN(fixture.settings()->setOnlyWifiDownload(true));
        call(papers, "getPaperTemplates");
        QCOMPARE(fixture.parts.events,
                 QStringList{"error: Проверьте интернет соединение или разрешите загрузку по мобильной сети в настройках"});
        // This one request was made by renderBoth above, before the setting was switched on; the
        // refused call added none.
        QCOMPARE(fixture.requestsTo(templatesPath), 1);
        call(papers, "renderPaperTemplate", {QStringLiteral("pdf")});
        // Rendering adds to the answer and does not replace it: the two documents from before and
        // the two new ones make 4.
        TRY_COMPARE(papers->attachmentsCount(), 4);
        QCOMPARE(fixture.requestsTo(renderPath(7)), 2);

        fixture.parts.events.clear();
        REQUIRE_WRITTEN(fixture.settings()->setOnlyWifiDownload(false));
        fixture.server().setReply(QStringLiteral("GET"), templatesPath, 500, R"({"message":"Шаблоны недоступны"})");
        call(papers, "getPaperTemplates");
        TRY_COMPARE(fixture.parts.events, (QStringList{"busy", "idle", "error: Шаблоны недоступны"}));
        // A failed reload keeps the two templates offered before it.
        QCOMPARE(papers->paperTemplatesCount(), 2);
    }

    void aFailedRenderingNamesTheExecutionAndTheOthersGoOn()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        PaperTemplatesComponentViewModel *papers = fixture.paperTemplates();
        fixture.server().setReply(QStringLiteral("GET"), templatesPath, 200,
                                  R"([{"id":7,"name":"Акт"},{"id":8,"name":"Протокол"},{"id":9,"name":"Опись"}])");
        fixture.server().setReply(QStringLiteral("POST"), renderPath(7), 500, R"({"message":"Шаблон повреждён"})");
        fixture.server().setReply(QStringLiteral("POST"), renderPath(8), 200,
                                  R"({"id":80,"url":"https:\/\/files.example/80.pdf","size":3400})");
        call(papers, "getPaperTemplates");
        TRY_COMPARE(papers->paperTemplatesCount(), 3);
        // Templates 7 and 8 are chosen by their index in the list; 9 is left unchecked and must
        // not be rendered.
        call(papers, "onCheckedChooser", {0});
        call(papers, "onCheckedChooser", {1});

        call(papers, "renderPaperTemplate", {QStringLiteral("docx")});
        TRY_COMPARE(fixture.errors(), QStringList{"error: Не удалось загрузить печатные формы задачи №5:Шаблон повреждён"});
        // Template 7 fails, yet 8 is still rendered and attached. The error names execution 5 and
        // carries the server's message.
        TRY_COMPARE(papers->attachmentsCount(), 1);
        QCOMPARE(fixture.requestsTo(renderPath(9)), 0);
        QCOMPARE(fixture.parts.events.count("busy"), fixture.parts.events.count("idle"));
    }

    void aDocumentRenderedAgainOpensItsOwnCopy()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        // Two renderings of one template: the platform gives each its own address under the same file name.
        fixture.serveFile(QStringLiteral("/render/1/act.pdf"), "%PDF-1.4 first rendering");
        fixture.serveFile(QStringLiteral("/render/2/act.pdf"), "%PDF-1.4 second rendering");
        fixture.server().setReply(QStringLiteral("GET"), templatesPath, 200, R"([{"id":7,"name":"Акт"}])");
        // Two replies are lined up for the same path, one per rendering. Their ids are 69 + 1 = 70
        // and 69 + 2 = 71, and their addresses differ only in the folder number.
        for (int rendering : {1, 2}) {
            TestHttpServer::Reply rendered;
            rendered.body = QStringLiteral(R"({"id":%1,"name":"Акт","url":"%2","size":24})")
                                .arg(69 + rendering)
                                .arg(fixture.url(QStringLiteral("/render/%1/act.pdf").arg(rendering)))
                                .toUtf8();
            fixture.server().setNextReply(QStringLiteral("POST"), renderPath(7), rendered);
        }
        QObject *papers = fixture.shown(42);
        call(papers, "getPaperTemplates");
        TRY_COMPARE(papers->property("paperTemplatesCount").toInt(), 1);
        call(papers, "onCheckedChooser", {0});
        call(papers, "renderPaperTemplate", {QStringLiteral("pdf")});
        // The first rendering must be attached before the second is asked for, so that index 0 is
        // the first rendering and index 1 the second.
        TRY_COMPARE(papers->property("attachmentsCount").toInt(), 1);
        call(papers, "renderPaperTemplate", {QStringLiteral("pdf")});
        TRY_COMPARE(papers->property("attachmentsCount").toInt(), 2);

        call(papers, "onClickedDocument", {0});
        TRY_COMPARE(fixture.parts.viewer.startedWith().size(), 1);
        const QString firstCopy = fixture.parts.viewer.startedWith().first();
        QCOMPARE(fileContent(firstCopy), QByteArray("%PDF-1.4 first rendering"));
        call(papers, "onClickedDocument", {1});
        TRY_COMPARE(fixture.parts.viewer.startedWith().size(), 2);
        const QString secondCopy = fixture.parts.viewer.startedWith().last();
        QCOMPARE(fixture.requestsTo(QStringLiteral("/render/2/act.pdf")), 1);
        QCOMPARE(fileContent(secondCopy), QByteArray("%PDF-1.4 second rendering"));
        // Read again after the second document was opened: a copy named by act.pdf alone would
        // have been overwritten by it.
        QCOMPARE(fileContent(firstCopy), QByteArray("%PDF-1.4 first rendering"));
        // Opened again, each shows its own copy without fetching it again.
        call(papers, "onClickedDocument", {0});
        TRY_COMPARE(fixture.parts.viewer.startedWith().size(), 3);
        QCOMPARE(fixture.parts.viewer.startedWith().last(), firstCopy);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/render/1/act.pdf")), 1);
        QVERIFY(fixture.errors().isEmpty());
    }

    void deletingKeepsToTheComponentsOwnDocuments()
    {
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        const int otherRow = fixture.attachDocument();
        PaperTemplatesComponentViewModel *papers = fixture.paperTemplates();
        fixture.renderBoth(papers);
        // The document's copy left in the viewing folder goes with it.
        AttachmentItem first;
        // The path of the viewing copy is worked out from the item, so this one gets the id,
        // address and size of the first rendered document.
        first.id = 70;
        first.fileUrl = QStringLiteral("https://files.example/70.pdf");
        first.setSize(1200);
        const QString viewed = writeFile(PaperTemplatesComponentViewModel::viewingCopyPath(first), "viewed");
        // Another document's copy of the same file name is not this one's.
        const QString other = writeFile(SystemModel::viewingFolder() + "/70.pdf", "another document");

        // Valid indexes are 0 and 1. ignoreMessage has to come before the call and makes the test
        // fail if the message is never logged, so the refusal itself is checked too.
        QTest::ignoreMessage(QtCriticalMsg, "Wrong index came: 2");
        call(papers, "deleteAttachment", {2});
        QCOMPARE(papers->attachmentsCount(), 2);

        call(papers, "deleteAttachment", {0});
        QVERIFY(!QFileInfo::exists(viewed));
        // The other file is called 70.pdf like the end of the document's address. It stays, so the
        // copy to delete is not found by file name alone.
        QVERIFY(QFileInfo::exists(other));
        QCOMPARE(papers->attachmentsCount(), 1);
        // With the first document gone, document 80 moves to index 0.
        QCOMPARE(papers->renderedTemplates().value(0).id, 80);
        QCOMPARE(fixture.storedTemplates().size(), 1);

        QSignalSpy counts(papers, &BaseAttachmentComponentViewModel::attachmentsCountChanged);
        QVERIFY(papers->clearComponentItem());
        QCOMPARE(papers->attachmentsCount(), 0);
        // Clearing announces the new count once.
        QCOMPARE(counts.count(), 1);
        QVERIFY(papers->renderedTemplates().isEmpty());
        QVERIFY(fixture.storedTemplates().isEmpty());
        QCOMPARE(call(papers, "getSignRequestState").toString(), QStringLiteral("unknown"));
        // The document component's file is still its own.
        QCOMPARE(fixture.storedIds(41), QList<int>{otherRow});
        // The one row left is component 41's file. Rendered documents live in component 42's
        // answer and not among the file attachments, so clearing them leaves this table as it was.
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), 1);
    }
};

TELVARION_TEST(SignedDocumentComponentsTest)
#include "SignedDocumentComponentsTest.moc"
