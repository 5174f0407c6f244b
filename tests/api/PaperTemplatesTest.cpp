/*
 * Covers the exchange around paper templates: reading the template list entries, reading the
 * replies to generating and rendering a document, and writing the body of a render request.
 * Replies are decoded from JSON text and compared field by field or as whole items. Request bodies
 * are compared as exact JSON text, so key names, value types and key order all count. Fields
 * differ in how strict they are about types, and the tables fix those differences.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/documents/ServerGeneratePaperTemplateResponce.h"
#include "api/documents/ServerPaperTemplateData.h"
#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"

#include <QTest>

// Needed because the expected item is itself a table column.
Q_DECLARE_METATYPE(PaperTemplateItem)

class PaperTemplatesTest : public QObject
{
    Q_OBJECT

private slots:
    void templateBecomesUnselectedItem_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<PaperTemplateItem>("expected");

        // The server data supplies only the id and the name. The last two arguments are what the
        // conversion fills in for every template.
        QTest::newRow("whole id") << QByteArray(R"({"id":7,"name":"Act"})")
                                  << PaperTemplateItem(7, QStringLiteral("Act"), 0, false);
        QTest::newRow("no name") << QByteArray(R"({"id":7})") << PaperTemplateItem(7, QString(), 0, false);
        // A fractional id is neither rounded nor cut to 7; it counts as unreadable and gives 0.
        QTest::newRow("fractional id") << QByteArray(R"({"id":7.5})") << PaperTemplateItem(0, QString(), 0, false);
        QTest::newRow("id as text") << QByteArray(R"({"id":"7"})") << PaperTemplateItem(0, QString(), 0, false);
        QTest::newRow("name as number") << QByteArray(R"({"id":1,"name":5})")
                                        << PaperTemplateItem(1, QString(), 0, false);
    }

    void templateBecomesUnselectedItem()
    {
        QFETCH(QByteArray, json);
        QTEST(toPaperTemplateItem(ServerPaperTemplateData::fromJson(replyObject(json))), "expected");
    }

    void generateReplyReadsOnlyTextUrl()
    {
        QCOMPARE(ServerGeneratePaperTemplateResponce::fromJson(replyObject("{\"document_url\":\"https://h/d.pdf\"}"))
                     .documentUrl,
                 QStringLiteral("https://h/d.pdf"));
        // A number under document_url is not turned into the text "5" but leaves the address
        // empty.
        QCOMPARE(ServerGeneratePaperTemplateResponce::fromJson(replyObject(R"({"document_url":5})")).documentUrl,
                 QString());
    }

    void renderReplyReadsSizeInSixtyFourBits_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("size");

        // 3000000000 is above 2147483647, the largest 32-bit int, so the size must stay 64-bit all
        // the way from the JSON to the member.
        QTest::newRow("beyond 32 bits") << QByteArray(R"({"size":3000000000})") << Q_INT64_C(3000000000);
        // Unlike a template's id, the size may also arrive as digits in a text.
        QTest::newRow("digits as text") << QByteArray(R"({"size":"2048"})") << Q_INT64_C(2048);
        QTest::newRow("other text") << QByteArray(R"({"size":"big"})") << Q_INT64_C(0);
        QTest::newRow("null") << QByteArray(R"({"size":null})") << Q_INT64_C(0);
        QTest::newRow("missing") << QByteArray("{}") << Q_INT64_C(0);
        QTest::newRow("array") << QByteArray(R"({"size":[1]})") << Q_INT64_C(0);
    }

    void renderReplyReadsSizeInSixtyFourBits()
    {
        QFETCH(QByteArray, json);
        QTEST(ServerRenderPaperTemplateResponce::fromJson(replyObject(json)).size, "size");
    }

    void renderReplySplitsImagesAtEverySpace_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("images");

        // Empty pieces are kept: the trailing space ends a second name and starts an empty third
        // one.
        QTest::newRow("trailing space") << QByteArray(R"({"images":"p1.png p2.png "})")
                                        << QStringList{QStringLiteral("p1.png"), QStringLiteral("p2.png"), QString()};
        QTest::newRow("two spaces") << QByteArray(R"({"images":"a  b"})")
                                    << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        // Splitting an empty text still gives one empty piece. Without images the list therefore
        // has size 1, and isEmpty() on it cannot tell that there are none.
        QTest::newRow("missing") << QByteArray("{}") << QStringList{QString()};
        QTest::newRow("empty") << QByteArray(R"({"images":""})") << QStringList{QString()};
        QTest::newRow("array") << QByteArray(R"({"images":["a","b"]})") << QStringList{QString()};
    }

    void renderReplySplitsImagesAtEverySpace()
    {
        QFETCH(QByteArray, json);
        QTEST(ServerRenderPaperTemplateResponce::fromJson(replyObject(json)).images, "images");
    }

    void renderReplyIsValidWithUrl()
    {
        const auto reply = ServerRenderPaperTemplateResponce::fromJson(
            replyObject("{\"id\":4,\"name\":\"n.pdf\",\"url\":\"https://h/n.pdf\",\"size\":10}"));
        QVERIFY(reply.isValid());
        QCOMPARE(reply.id, 4);
        QCOMPARE(reply.name, QStringLiteral("n.pdf"));
        QCOMPARE(reply.url, QStringLiteral("https://h/n.pdf"));
        // An id alone does not make a reply valid.
        QVERIFY(!ServerRenderPaperTemplateResponce::fromJson(replyObject(R"({"id":4})")).isValid());
        // A default-constructed reply holds the same single empty entry as a decoded reply without
        // images, so both look alike to callers.
        QCOMPARE(ServerRenderPaperTemplateResponce().images, QStringList{QString()});
    }

    void renderBodyCarriesFormatWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("format");

        QTest::newRow("docx") << QStringLiteral("docx") << QByteArray("docx");
        QTest::newRow("pdf") << QStringLiteral("pdf") << QByteArray("pdf");
        QTest::newRow("rtf") << QStringLiteral("rtf") << QByteArray("rtf");
        // The word is matched by exact case, so "RTF" is unknown and falls back to pdf, just like
        // an unlisted or empty word.
        QTest::newRow("upper case") << QStringLiteral("RTF") << QByteArray("pdf");
        QTest::newRow("unlisted") << QStringLiteral("odt") << QByteArray("pdf");
        QTest::newRow("empty") << QString() << QByteArray("pdf");
    }

    void renderBodyCarriesFormatWord()
    {
        QFETCH(QString, word);
        QFETCH(QByteArray, format);
        const ServerPaperTemplateRequest request(12, QStringLiteral("Act of inspection"), word, 9);
        // The template id stays a member of the request and does not appear in the body.
        QCOMPARE(request.templateId, 12);
        // The expected text is assembled around the row's format word. QVariantMap sorts its keys,
        // which fixes the order as execution_id, generate_previews, paper_template_format.
        QCOMPARE(bodyText(request.toVariantMap()),
                 R"({"execution_id":9,"generate_previews":true,"paper_template_format":")" + format + R"("})");
    }

    void formatOutsideTheTableWritesEmptyWord()
    {
        // The cast goes past the word lookup and its pdf fallback. A value without a word must
        // then write an empty text, with the key still present.
        const ServerPaperTemplateRequest request(1, QString(), static_cast<PaperTemplateFormat>(7), 3);
        QCOMPARE(bodyText(request.toVariantMap()),
                 QByteArray(R"({"execution_id":3,"generate_previews":true,"paper_template_format":""})"));
    }
};

TELVARION_TEST(PaperTemplatesTest)
#include "PaperTemplatesTest.moc"
