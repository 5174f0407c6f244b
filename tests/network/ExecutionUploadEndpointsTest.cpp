/*
 * Checks the RestApi calls that upload files to an execution and that list, generate and render
 * paper templates. Each test scripts a reply on the server, makes the call inside settles(), which
 * supplies the done and error callbacks, and has storing() put the parsed answer into a local
 * variable. It then compares that answer or the error text with what is expected, and in most
 * tests also looks at the request the server received. The client is built anew for each test, so
 * no reply or request carries over.
 */
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/answers/ServerBackupsRequest.h"
#include "api/documents/ServerAttachmentData.h"
#include "api/documents/ServerGeneratePaperTemplateResponce.h"
#include "api/documents/ServerPaperTemplateData.h"
#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QTest>

using UploadCall = std::function<void(RestApi &, QHttpMultiPart *, const RestApi::Success<ServerAttachmentData> &,
                                      const ErrorCallback &)>;
// QtTest needs the type registered to keep it in a data column. The alias is required as well,
// because the commas of the std::function type would split the macro's argument.
Q_DECLARE_METATYPE(UploadCall)

namespace {

// Builds a new form on each call, with a single part named "file"; uploads() checks that one part
// arrives with this content.
QHttpMultiPart *fileBody(const QByteArray &content)
{
    return oneFileForm(QStringLiteral("file"), QStringLiteral("f.bin"), content);
}

} // namespace

