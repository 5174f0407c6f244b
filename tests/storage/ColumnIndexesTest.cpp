/*
 * Checks that reading columns through a remembered index gives the same values as QSqlQuery's own
 * lookup by name. DaoQueries::select() runs a callback per row, and the callbacks read through
 * RowValues or ColumnIndexes and compare with query.value(name). The cases that could mislead such
 * an index are nested queries, a name buffer that is reused, other letter case and unknown names.
 * The two tables made in init() share their column names but not their order.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/RowValues.h"

#include <QTest>

#include <cstring>

// Reads by position inside a ColumnIndexes must give what QSqlQuery::value(name) gives on the same rows.
class ColumnIndexesTest : public QObject
{
    Q_OBJECT

private:
    DatabaseManager m_manager;

    /** Every read of the given names, by name and through the index, side by side. */
    static void compareReads(const QSqlQuery &query, const QStringList &names)
    {
        for (const QString &name : names) {
            // Kept in a variable because constData() points into it. A failed QCOMPARE returns
            // from this helper alone: the test is marked failed, but its callback goes on.
            const QByteArray latin = name.toLatin1();
            QCOMPARE(RowValues::valueOf(query, latin.constData()), query.value(name));
            QCOMPARE(ColumnIndexes::value(query, name), query.value(name));
        }
    }

private slots:
    void init()
    {
        DatabaseFixture::freshDatabase();
        // In this table id is at position 0 and share at 2; in the next one it is the other way
        // round. A position carried over from one query to the other would therefore read a wrong
        // column.
        QVERIFY(DatabaseFixture::exec(QStringLiteral("CREATE TABLE outer_rows (id INTEGER, Name TEXT, share REAL)")));
        QVERIFY(DatabaseFixture::exec(QStringLiteral("CREATE TABLE inner_rows (share TEXT, name TEXT, id INTEGER)")));
        // The NULLs in Name and share make sure that null values are compared too.
        QVERIFY(DatabaseFixture::exec(
            QStringLiteral("INSERT INTO outer_rows VALUES (1, 'один', 0.5), (2, NULL, 1.5), (3, 'три', NULL)")));
        QVERIFY(DatabaseFixture::exec(
            QStringLiteral("INSERT INTO inner_rows VALUES ('a', 'x', 1), ('b', 'y', 2), ('c', 'z', 2)")));
    }

    void readsMatchReadsByName()
    {
        // Counted because the comparisons sit in the callback: with no rows, none of them would
        // run and the test would pass.
        int rows = 0;
        QVERIFY(DaoQueries::select(QStringLiteral("SELECT * FROM outer_rows"), {}, QString(),
                                   [&](const QSqlQuery &query) {
                                       // Names in another case than the table's find their column as by name.
                                       compareReads(query, {"id", "Name", "name", "SHARE"});
                                       ++rows;
                                   }));
        QCOMPARE(rows, 3);
    }

    void aQueryRunInsideARowKeepsItsOwnColumns()
    {
        QList<QVariantList> seen;
        QVERIFY(DaoQueries::select(
            QStringLiteral("SELECT * FROM outer_rows"), {}, QString(), [&](const QSqlQuery &outer) {
                // Compared before, during and after the inner query, so an index lost or
                // overwritten by the nested query shows up at one of these points.
                compareReads(outer, {"id", "name", "share"});
                // The same names lie at other positions in the inner rows.
                DaoQueries::select(QStringLiteral("SELECT * FROM inner_rows WHERE id = :id"),
                                   RowValues::binds({{"id", RowValues::intOf(outer, "id")}}), QString(),
                                   [&](const QSqlQuery &inner) {
                                       compareReads(inner, {"share", "name", "id"});
                                       compareReads(outer, {"id", "name", "share"});
                                       seen.append({RowValues::valueOf(outer, "share"),
                                                    RowValues::valueOf(inner, "share")});
                                   });
                compareReads(outer, {"share", "id", "name"});
            }));
        // Outer id 1 matches one inner row, id 2 matches two and id 3 none, which gives three
        // pairs. 0.5 goes with "a", and 1.5 with both "b" and "c".
        QCOMPARE(seen, (QList<QVariantList>{{0.5, "a"}, {1.5, "b"}, {1.5, "c"}}));
    }

    // The address of the name stays the same while its text changes. An index that trusted the
    // pointer alone would answer "share" with the value of "id".
    void aBufferThatHoldsAnotherNameIsLookedUpAgain()
    {
        // Eight bytes are enough for "share" with its terminator, the longest name copied in.
        char name[8] = "id";
        QVariantList read;
        QVariantList byName;
        QVERIFY(DaoQueries::select(QStringLiteral("SELECT * FROM outer_rows"), {}, QString(),
                                   [&](const QSqlQuery &query) {
                                       std::strcpy(name, "id");
                                       read.append(RowValues::valueOf(query, name));
                                       std::strcpy(name, "share");
                                       read.append(RowValues::valueOf(query, name));
                                       byName << query.value(QStringLiteral("id")) << query.value(QStringLiteral("share"));
                                   }));
        QCOMPARE(read, byName);
        // Written out for the first two rows, so the test does not rest on the by-name reads
        // alone. The third row, with its NULL share, is covered by the comparison above.
        QCOMPARE(read.mid(0, 4), (QVariantList{1, 0.5, 2, 1.5}));
    }

    void anUnknownNameReadsAsByName()
    {
        QVERIFY(DaoQueries::select(QStringLiteral("SELECT id AS renamed FROM outer_rows"), {}, QString(),
                                   [&](const QSqlQuery &query) {
                                       // One call covers one message, so it is repeated for each
                                       // row, and it has to come before the read that triggers the
                                       // warning.
                                       QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::value: unknown field name 'id'");
                                       QVERIFY(!RowValues::valueOf(query, "id").isValid());
                                       // The alias is the name that counts, and it finds the first
                                       // column.
                                       QCOMPARE(RowValues::valueOf(query, "renamed"), query.value(0));
                                   }));
    }
};

TELVARION_TEST(ColumnIndexesTest)
#include "ColumnIndexesTest.moc"
