/*
 * Checks the injunction operations of the interactor against a local HTTP server: which method and
 * path each one uses, what the request carries, and how results and failures come back. A new
 * client and interactor are made for every test, and the server's reply is set before the call.
 * The test then waits for either callback and looks at the last recorded request. Uploads are read
 * back as multipart parts, the edited comment as JSON. The last test sends nothing and checks only
 * how paths for new attachments are chosen.
 */
#include "FakeDBusService.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "storage/media/FilePathsRepository.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Call = std::function<void(InjunctionsListInteractor *, const std::function<void()> &, const ErrorWords &)>;

// Keeps the order in which the parts were sent, and any repeated names, so a comparison checks the
// layout of the whole upload.
QStringList partNames(const TestHttpServer::Request &request)
{
    QStringList names;
    for (const TestHttpServer::Part &part : request.parts)
        names.append(part.name);
    return names;
}

} // namespace

// Needed for the data table column of type Call. It stands outside the unnamed namespace because
// the macro specialises a template of the global namespace.
Q_DECLARE_METATYPE(Call)

class InjunctionsListInteractorTest : public QObject
{
    Q_OBJECT

private:
    // Owns the server and the repository that the interactor uses through a plain pointer, so it
    // must outlive the interactor.
    std::unique_ptr<RestClient> m_client;
    FilePathsRepository m_paths;
    std::unique_ptr<InjunctionsListInteractor> m_interactor;
    // Shared by all tests of the class, so they need different file names: gone.jpg must never be
    // written by another test.
    QTemporaryDir m_files;

    // Reached through the current client, so the reference is good only until cleanup.
    TestHttpServer &server() { return m_client->transport.server; }

    // Writes a small file to upload. The QFile closes at the end of the function, so the bytes are
    // on disk before the caller uses the path.
    QString writtenFile(const QString &name)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("bytes");
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Runs before each test function and each data row, so the request count starts from zero
    // every time.
    void init()
    {
        m_client = std::make_unique<RestClient>();
        // Sends the injunction requests to the local test server.
        m_client->api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        m_interactor = std::make_unique<InjunctionsListInteractor>(m_client->repository.get(), &m_paths);
    }

    void cleanup()
    {
        // The interactor goes first, because it holds a pointer to the client's repository.
        m_interactor.reset();
        m_client.reset();
    }

    // Each row gives the expected method and path, the reply, and the call itself, wrapped so that
    // calls with different results share one signature.
    void eachOperationReachesItsEndpoint_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Call>("call");

