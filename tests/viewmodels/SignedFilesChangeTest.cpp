#include "DocumentsFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "viewmodels/components/DocumentComponentViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

/**
 * A completed signature stands for the files it named: what happens to the files of the required document
 * component 41 after request 91 signed file A, as the page, the list's required check, the progress and the
 * body sent see it.
 */
class SignedFilesChangeTest : public QObject
{
    Q_OBJECT

private:
    enum Change { NoneChanged, DeletedAndPicked, ClearedAndPicked, OneAdded, SignedAgain };

    static constexpr int fileA = 90101;
    static constexpr int fileB = 90202;

    /** The document component the list shows now. */
    static BaseEDSDocumentComponentViewModel *shownDocument(DocumentsFixture &fixture)
    {
        return qobject_cast<BaseEDSDocumentComponentViewModel *>(fixture.shown(41));
    }

    /** Picks a file on the device into the shown document component, as the page's file picker does. */
    static void pick(DocumentsFixture &fixture, const QTemporaryDir &device, const QString &name)
    {
        const QString path = writeFile(device.filePath(name), "%PDF-1.4 " + name.toUtf8());
        call(shownDocument(fixture), "onDocumentSelected", {path});
    }

    /**
     * Signs what the shown component holds: its files go up as the given server ids, request requestId is
     * opened and reads completed, naming the documents of the sign request's body.
     */
    static void sign(DocumentsFixture &fixture, int requestId, const QList<int> &uploads)
    {
        for (int serverId : uploads) {
            TestHttpServer::Reply upload;
            upload.body = QStringLiteral(R"({"id":%1,"url":"https:\/\/files.example/%1.pdf","size":12})")
                              .arg(serverId)
                              .toUtf8();
            fixture.server().setNextReply(QStringLiteral("POST"), documentUploadPath, upload);
        }
        fixture.server().setReply(QStringLiteral("POST"), signRequestsPath, 201,
                                  QStringLiteral(R"({"id":%1,"status":"in_process"})").arg(requestId).toUtf8());
        const int before = fixture.requests(QStringLiteral("POST"), signRequestsPath).size();
        BaseEDSDocumentComponentViewModel *document = shownDocument(fixture);
        QSignalSpy sent(document, &BaseEDSDocumentComponentViewModel::signRequestStateChanged);
        fixture.pressSign(document);
        QVERIFY(sent.wait(EventWait::limitMs));
        const QList<TestHttpServer::Request> posted = fixture.requests(QStringLiteral("POST"), signRequestsPath);
        QCOMPARE(posted.size(), before + 1);
        const QJsonArray named =
            QJsonDocument::fromJson(posted.last().body).object().value(QStringLiteral("document_file_ids")).toArray();
        fixture.server().setReply(
            QStringLiteral("GET"), signRequestsPath + "/" + QString::number(requestId), 200,
            QStringLiteral(R"({"id":%1,"status":"completed","document_file_ids":%2})")
                .arg(requestId)
                .arg(QString::fromUtf8(QJsonDocument(named).toJson(QJsonDocument::Compact)))
                .toUtf8());
        call(document, "onStatusButtonClicked");
        TRY_COMPARE(call(shownDocument(fixture), "getSignRequestState").toString(), QStringLiteral("completed"));
    }

    /** The answer of component 41 in the last answers body the server received. */
    static QByteArray sentDocumentAnswer(DocumentsFixture &fixture)
    {
        const QByteArray body = fixture.server().requests(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers"))
                                    .value(0)
                                    .body;
        for (const QJsonValue &chain : QJsonDocument::fromJson(body).object().value("question_chains").toArray()) {
            for (const QJsonValue &question : chain.toObject().value("questions").toArray()) {
                for (const QJsonValue &component : question.toObject().value("question_components").toArray()) {
                    if (component.toObject().value("id").toInt() == 41)
                        return QJsonDocument(QJsonArray{component.toObject().value("answer")}).toJson(QJsonDocument::Compact);
                }
            }
        }
        return QByteArray();
    }

    /** The screen's Send: the files go up, then the answers; true once the server took them. */
    static bool send(DocumentsFixture &fixture)
    {
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers"), 200,
                                  R"({"success":true})");
        fixture.server().setReply(QStringLiteral("POST"), documentUploadPath, 200,
                                  QStringLiteral(R"({"id":%1,"url":"https:\/\/files.example/%1.pdf","size":12})")
                                      .arg(fileB)
                                      .toUtf8());
        if (fixture.uploadRequests() < 0)
            return false;
        bool sent = false;
        bool failed = false;
        fixture.progressInteractor.sendAnswers(
            5, [&sent](bool) { sent = true; }, [&failed](const QString &) { failed = true; });
        return QTest::qWaitFor([&] { return sent || failed; }, EventWait::limitMs) && sent;
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aSignatureStandsForTheFilesItNamed_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("blocks");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QList<int>>("sentFiles");

        const int done = int(AnsweredState::Done);
        const int inProgress = int(AnsweredState::InProgress);
        QTest::newRow("none changed") << int(NoneChanged) << "completed" << false << done << QList<int>{fileA};
        QTest::newRow("deleted and another picked")
            << int(DeletedAndPicked) << "unknown" << true << inProgress << QList<int>{fileB};
        QTest::newRow("cleared and another picked")
            << int(ClearedAndPicked) << "unknown" << true << inProgress << QList<int>{fileB};
        QTest::newRow("one added") << int(OneAdded) << "unknown" << true << inProgress << QList<int>{fileA, fileB};
        QTest::newRow("signed again after the change")
            << int(SignedAgain) << "completed" << false << done << QList<int>{fileB};
    }

