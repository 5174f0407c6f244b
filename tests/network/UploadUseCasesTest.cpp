/*
 * Checks the uploads of ApiRepository: the multipart bodies it sends and the items it builds from
 * the replies. file() writes a small file, attachment() wraps its path, the repository call posts
 * it, and partsText() turns the parts received by the test server into text for comparison. Files
 * that are missing or empty must end in an error before anything is sent, and a reply without a
 * usable id is an error after sending. bodiesAsBytes() goes without the server and looks into the
 * serialized bodies.
 */
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/documents/ServerAddDocumentRequest.h"
#include "api/documents/ServerAttachmentData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "common/multipart/MultiPartSerializer.h"
#include "model/account/AgentDataHeader.h"
#include "model/account/ProfileData.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/SupportAttachmentItem.h"
#include "network/UploadBodies.h"

#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

using Part = TestHttpServer::Part;

// Writes one line per part as name|file name|content type|content, in the order received. A
// missing value leaves its field empty, as in "type||text/plain|formData", and no parts at all
// give an empty string. The four values go into a single arg() call, which replaces the markers in
// one pass; chained calls would take the %22 of an escaped file name for another marker.
QString partsText(const QList<Part> &parts)
{
    QStringList lines;
    for (const Part &part : parts)
        lines.append(QStringLiteral("%1|%2|%3|%4").arg(part.name, part.fileName, part.contentType,
                                                       QString::fromUtf8(part.content)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class UploadUseCasesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RestClient> m_client;
    // This pointer and the next one point into m_client. init() sets them, and they are valid
    // until cleanup() destroys the client.
    TestHttpServer *m_server = nullptr;
    ApiRepository *m_repository = nullptr;
    // Lives as long as the test object, so files written by one test are still there in the next,
    // until the whole directory is removed with it.
    QTemporaryDir m_files;

    // WriteOnly truncates, so a name used again holds only the new content. The file is closed
    // when `out` goes out of scope, before the caller uploads it. The path is returned even if the
    // file could not be opened. The default content is the "bytes" seen at the end of the expected
    // part lines.
    QString file(const QString &name, const QByteArray &content = "bytes")
    {
        const QString path = m_files.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(content);
        return path;
    }

    // The fixed ids come back in the expected requests, as in
    // /api/v1/executions/12/audios?question_component_id=345. With a non-empty activityExecution,
    // a document goes to /api/v1/actor/document_files instead.
    AttachmentItem attachment(const QString &path, int type, const QString &activityExecution = {})
    {
        AttachmentItem item;
        item.fileUrl = path;
        item.type = ComponentType(type);
        item.executionId = 12;
        item.componentId = 345;
        item.sExecutionId = activityExecution;
        return item;
    }

private slots:
    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_server = &m_client->transport.server;
        m_repository = m_client->repository.get();
    }

    void cleanup() { m_client.reset(); }

    void audioOfAnExecution()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/12/audios"), 201,
                           R"({"id":8,"url":"h/a.wav","size":5})");
        AttachmentItem uploaded;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->sendAudio(attachment(file(QStringLiteral("a.wav")), ComponentType::Audio),
                                    storing(&uploaded, done), error);
        }));
        // The result must equal an item built from the reply alone, with id 8, its url and size 5;
        // the path and ids of the item sent are not carried over.
        QCOMPARE(uploaded, makeAttachmentItem(ServerAttachmentData(8, QStringLiteral("h/a.wav"), 5)));
        const TestHttpServer::Request request = m_server->lastRequest();
        // The component id travels in the query, not as a part of the body.
        QCOMPARE(request.target, QByteArray("/api/v1/executions/12/audios?question_component_id=345"));
        QCOMPARE(partsText(request.parts), QStringLiteral("type||text/plain|formData\nfile|a.wav|audio/wav|bytes"));
    }

    void photoMetadata_data()
    {
        QTest::addColumn<QList<double>>("coordinates");
        QTest::addColumn<QString>("parts");

        // The time is sent in UTC: 08:30 at +03:00 becomes 05:30Z. Both metadata parts come
        // without file name and content type, which gives the three bars in a row. The coordinates
        // keep the order in which they were given.
        QTest::newRow("place and time")
            << QList<double>{37.6, 55.7}
            << QStringLiteral("type||text/plain|formData\nimage|p.jpg|image/jpeg|bytes\n"
                              "metadata[timeline]|||2024-05-01T05:30:00Z\n"
                              R"(metadata[geo_point]|||{"coordinates":[37.6,55.7],"type":"Point"})");
        // One number makes no point. The time is left out along with it, although the photo has
        // one.
        QTest::newRow("one coordinate") << QList<double>{37.6}
                                        << QStringLiteral("type||text/plain|formData\nimage|p.jpg|image/jpeg|bytes");
    }

    void photoMetadata()
    {
        QFETCH(QList<double>, coordinates);
        QFETCH(QString, parts);

        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/12/images"), 201, R"({"id":1,"url":"/files/1.jpg"})");
        AttachmentItem photo = attachment(file(QStringLiteral("p.jpg")), ComponentType::Photo);
        // The time is the same in both rows, so only the number of coordinates decides whether
        // metadata is sent.
        photo.location = AttachmentLocation(coordinates, QDateTime::fromString(QStringLiteral("2024-05-01T08:30:00+03:00"),
                                                                               Qt::ISODate));
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->sendPhoto(photo, [done](const AttachmentItem &) { done(); }, error);
        }));
        QCOMPARE(partsText(m_server->lastRequest().parts), parts);
    }

    void documentOfAnActivityExecution()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/document_files"), 201, R"({"id":4,"url":"/files/4.pdf"})");
        AttachmentItem uploaded;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->sendDocument(attachment(file(QStringLiteral("d.pdf")), ComponentType::Document,
                                                  QStringLiteral("act-1")),
                                       storing(&uploaded, done), error);
        }));
        QCOMPARE(uploaded.serverId, 4);
        const TestHttpServer::Request request = m_server->lastRequest();
        // The target has neither the execution id 12 nor the component id 345, both of which the
        // attachment holds.
        QCOMPARE(request.target, QByteArray("/api/v1/actor/document_files"));
        QCOMPARE(partsText(request.parts),
                 QStringLiteral("type||text/plain|formData\ndocument_file|d.pdf|application/pdf|bytes"));
    }

    void vanishedFilesSendNothing()
    {
        // Just a path inside the temporary directory; no file is ever created there.
        const QString gone = m_files.filePath(QStringLiteral("gone.jpg"));
        const QList<std::function<void(const std::function<void()> &, const ErrorCallback &)>> calls = {
            [&](auto done, auto error) {
                m_repository->sendPhoto(attachment(gone, ComponentType::Photo),
                                        [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->sendSupportPhoto(SupportAttachmentItem(0, gone, QString()),
                                               [done](const SupportAttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->uploadSelfie(gone, {55.7, 37.6}, AgentDataHeader(), done, error);
            },
            [&](auto done, auto error) {
                m_repository->addViolationAttachmentFile(
                    QStringLiteral("v1"), ServerAddDocumentRequest(QStringLiteral("Фото"), gone, boost::none),
                    [done](const ServerViolationDocumentData &) { done(); }, error);
            },
        };
        for (const auto &call : calls) {
            QString message;
            // settles() is true for an error as well, so the compared text is what shows that the
            // call failed and for which file.
            QVERIFY(settles(call, &message));
            QCOMPARE(message, QStringLiteral("Не удалось открыть файл ") + gone);
        }
        // Counted after all four calls, so a request sent by any one of them fails the test.
        QCOMPARE(m_server->requestCount(), 0);
    }

    void emptyFilesSendNothing()
    {
        // The explicit empty array replaces the default content: the file exists and opens but has
        // 0 bytes, which must give a message different from that of a missing file.
        const QString empty = file(QStringLiteral("empty.pdf"), QByteArray());
        const QList<std::function<void(const std::function<void()> &, const ErrorCallback &)>> calls = {
            [&](auto done, auto error) {
                m_repository->sendDocument(attachment(empty, ComponentType::Document),
                                           [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                // The same document again with an activity execution, because that id selects
                // another upload path, which must refuse the empty file too.
                m_repository->sendDocument(attachment(empty, ComponentType::Document, QStringLiteral("act-1")),
                                           [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->sendPhoto(attachment(empty, ComponentType::Photo),
                                        [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->sendSupportPhoto(SupportAttachmentItem(0, empty, QString()),
                                               [done](const SupportAttachmentItem &) { done(); }, error);
            },
        };
        for (const auto &call : calls) {
            QString message;
            QVERIFY(settles(call, &message));
            QCOMPARE(message, QStringLiteral("Файл %1 пуст: он не отправлен").arg(empty));
        }
        QCOMPARE(m_server->requestCount(), 0);
    }

    // These replies arrive with status 201, so the failure has to come from the body: no content,
    // no id, an id that is a string, or the number 0.
    void uploadRepliesWithoutAUsableIdAreErrors_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("no id") << QByteArray(R"({"url":"h/a.jpg","size":5})");
        QTest::newRow("id as text") << QByteArray(R"({"id":"8","url":"h/a.jpg","size":5})");
        QTest::newRow("id 0") << QByteArray(R"({"id":0,"url":"h/a.jpg","size":5})");
    }

    void uploadRepliesWithoutAUsableIdAreErrors()
    {
        QFETCH(QByteArray, reply);
        const QString path = file(QStringLiteral("a.jpg"));
        const QList<std::function<void(const std::function<void()> &, const ErrorCallback &)>> calls = {
            [&](auto done, auto error) {
                m_repository->sendPhoto(attachment(path, ComponentType::Photo),
                                        [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->sendAudio(attachment(path, ComponentType::Audio),
                                        [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->sendVideo(attachment(path, ComponentType::Video),
                                        [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->sendDocument(attachment(path, ComponentType::Document),
                                           [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->sendDocument(attachment(path, ComponentType::Document, QStringLiteral("act-1")),
                                           [done](const AttachmentItem &) { done(); }, error);
            },
            [&](auto done, auto error) {
                m_repository->sendSupportPhoto(SupportAttachmentItem(0, path, QString()),
                                               [done](const SupportAttachmentItem &) { done(); }, error);
            },
        };
        // Gives the same reply to the paths of all six calls above. The path for videos is the
        // only one that ends in a slash.
        for (const QString &uploadPath :
             {QStringLiteral("/api/v1/executions/12/images"), QStringLiteral("/api/v1/executions/12/audios"),
              QStringLiteral("/api/v1/executions/12/videos/"), QStringLiteral("/api/v1/executions/12/document_file"),
              QStringLiteral("/api/v1/actor/document_files"), QStringLiteral("/api/v1/support/attachments")})
            m_server->setReply(QStringLiteral("POST"), uploadPath, 201, reply);
        // Takes the messages logged while the calls run; nothing reads them afterwards.
        MessageCatcher quiet;
        for (const auto &call : calls) {
            QString message;
            QVERIFY(settles(call, &message));
            QCOMPARE(message, QStringLiteral("Сервер не вернул номер загруженного файла"));
        }
        // Unlike with missing or empty files, each call does send its request, and exactly one: an
        // unusable reply must not lead to a second upload.
        QCOMPARE(m_server->requestCount(), int(calls.size()));
    }

    void supportPhotoKeepsItsPath()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/support/attachments"), 201,
                           R"({"id":31,"url":"h/s.jpg"})");
        const QString path = file(QStringLiteral("s.jpg"));
        SupportAttachmentItem uploaded;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->sendSupportPhoto(SupportAttachmentItem(0, path, QString()), storing(&uploaded, done), error);
        }));
        // The id and url come from the reply, but the local path stays the one that was sent.
        QCOMPARE(uploaded, SupportAttachmentItem(31, path, QStringLiteral("h/s.jpg")));
        QCOMPARE(partsText(m_server->lastRequest().parts), QStringLiteral("file|s.jpg|image/jpeg|bytes"));
    }

    void violationDocuments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("parts");

        // Part names are compared exactly and in order. The first letter after the underscore in
        // "fake_сoordinates" is a Cyrillic one, so retyping the name with Latin letters would make
        // the comparison fail.
        QTest::newRow("photo with a place")
            << QStringLiteral("v.jpg")
            << QStringList{QStringLiteral("description"), QStringLiteral("coordinates"),
                           QStringLiteral("fake_сoordinates"), QStringLiteral("file")};
        // The request built in violationDocuments() holds a place for this row as well. It is the
        // kind of file that keeps the two coordinate parts out.
        QTest::newRow("pdf without one") << QStringLiteral("v.pdf")
                                         << QStringList{QStringLiteral("description"), QStringLiteral("file")};
    }

    void violationDocuments()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, parts);

        // Violation documents use a host that is set separately. It has to point to the loopback
        // address before the upload, so that the test server receives the request.
        m_client->api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/violations/v1/documents"), 201,
                           R"({"id":"d1","violation_id":"v1"})");
        const ServerAddDocumentRequest request(QStringLiteral("Устранено"), file(name),
                                               ServerGeometryData(QList<double>{37.6, 55.7}, QStringLiteral("Point")));
        ServerViolationDocumentData document;
        QString message;
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->addViolationAttachmentFile(QStringLiteral("v1"), request, storing(&document, done), error);
        }, &message));
        // Needed besides settles(), which also accepts a call that ended in its error callback.
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(document.id, QStringLiteral("d1"));
        const QList<Part> received = m_server->lastRequest().parts;
        QStringList names;
        for (const Part &part : received)
            names.append(part.name);
        QCOMPARE(names, parts);
        QCOMPARE(received.first().content, QStringLiteral("Устранено").toUtf8());
        QCOMPARE(received.last().contentType, name.endsWith(QLatin1String(".jpg")) ? QStringLiteral("image/jpeg")
                                                                                 : QStringLiteral("application/pdf"));
        // Four parts mean the photo row; the pdf row has no feature to look at.
        if (parts.size() == 4) {
            const QByteArray feature = received.at(1).content;
            // The feature is sent as indented JSON with line breaks. The next comparison parses it
            // and would not notice a change of format.
            QVERIFY(feature.contains('\n'));
            QCOMPARE(QJsonDocument::fromJson(feature).object(),
                     QJsonObject({{"type", "Feature"},
                                  {"properties", QJsonObject()},
                                  {"geometry", QJsonObject({{"type", "Point"}, {"coordinates", QJsonArray{37.6, 55.7}}})}}));
            // The flag arrives as the text "false", since a form part carries bytes and has no
            // boolean type.
            QCOMPARE(received.at(2).content, QByteArray("false"));
        }
    }

    // Quotes, backslashes and line breaks in a file name must arrive percent-encoded, while
    // spaces, semicolons, equals signs and Cyrillic letters stay as they are.
    void fileNamesCannotBreakOutOfTheirPart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("received");
        QTest::newRow("quotes") << QStringLiteral("say \"hi\".pdf") << QStringLiteral("say %22hi%22.pdf");
        // Left as it is, the quote would close the filename value, and the rest would be read as a
        // second name parameter of the part.
        QTest::newRow("another field") << QStringLiteral("x\"; name=\"description.pdf")
                                       << QStringLiteral("x%22; name=%22description.pdf");
        // A raw CR LF would end the header line, and the doubled one would end the part's headers.
        // The name has text-html without a slash, because a slash would act as a directory
        // separator in the path.
        QTest::newRow("a forged header") << QStringLiteral("a\r\nContent-Type: text-html\r\n\r\nb.pdf")
                                         << QStringLiteral("a%0D%0AContent-Type: text-html%0D%0A%0D%0Ab.pdf");
        QTest::newRow("a bare line feed") << QStringLiteral("a\nb.pdf") << QStringLiteral("a%0Ab.pdf");
        QTest::newRow("a backslash") << QStringLiteral("a\\b.pdf") << QStringLiteral("a%5Cb.pdf");
        // Both characters are encoded separately: \" becomes %5C%22.
        QTest::newRow("an escaped quote") << QStringLiteral("a\\\"; name=\"x.pdf")
                                          << QStringLiteral("a%5C%22; name=%22x.pdf");
        QTest::newRow("Cyrillic") << QStringLiteral("акт №1.pdf") << QStringLiteral("акт №1.pdf");
    }

    void fileNamesCannotBreakOutOfTheirPart()
    {
        QFETCH(QString, name);
        QFETCH(QString, received);
        m_client->api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/violations/v1/documents"), 201,
                           R"({"id":"d1","violation_id":"v1"})");
        const QString path = file(name, "%PDF");
        // file() returns a path even when nothing was written, and some file systems refuse such
        // names. This stops the test here instead of failing later on a missing file.
        QVERIFY(QFileInfo::exists(path));
        const ServerAddDocumentRequest request(QStringLiteral("Устранено"), path, boost::none);
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->addViolationAttachmentFile(QStringLiteral("v1"), request,
                                                     [done](const ServerViolationDocumentData &) { done(); }, error);
        }));
        // arg() fills in %1 only. The %PDF at the end has no digit after the percent sign, so it
        // is no marker and remains as the file's content.
        QCOMPARE(partsText(m_server->lastRequest().parts),
                 QStringLiteral("description||text/plain|Устранено\nfile|%1|application/pdf|%PDF").arg(received));
    }

    void selfieGoesWithTheGivenUser()
    {
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/authorization_track"), 201, "{}");
        QVERIFY(settles([&](auto done, auto error) {
            m_repository->uploadSelfie(file(QStringLiteral("me.jpg")), {55.7558229, 37.6173},
                                       AgentDataHeader(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("u")),
                                       done, error);
        }));
        const TestHttpServer::Request request = m_server->lastRequest();
        // The token is taken from the header object passed to the call, whose second argument is
        // "T".
        QCOMPARE(request.header("access-token"), QByteArray("T"));
        // The coordinates keep all their digits. Formatting with Qt's default of six significant
        // digits would shorten 55.7558229 to 55.7558.
        QCOMPARE(partsText(request.parts),
                 QStringLiteral("location||text/plain|[55.7558229, 37.6173]\nphoto|me.jpg|image/jpeg|bytes"));
    }

    void profileUpdate_data()
    {
        QTest::addColumn<bool>("withAvatar");
        QTest::newRow("new avatar") << true;
        QTest::newRow("fields only") << false;
    }

    void profileUpdate()
    {
        QFETCH(bool, withAvatar);

        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/actor/profile"), 200, R"({"id":31})");
        ProfileData profile;
        profile.email = QStringLiteral("p@x.ru");
        if (withAvatar)
            profile.avatar = file(QStringLiteral("avatar.jpg"));
        // Has to exist before the call, or the success line checked below would be missed.
        MessageCatcher catcher;
        ProfileData updated;
        QVERIFY(settles([&](auto done, auto error) { m_repository->updateProfile(profile, storing(&updated, done), error); }));
        QCOMPARE(updated.id, 31);
        QVERIFY(catcher.contains(QStringLiteral("Profile updated - succesfully.")));
        const TestHttpServer::Request request = m_server->lastRequest();
        // Profile fields travel in the query and not in the body, so an update without a new
        // avatar has no parts at all.
        QVERIFY(request.queryItems.contains({QStringLiteral("email"), QStringLiteral("p@x.ru")}));
        QCOMPARE(partsText(request.parts),
                 withAvatar ? QStringLiteral("avatar|avatar.jpg|image/jpeg|bytes") : QString());
    }

    void bodiesAsBytes()
    {
        const auto manager = createFakeNetworkAccessManager();
        QString error;
        // The unique_ptr takes over the body, so it is freed here; no request is sent that could
        // own it.
        std::unique_ptr<QHttpMultiPart> selfie(selfieBody(file(QStringLiteral("me.jpg")), {55.7558229, 37.6173}, &error));
        QVERIFY(selfie);
        const QByteArray selfieBytes = serializeMultiPart(manager, selfie.get());
        QVERIFY(selfieBytes.contains("Content-Disposition: form-data; name=\"location\"\r\n"));
        // The blank line between headers and content is part of the search, so the value must
        // directly follow the part's headers and end with a line break.
        QVERIFY(selfieBytes.contains("\r\n\r\n[55.7558229, 37.6173]\r\n"));
        QVERIFY(selfieBytes.contains("form-data; name=\"photo\"; filename=\"me.jpg\""));
        // The location part must precede the photo; indexOf() compares where each word first
        // occurs.
        QVERIFY(selfieBytes.indexOf("location") < selfieBytes.indexOf("photo"));

        std::unique_ptr<QHttpMultiPart> comment(violationCommentBody(QStringLiteral("Исправлено")));
        const QByteArray commentBytes = serializeMultiPart(manager, comment.get());
        QVERIFY(commentBytes.contains("Content-Disposition: form-data; name=\"description\"\r\n"));
        QVERIFY(commentBytes.contains(QStringLiteral("\r\n\r\nИсправлено\r\n").toUtf8()));

        // With an activity execution, the photo's part is named document_file, not image as in
        // photoMetadata(). The content "12345" has five bytes, which is the Content-Length looked
        // for below.
        AttachmentItem photo = attachment(file(QStringLiteral("act.jpg"), "12345"), ComponentType::Photo,
                                          QStringLiteral("act-1"));
        std::unique_ptr<QHttpMultiPart> activityPhoto(attachmentBody(photo, AttachmentUploadKind::Photo, &error));
        const QByteArray photoBytes = serializeMultiPart(manager, activityPhoto.get());
        QVERIFY(photoBytes.contains("form-data; name=\"document_file\"; filename=\"act.jpg\""));
        QVERIFY(photoBytes.contains("Content-Length: 5"));
    }
};

TELVARION_TEST(UploadUseCasesTest)
#include "UploadUseCasesTest.moc"