        QTest::newRow("injunctions") << "GET" << "/api/v1/injunctions" << QByteArray(R"({"results":[{"id":"i1"}]})")
                                     << Call([](InjunctionsListInteractor *interactor, auto done, auto error) {
                                            interactor->loadInjunctions(
                                                [done](const QList<ServerInjunctionData> &list) {
                                                    // Checked inside the callback, where the list is at
                                                    // hand. A failed QCOMPARE returns from the lambda
                                                    // before done is called.
                                                    QCOMPARE(list.size(), 1);
                                                    done();
                                                },
                                                error);
                                        });
        QTest::newRow("violations") << "GET" << "/api/v1/injunctions/i1/violations"
                                    << QByteArray(R"({"results":[{"id":"v1"},{"id":"v2"}]})")
                                    << Call([](InjunctionsListInteractor *interactor, auto done, auto error) {
                                           interactor->loadViolations(
                                               QStringLiteral("i1"),
                                               [done](const QList<ServerViolationData> &list) {
                                                   // Two results in the reply, so two violations are
                                                   // expected; the injunction id i1 is passed in and
                                                   // appears in the path.
                                                   QCOMPARE(list.size(), 2);
                                                   done();
                                               },
                                               error);
                                       });
        QTest::newRow("fix confirmed") << "POST" << "/api/v1/violations/v1/corrections"
                                       << QByteArray(R"({"id":"v1","status":"awaiting_evaluation"})")
                                       << Call([](InjunctionsListInteractor *interactor, auto done, auto error) {
                                              interactor->confirmViolationFix(
                                                  QStringLiteral("v1"),
                                                  [done](const ServerViolationData &violation) {
                                                      // The reply is the violation itself and not a list
                                                      // of results, so its id is compared directly.
                                                      QCOMPARE(violation.id, QStringLiteral("v1"));
                                                      done();
                                                  },
                                                  error);
                                          });
        QTest::newRow("document removed") << "DELETE" << "/api/v1/documents/d1" << QByteArray("{}")
                                          << Call([](InjunctionsListInteractor *interactor, auto done, auto error) {
                                                 // This operation delivers no data, so done goes in
                                                 // as it is; the same holds for the viewed mark
                                                 // below.
                                                 interactor->removeAttachment(QStringLiteral("d1"), done, error);
                                             });
        QTest::newRow("viewed") << "POST" << "/api/v1/injunctions/i1/viewed" << QByteArray("{}")
                                << Call([](InjunctionsListInteractor *interactor, auto done, auto error) {
                                       interactor->setInjunctionViewed(QStringLiteral("i1"), done, error);
                                   });
    }

    // Runs each call twice, first with a good reply and then with a failing one, so each row
    // covers both ends of its operation.
    void eachOperationReachesItsEndpoint()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, reply);
        QFETCH(Call, call);

        server().setReply(method, path, 200, reply);
        QString message;
        QVERIFY(settles([&](auto done, auto error) { call(m_interactor.get(), done, error); }, &message));
        QVERIFY2(message.isEmpty(), qPrintable(message));
        // One call must make exactly one request; this also makes sure that lastRequest below
        // belongs to it.
        QCOMPARE(server().requestCount(), 1);
        QCOMPARE(server().lastRequest().method, method);
        QCOMPARE(server().lastRequest().path, path);

        // The server's failure reaches the caller as the REST client words it.
        server().setReply(method, path, 500);
        // The second run of the same call. The reply has no body, so the wording in the message
        // cannot come from the server.
        QVERIFY(settles([&](auto done, auto error) { call(m_interactor.get(), done, error); }, &message));
        QCOMPARE(message, QStringLiteral("500. Ошибка сервера."));
    }

    // A comment is posted to the same address as an attachment, but with the text as its single
    // part.
    void commentIsTheOnlyPart()
    {
        // The status is 201 here, so the client must take it as success just as it does 200.
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/violations/v1/documents"), 201,
                          R"({"id":"d1","description":"Исправлено"})");
        ServerViolationDocumentData document;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->addComment(QStringLiteral("v1"), QStringLiteral("Исправлено"), storing(&document, done), error);
        }));
        QCOMPARE(document.id, QStringLiteral("d1"));
        const TestHttpServer::Request request = server().lastRequest();
        QCOMPARE(partNames(request), QStringList{QStringLiteral("description")});
        // The part holds the text as plain UTF-8 bytes.
        QCOMPARE(request.parts.first().content, QStringLiteral("Исправлено").toUtf8());
    }

    void attachmentCarriesDescriptionFileAndPlace()
    {
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/violations/v1/documents"), 201,
                          R"({"id":"d2"})");
        // The file has to exist before the call, since its content is read for the upload.
        const QString path = writtenFile(QStringLiteral("fixed.jpg"));
        ServerViolationDocumentData document;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->addAttachment(QStringLiteral("v1"), path, QStringLiteral("Фото"),
                                        ServerGeometryData(QList<double>{37.6, 55.7}, QStringLiteral("Point")),
                                        storing(&document, done), error);
        }));
        QCOMPARE(document.id, QStringLiteral("d2"));
        const TestHttpServer::Request request = server().lastRequest();
        // The order is fixed: description first and file last, which the first() and last() checks
        // below rely on. The first letter after the underscore in fake_сoordinates is a Cyrillic
        // one, so typing the name anew with Latin letters makes the comparison fail.
        QCOMPARE(partNames(request), (QStringList{QStringLiteral("description"), QStringLiteral("coordinates"),
                                                  QStringLiteral("fake_сoordinates"), QStringLiteral("file")}));
        QCOMPARE(request.parts.first().content, QStringLiteral("Фото").toUtf8());
        // Only the bare file name is sent, without the local folder.
        QCOMPARE(request.parts.last().fileName, QStringLiteral("fixed.jpg"));
        QCOMPARE(request.parts.last().content, QByteArray("bytes"));
    }

    void missingAttachmentSendsNothing()
    {
        // Only the path is made; no file is written there.
        const QString gone = m_files.filePath(QStringLiteral("gone.jpg"));
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->addAttachment(QStringLiteral("v1"), gone, QStringLiteral("Фото"), boost::none,
                                        [done](const ServerViolationDocumentData &) { done(); }, error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Не удалось открыть файл ") + gone);
        // The file is opened before anything is sent, so the failure costs no request and the
        // server gets no half-filled document.
        QCOMPARE(server().requestCount(), 0);
    }

    // An edit goes out as a JSON PATCH and not as a multipart upload like a new comment.
    void editedCommentSendsOnlyTheText()
    {
        server().setReply(QStringLiteral("PATCH"), QStringLiteral("/api/v1/documents/d1"), 200,
                          R"({"id":"d1","description":"Новый текст"})");
        ServerViolationDocumentData document;
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->editComment(QStringLiteral("d1"), QStringLiteral("Новый текст"), storing(&document, done),
                                      error);
        }));
        QCOMPARE(document.description, QStringLiteral("Новый текст"));
        // The whole object is compared, so any further key would fail. The body does hold a file
        // key besides the text, with an empty string as its value.
        QCOMPARE(QJsonDocument::fromJson(server().lastRequest().body).object(),
                 (QJsonObject{{QStringLiteral("description"), QStringLiteral("Новый текст")},
                              {QStringLiteral("file"), QString()}}));
    }

    // Asks for two paths in a row and takes the first one in between, so the second call has to
    // avoid a name that already exists.
    void newAttachmentPathsAreFreeInTheViolationFolder()
    {
        const QString first = m_interactor->newViolationAttachmentPath(QStringLiteral("i1"), QStringLiteral("v1"),
                                                                       QStringLiteral("jpg"));
        // Creates the file and closes it at once. Opening does not create folders, so the call
        // above must have made them already.
        QFile(first).open(QIODevice::WriteOnly);
        const QString second = m_interactor->newViolationAttachmentPath(QStringLiteral("i1"), QStringLiteral("v1"),
                                                                        QStringLiteral("jpg"));
        // The injunction and violation ids are both part of the path, so each violation has an
        // upload folder of its own.
        const QDir folder(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                              .filePath(QStringLiteral("media/violations/i1/v1/photo/uploads")));
        QVERIFY(folder.exists());
        QCOMPARE(QFileInfo(first).absolutePath(), folder.absolutePath());
        QCOMPARE(QFileInfo(second).absolutePath(), folder.absolutePath());
        // The suffix is passed without a dot, and the path must end with exactly that suffix.
        QCOMPARE(QFileInfo(first).suffix(), QStringLiteral("jpg"));
        // Drawn in the same millisecond as the written file, the second name still differs.
        QVERIFY(first != second);
        // The call only picks a free name and does not create the file; that is left to the
        // caller.
        QVERIFY(!QFileInfo::exists(second));
    }
};

TELVARION_TEST(InjunctionsListInteractorTest)
#include "InjunctionsListInteractorTest.moc"