    void aSignatureStandsForTheFilesItNamed()
    {
        QFETCH(int, change);
        QFETCH(QString, shown);
        QFETCH(bool, blocks);
        QFETCH(int, progress);
        QFETCH(QList<int>, sentFiles);
        QTemporaryDir device;
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        pick(fixture, device, QStringLiteral("a.pdf"));
        sign(fixture, 91, {fileA});
        QCOMPARE(fixture.contextInteractor.blockingComponentIndex(), -1);

        switch (change) {
        case DeletedAndPicked:
        case SignedAgain:
            call(shownDocument(fixture), "deleteAttachment", {0});
            pick(fixture, device, QStringLiteral("b.pdf"));
            break;
        case ClearedAndPicked:
            QVERIFY(shownDocument(fixture)->clearComponentItem());
            pick(fixture, device, QStringLiteral("b.pdf"));
            break;
        case OneAdded:
            pick(fixture, device, QStringLiteral("b.pdf"));
            break;
        default:
            break;
        }
        if (change == SignedAgain) {
            // The page at once: the signature of A does not cover B.
            QCOMPARE(call(shownDocument(fixture), "getSignRequestState").toString(), QStringLiteral("unknown"));
            sign(fixture, 92, {fileB});
        }
        // The page as the change left it, before anything went up.
        QCOMPARE(call(shownDocument(fixture), "getSignRequestState").toString(), shown);
        QCOMPARE(call(shownDocument(fixture), "isAlreadySigned").toBool(), shown == QLatin1String("completed"));

        // The Send takes B up: its server id is named by no completed request all the same.
        QVERIFY(send(fixture));
        const QByteArray answer = sentDocumentAnswer(fixture);
        for (int file : {fileA, fileB})
            QCOMPARE(answer.contains(QByteArray::number(file)), sentFiles.contains(file));

        // Built again from storage, as a reopening does.
        fixture.components.clearComponentViewModels();
        fixture.showChain(0);
        BaseEDSDocumentComponentViewModel *document = shownDocument(fixture);
        QVERIFY(document);
        QCOMPARE(call(document, "getSignRequestState").toString(), shown);
        QCOMPARE(document->isValid(), !blocks);
        QCOMPARE(fixture.contextInteractor.blockingComponentIndex(), blocks ? fixture.shownIds().indexOf(41) : -1);
        QCOMPARE(int(fixture.stateManager.componentAnswerState(fixture.stored(41)).answeredState), progress);
        // Every request went out for documents, and named only what the component held then.
        for (const TestHttpServer::Request &request : fixture.requests(QStringLiteral("POST"), signRequestsPath))
            QVERIFY(!QJsonDocument::fromJson(request.body).object().value("document_file_ids").toArray().isEmpty());
    }

    void aRequestAnOlderReleaseStoredVouchesForNothingUntilItsStateNamesTheFiles_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");

        QTest::newRow("the reply names the file") << QByteArray(R"({"id":91,"status":"completed","document_file_ids":[90101]})")
                                                  << "completed";
        QTest::newRow("the reply names another file")
            << QByteArray(R"({"id":91,"status":"completed","document_file_ids":[777]})") << "unknown";
        QTest::newRow("the reply names none") << QByteArray(R"({"id":91,"status":"completed"})") << "unknown";
    }

    void aRequestAnOlderReleaseStoredVouchesForNothingUntilItsStateNamesTheFiles()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        DocumentsFixture fixture;
        fixture.show(DocumentsFixture::documents());
        fixture.attach(41, ComponentType(ComponentType::Document),
                       writeFile(fixture.dataFolder.filePath("media/5/act.pdf"), "%PDF-1.4 act"),
                       QStringLiteral("https://files.example/90101.pdf"), true);
        QSqlQuery query;
        QVERIFY(query.exec(QStringLiteral("UPDATE fileattachmentdata SET serverId = 90101")));
        // The row an older release wrote: a request without the documents it named.
        QVERIFY(fixture.storage()->addSignRequest(SignRequestDbItem(91, QStringLiteral("completed"), 5, 41, 1, 101, 0)));
        fixture.server().setReply(QStringLiteral("GET"), signRequestsPath + "/91", 200, reply);

        // Not signed while nothing names the file; built, the component asks the request's state.
        QCOMPARE(fixture.storage()->componentSignRequest(AttachmentFixture::key(41)).status, int(SignRequestItem::Other));
        fixture.components.clearComponentViewModels();
        fixture.showChain(0);
        TRY_COMPARE(fixture.requestsTo(signRequestsPath + "/91"), 1);
        TRY_COMPARE(call(shownDocument(fixture), "getSignRequestState").toString(), shown);
        QCOMPARE(fixture.storage()->componentSignRequest(AttachmentFixture::key(41)).status == SignRequestItem::Completed,
                 shown == QLatin1String("completed"));
    }
};

TELVARION_TEST(SignedFilesChangeTest)
#include "SignedFilesChangeTest.moc"
