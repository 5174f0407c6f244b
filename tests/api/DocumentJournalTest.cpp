/*
 * Reads document journals from JSON replies and checks the values that need more than a plain
 * copy: the size, which may come as text or as a number, the image names, which arrive as one
 * space-separated text, and the nested signing request. Odd or missing input must give defaults.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/activities/ServerDocumentFileJournalData.h"

#include <QTest>

class DocumentJournalTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAJournal()
    {
        const ServerDocumentFileJournalData journal = ServerDocumentFileJournalData::fromJson(replyObject(R"({
            "id": 31, "name": "log.txt", "url": "files/31", "size": "4096", "images": "p1.png p2.png",
            "sign_request": {"id": 8, "status": "in_process", "document_file_ids": [31]}
        })"));
        QCOMPARE(journal.id, 31);
        QCOMPARE(journal.name, QStringLiteral("log.txt"));
        QCOMPARE(journal.url, QStringLiteral("files/31"));
        // The size comes as the text "4096" and is parsed to a 64-bit number; an id given as text
        // is not parsed, as oddValuesGiveDefaults() shows.
        QCOMPARE(journal.size, Q_INT64_C(4096));
        QCOMPARE(journal.images, QStringList({"p1.png", "p2.png"}));
        QCOMPARE(journal.signRequest.id, 8);
        QCOMPARE(journal.signRequest.status, QStringLiteral("in_process"));
        QCOMPARE(journal.signRequest.documentFileIds, QList<int>({31}));
    }

    void splitsImagesAtEverySpace_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("images");

        // Empty parts are kept, so two spaces in a row give an empty name between "a" and "b".
        QTest::newRow("two spaces") << QByteArray(R"({"images":"a  b"})") << QStringList({"a", "", "b"});
        QTest::newRow("trailing space") << QByteArray(R"({"images":"a "})") << QStringList({"a", ""});
        // Splitting an empty text gives one empty name, so a missing member yields a list of size
        // 1, not an empty list. The array in the next row ends the same way.
        QTest::newRow("missing") << QByteArray("{}") << QStringList({""});
        QTest::newRow("array") << QByteArray(R"({"images":["a"]})") << QStringList({""});
    }

    void splitsImagesAtEverySpace()
    {
        QFETCH(QByteArray, json);
        QTEST(ServerDocumentFileJournalData::fromJson(replyObject(json)).images, "images");
    }

    void oddValuesGiveDefaults()
    {
        const ServerDocumentFileJournalData journal = ServerDocumentFileJournalData::fromJson(
            replyObject(R"({"id":"31","size":1e30,"sign_request":null})"));
        // An id as text, a size of 1e30 beyond the 64-bit range and a null signing request leave
        // the journal equal to a default one.
        QCOMPARE(journal, ServerDocumentFileJournalData());
        // A fractional size is rounded, not cut off: 2.6 gives 3.
        QCOMPARE(ServerDocumentFileJournalData::fromJson(replyObject(R"({"size":2.6})")).size, Q_INT64_C(3));
    }
};

TELVARION_TEST(DocumentJournalTest)
#include "DocumentJournalTest.moc"
