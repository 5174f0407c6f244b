/*
 * Settles when two signer records count as one person, and what the shorter constructors put into
 * the fields they are not given. The identity rule runs from a table in both directions, and a
 * second table ties status numbers to their texts.
 */
#include "TestRegistry.h"

#include "model/tasks/documents/DocumentSignerItem.h"

#include <QTest>

Q_DECLARE_METATYPE(DocumentSignerItem)

namespace {

// Varies just the values that identity is decided on; the rest is constant filler.
DocumentSignerItem signer(int series, int number, int esiaOid)
{
    return DocumentSignerItem(series, number, esiaOid, QString(), QString(), false, 0, QString(), -1,
                              false);
}

} // namespace

class DocumentSignerItemTest : public QObject
{
    Q_OBJECT

private slots:
    // Equal documents or an equal esiaOid is enough for a match. An id of 0 or -1 and a document
    // pair of 0 and 0 count as absent, and two absent values do not match each other.
    void isSameSigner_data()
    {
        QTest::addColumn<DocumentSignerItem>("left");
        QTest::addColumn<DocumentSignerItem>("right");
        QTest::addColumn<bool>("same");

        QTest::newRow("same documents, other ids") << signer(1, 2, 10) << signer(1, 2, 11) << true;
        // Numbers 2 and 3 differ, so the shared id 10 decides.
        QTest::newRow("other documents, same id") << signer(1, 2, 10) << signer(1, 3, 10) << true;
        QTest::newRow("other documents, other ids") << signer(1, 2, 10) << signer(1, 3, 11) << false;
        QTest::newRow("both ids -1") << signer(1, 2, -1) << signer(1, 3, -1) << false;
        // Two search results without an identifier: two people, not one.
        QTest::newRow("both ids 0 from the search")
            << DocumentSignerItem(5, QStringLiteral("A"), QString())
            << DocumentSignerItem(6, QStringLiteral("B"), QString()) << false;
        QTest::newRow("no documents, other ids") << signer(0, 0, 10) << signer(0, 0, 11) << false;
        QTest::newRow("no documents, no ids") << signer(0, 0, 0) << signer(0, 0, 0) << false;
        QTest::newRow("no documents, same id") << signer(0, 0, 10) << signer(0, 0, 10) << true;
        // Series 0 with number 5 still counts as documents, unlike the pair 0 and 0 in the rows
        // above.
        QTest::newRow("series 0, same number") << signer(0, 5, 10) << signer(0, 5, 11) << true;
    }

    void isSameSigner()
    {
        QFETCH(DocumentSignerItem, left);
        QFETCH(DocumentSignerItem, right);
        QFETCH(bool, same);
        QCOMPARE(left.isSameSigner(right), same);
        // Asked the other way round too, since the answer must not depend on which record is the
        // receiver.
        QCOMPARE(right.isSameSigner(left), same);
    }

    // The request number 7 is stored twice, as document number and as search request id, and the
    // text "1001" becomes the number 1001. Entries from different requests therefore never look
    // like equal documents.
    void searchEntryConstructor()
    {
        const DocumentSignerItem found(7, QStringLiteral("Иванов"), QStringLiteral("1001"));
        QCOMPARE(found, DocumentSignerItem(0, 7, 1001, QStringLiteral("Иванов"), QString(), false,
                                           0, QString(), 7, false));
        const DocumentSignerItem unknown(8, QStringLiteral("Петров"), QString());
        QCOMPARE(unknown.esiaOid, 0);
        QCOMPARE(unknown.searchStatus, 1);
        // A text that is not a number ends as 0, the same as an empty one, instead of failing.
        QCOMPARE(DocumentSignerItem(9, QString(), QStringLiteral("abc")).esiaOid, 0);
    }

    // The current user gets no documents and no search request, so matching such a record rests on
    // esiaOid 55.
    void currentUserConstructor()
    {
        const DocumentSignerItem user(55, QStringLiteral("Я"), QStringLiteral("sigContract"), true, 0,
                                      QStringLiteral("123"), false);
        QCOMPARE(user.docSeries, 0);
        QCOMPARE(user.docNumber, 0);
        QCOMPARE(user.searchRequestId, -1);
        QCOMPARE(user.esiaOid, 55);
        QVERIFY(user.isCurrentUser);
    }

    // Known states run from 0 to 3; the neighbours 4 and -1 check that any number outside gives an
    // empty text.
    void searchStatusTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Подтвержден";
        QTest::newRow("1") << 1 << "По данному аккаунту еще нет информации в ЕСИА";
        QTest::newRow("2") << 2 << "Идет проверка наличия в ЕСИА";
        QTest::newRow("3") << 3 << "Подписант не найден в ЕСИА";
        QTest::newRow("4") << 4 << "";
        QTest::newRow("-1") << -1 << "";
    }

    void searchStatusTexts()
    {
        QFETCH(int, status);
        // QTEST compares with the column named "text" of the current row, so that column needs no
        // QFETCH.
        QTEST(esiaSearchStatusText(status), "text");
    }
};

TELVARION_TEST(DocumentSignerItemTest)
#include "DocumentSignerItemTest.moc"