class ExecutionUploadEndpointsTest : public QObject
{
    Q_OBJECT

private:
    // Owns the server and the api. The two raw pointers below only borrow from it and hold good
    // from init() to cleanup().
    std::unique_ptr<RestClient> m_client;
    TestHttpServer *m_server = nullptr;
    RestApi *m_api = nullptr;

private slots:
    // QtTest calls this before every test function and every data row, so lastRequest() can only
    // return a request of the current row.
    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_server = &m_client->transport.server;
        m_api = m_client->api.get();
    }

    void cleanup() { m_client.reset(); }

    // The lambdas give calls with different parameters one signature. "path" is where the reply is
    // registered, without the query, while "target" is the full request line target. The plain
    // literals fit the QString column because QtTest converts them; "target" needs an explicit
    // QByteArray.
    void uploads_data()
    {
        QTest::addColumn<UploadCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");

        // The first number, 12, goes into the path and the second, 345, into the query as
        // question_component_id.
        QTest::newRow("photo") << UploadCall([](RestApi &api, QHttpMultiPart *body, auto success, auto error) {
            api.uploadPhoto(12, 345, body, success, error);
        }) << "/api/v1/executions/12/images"
                               << QByteArray("/api/v1/executions/12/images?question_component_id=345");
        QTest::newRow("audio") << UploadCall([](RestApi &api, QHttpMultiPart *body, auto success, auto error) {
            api.uploadAudio(12, 345, body, success, error);
        }) << "/api/v1/executions/12/audios"
                               << QByteArray("/api/v1/executions/12/audios?question_component_id=345");
        // Video takes no component id, and its path ends in a slash that the comparison of targets
        // insists on.
        QTest::newRow("video") << UploadCall([](RestApi &api, QHttpMultiPart *body, auto success, auto error) {
            api.uploadVideo(12, body, success, error);
        }) << "/api/v1/executions/12/videos/" << QByteArray("/api/v1/executions/12/videos/");
        QTest::newRow("document") << UploadCall([](RestApi &api, QHttpMultiPart *body, auto success, auto error) {
            api.uploadDocument(12, body, success, error);
        }) << "/api/v1/executions/12/document_file" << QByteArray("/api/v1/executions/12/document_file");
    }

    void uploads()
    {
        QFETCH(UploadCall, call);
        QFETCH(QString, path);
        QFETCH(QByteArray, target);

        // The status is 201, so success must not depend on 200 alone.
        m_server->setReply(QStringLiteral("POST"), path, 201, R"({"id":77,"url":"h/f.bin","size":3})");
        ServerAttachmentData attachment;
        QVERIFY(settles([&](auto done, auto error) { call(*m_api, fileBody("abc"), storing(&attachment, done), error); }));
        QCOMPARE(attachment, ServerAttachmentData(77, QStringLiteral("h/f.bin"), 3));
        const TestHttpServer::Request request = m_server->lastRequest();
        // Compares path and query together, so a lost or misnamed question_component_id fails
        // here.
        QCOMPARE(request.target, target);
        QCOMPARE(request.parts.size(), 1);
        QCOMPARE(request.parts.at(0).content, QByteArray("abc"));
        // Counting the header catches one that is sent twice as well as one that is missing.
        QCOMPARE(request.headerCount("X-PLATFORM"), 1);
    }

    void uploadReplyWithoutKeysStillSucceeds()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/4/document_file"), 200, "{}");
        // Starts with values that differ from the defaults; otherwise an answer that was never
        // stored would pass the comparison below.
        ServerAttachmentData attachment(1, QStringLiteral("x"), 1);
        QVERIFY(settles([&](auto done, auto error) {
            m_api->uploadDocument(4, fileBody("pdf"), storing(&attachment, done), error);
        }));
        QCOMPARE(attachment, ServerAttachmentData(0, QString(), 0));
    }

    void templateList()
    {
        // The second entry has no id on purpose: it must stay in the list and keep its name.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/7/paper_templates"), 200,
                           R"([{"id":3,"name":"Акт"},{"name":"Протокол"}])");
        QList<ServerPaperTemplateData> templates;
        QVERIFY(settles([&](auto done, auto error) { m_api->getPapersTemplates(7, storing(&templates, done), error); }));
        QCOMPARE(templates.size(), 2);
        QCOMPARE(templates.at(0).id, 3);
        QCOMPARE(templates.at(1).name, QStringLiteral("Протокол"));
    }

    // An empty "message" means the call must succeed. In the other rows the server still answers
    // 200, and the lack of a document URL alone must turn the answer into an error.
    void generatedDocument_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");

        QTest::newRow("document") << QByteArray(R"({"document_url":"h/d.pdf"})")
                                  << QStringLiteral("h/d.pdf") << QString();
        // The error text is taken from the "file" array of the reply.
        QTest::newRow("the server explains")
            << QByteArray(R"({"document_url":"","file":["Шаблон не найден"]})") << QString()
            << QStringLiteral("Шаблон не найден");
        // With neither a URL nor an explanation, the caller must still get a fixed text rather
        // than an empty error.
        QTest::newRow("empty reply still explained") << QByteArray("{}") << QString()
                                                     << QStringLiteral("Сервер не вернул документ");
    }

    void generatedDocument()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, url);
        QFETCH(QString, message);

        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/executions/7/paper_templates/3"), 200, reply);
        ServerGeneratePaperTemplateResponce document;
        QString error;
        // settles() accepts an ending by error too and leaves its text in "error", which stays
        // empty on success. One body therefore serves both kinds of row.
        QVERIFY(settles([&](auto done, auto fail) {
            m_api->generatePapersTemplates(7, 3, ServerBackupsRequest(), storing(&document, done), fail);
        }, &error));
        QCOMPARE(document.documentUrl, url);
        QCOMPARE(error, message);
        // Even a default-constructed request must send the "data" key.
        QVERIFY(QJsonDocument::fromJson(m_server->lastRequest().body).object().contains(QLatin1String("data")));
    }

    void renderedDocument_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");

        QTest::newRow("file") << QByteArray(R"({"id":5,"name":"Акт","url":"h/a.pdf","size":10,"images":"p1 p2"})")
                              << QStringLiteral("h/a.pdf") << QString();
        // A number is not accepted as a URL: 5 must not become the text "5", so the row ends with
        // the server's explanation.
        QTest::newRow("url as a number") << QByteArray(R"({"url":5,"file":["Нет формы"]})") << QString()
                                         << QStringLiteral("Нет формы");
    }

    void renderedDocument()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, url);
        QFETCH(QString, message);

        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v3/paper_templates/7/render_paper_template"),
                           200, reply);
        ServerRenderPaperTemplateResponce rendered;
        QString error;
        QVERIFY(settles([&](auto done, auto fail) {
            // The 7 goes into the path as the template, while 12 travels in the body as
            // execution_id.
            m_api->renderPaperTemplates(ServerPaperTemplateRequest(7, QStringLiteral("Акт"), PaperTemplateFormat::Pdf, 12),
                                        storing(&rendered, done), fail);
        }, &error));
        QCOMPARE(rendered.url, url);
        QCOMPARE(error, message);
        // QJsonValue compares type as well as value, so the id must be sent as the number 12 and
        // not as the string "12".
        QCOMPARE(QJsonDocument::fromJson(m_server->lastRequest().body).object().value(QLatin1String("execution_id")),
                 QJsonValue(12));
    }
};

TELVARION_TEST(ExecutionUploadEndpointsTest)
#include "ExecutionUploadEndpointsTest.moc"
