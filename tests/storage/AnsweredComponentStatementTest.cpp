/*
 * Runs the insert and upsert statement texts against a real SQLite file and checks which row
 * survives when two rows share a key. init() rebuilds the table and stores one row with a text
 * answer; a test then writes one more row through run() and reads the table back through rows().
 * The new rows start from blankRow(), which has the same key columns as the stored row, so a
 * conflict is the normal case. The helpers find the database by its connection name, so
 * initTestCase() must have opened it first.
 */
#include "TestRegistry.h"

#include "common/constants/DatabaseNames.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A named connection leaves the process's default connection alone.
const QString connectionName = QStringLiteral("answered-component-statements");

// The indented form puts line breaks into the text: an empty list becomes "[", newline, "]",
// newline, and a list with 1 gets a further line for its element. The statements under test see
// this text, not a parsed list.
QString indentedList(const QJsonArray &list)
{
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
}

// One row without an answer: every answer column NULL and an empty list.
QVariantMap blankRow(const QString &header, const QString &uuid)
{
    // Each column first gets a null of type string, so run() finds an entry for every placeholder;
    // the lines below then replace some of them.
    QVariantMap row;
    for (const QString &column : DatabaseNames::answeredComponentColumns)
        row.insert(column, QVariant(QVariant::String));
    // These identifying values are the same for the stored row and for the rows the tests add,
    // which is what makes them collide. A test that needs a second row has to change one of them,
    // as the answeredPosition test does.
    row[QStringLiteral("id")] = 7;
    row[QStringLiteral("chainId")] = 3;
    row[QStringLiteral("answeredPosition")] = 0;
    row[QStringLiteral("questionId")] = 5;
    row[QStringLiteral("executionId")] = 11;
    row[QStringLiteral("header")] = header;
    row[QStringLiteral("uuid")] = uuid;
    // Still NULL for the database; just the type of the null changes from string to double.
    row[QStringLiteral("numericAnswer")] = QVariant(QVariant::Double);
    row[QStringLiteral("latitude")] = QVariant(QVariant::Double);
    row[QStringLiteral("longitude")] = QVariant(QVariant::Double);
    // "No list" is stored as text rather than NULL, so a plain NULL check on this column would
    // take a blank row for an answered one.
    row[QStringLiteral("listAnswer")] = indentedList({});
    return row;
}

} // namespace

class AnsweredComponentStatementTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Fetched by name on each call instead of being kept in a member, because a handle still held
    // would be in use when cleanupTestCase() removes the connection.
    QSqlDatabase database() const { return QSqlDatabase::database(connectionName); }

    // Prepares the statement, binds one row by name and executes it. A failure is printed with the
    // driver's text and returned as false, so the caller's QVERIFY marks the place.
    bool run(const QString &statement, const QVariantMap &row)
    {
        QSqlQuery query(database());
        if (!query.prepare(statement)) {
            qWarning() << query.lastError().text();
            return false;
        }
        // A column "header" is bound to ":header". A column missing from the row yields an invalid
        // QVariant, which is bound as NULL.
        for (const QString &column : DatabaseNames::answeredComponentColumns)
            query.bindValue(QLatin1Char(':') + column, row.value(column));
        const bool ok = query.exec();
        if (!ok)
            qWarning() << query.lastError().text();
        return ok;
    }

    // Reads the whole table into maps keyed by column name. Rows with equal ids come in no fixed
    // order, so a test with two such rows should compare just their number.
    QList<QVariantMap> rows()
    {
        QList<QVariantMap> result;
        QSqlQuery query(QStringLiteral("SELECT * FROM answeredcomponentdata ORDER BY id"), database());
        while (query.next()) {
            QVariantMap row;
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i), query.value(i));
            result.append(row);
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The local handle ends with this function; the connection itself stays registered under
        // its name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(m_dir.filePath(QStringLiteral("answers.sqlite")));
        QVERIFY(db.open());
    }

    void init()
    {
        // The database file lives for the whole run, so the rows of the previous test have to go
        // before the table is made again.
        QSqlQuery query(database());
        QVERIFY(query.exec(QStringLiteral("DROP TABLE IF EXISTS answeredcomponentdata")));
        QVERIFY2(query.exec(ExecutionTableStatements::answeredcomponentdata), qPrintable(query.lastError().text()));
        // The starting row is written with the plain body, not with the upsert, so a broken upsert
        // shows up in the tests and not here.
        QVERIFY(run(QStringLiteral("INSERT OR REPLACE") + DatabaseNames::answeredComponentBody,
                    [] {
                        QVariantMap row = blankRow(QStringLiteral("stored"), QStringLiteral("uuid-stored"));
                        row[QStringLiteral("stringAnswer")] = QStringLiteral("stored answer");
                        return row;
                    }()));
    }

    void cleanupTestCase()
    {
        // The temporary handle is gone by the end of this statement, so no handle of this class is
        // open when the connection is removed.
        QSqlDatabase::database(connectionName).close();
        QSqlDatabase::removeDatabase(connectionName);
    }

    void upsertKeepsAStoredAnswerUnlessTheNewRowCarriesOne_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("replaces");

        // Seven cases run under both verbs, fourteen in all, because the outcome must not depend
        // on how the statement begins.
        for (const QString &verb : {QStringLiteral("INSERT"), QStringLiteral("INSERT OR REPLACE")}) {
            const QByteArray v = verb.toUtf8();
            QTest::addRow("%s, no answer", v.constData()) << verb << QString() << QVariant() << false;
            QTest::addRow("%s, list of one element", v.constData())
                << verb << "listAnswer" << QVariant(indentedList({1})) << true;
            // Empty text is a value and counts as an answer; NULL does not.
            QTest::addRow("%s, empty text", v.constData()) << verb << "stringAnswer" << QVariant(QString("")) << true;
            QTest::addRow("%s, text", v.constData()) << verb << "stringAnswer" << QVariant(QString("new")) << true;
            // Zero is an answer too, so the statement has to test for NULL and not for a non-zero
            // number.
            QTest::addRow("%s, number zero", v.constData()) << verb << "numericAnswer" << QVariant(0.0) << true;
            // Half a position is no answer; bothCoordinatesCountAsAnAnswer() covers the full pair.
            QTest::addRow("%s, latitude alone", v.constData()) << verb << "latitude" << QVariant(55.75) << false;
            // The compact text "[1]" holds an element, yet the stored row is expected to stay: a
            // list counts here in the indented form that indentedList() writes.
            QTest::addRow("%s, short list text", v.constData())
                << verb << "listAnswer" << QVariant(QString("[1]")) << false;
        }
    }

    void upsertKeepsAStoredAnswerUnlessTheNewRowCarriesOne()
    {
        QFETCH(QString, verb);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, replaces);

        QVariantMap row = blankRow(QStringLiteral("new header"), QStringLiteral("uuid-new"));
        // An empty column name marks the "no answer" case, where the blank row goes in unchanged.
        if (!column.isEmpty())
            row[column] = value;
        QVERIFY(run(verb + DatabaseNames::answeredComponentUpsert, row));

        const QList<QVariantMap> stored = rows();
        // The keys are equal, so there is one row whether the new one won or lost.
        QCOMPARE(stored.size(), 1);
        if (replaces) {
            // Every other column follows the new row as well.
            QCOMPARE(stored.first().value("header").toString(), QStringLiteral("new header"));
            QCOMPARE(stored.first().value("uuid").toString(), QStringLiteral("uuid-new"));
            // The answer has to come back as it was bound, for instance 0.0 as 0.0 and not as
            // NULL.
            QCOMPARE(stored.first().value(column), value);
        } else {
            // The statement itself succeeds in this branch as well; it just leaves the header,
            // uuid and answer of the stored row as they were.
            QCOMPARE(stored.first().value("header").toString(), QStringLiteral("stored"));
            QCOMPARE(stored.first().value("uuid").toString(), QStringLiteral("uuid-stored"));
            QCOMPARE(stored.first().value("stringAnswer").toString(), QStringLiteral("stored answer"));
        }
    }

    void bothCoordinatesCountAsAnAnswer()
    {
        QVariantMap row = blankRow(QStringLiteral("checked in"), QStringLiteral("uuid-geo"));
        row[QStringLiteral("latitude")] = 55.75;
        row[QStringLiteral("longitude")] = 37.61;
        QVERIFY(run(QStringLiteral("INSERT") + DatabaseNames::answeredComponentUpsert, row));
        QCOMPARE(rows().first().value("header").toString(), QStringLiteral("checked in"));
        // The new row replaces the old one whole: the text answer is not merged in but becomes
        // NULL.
        QVERIFY(rows().first().value("stringAnswer").isNull());
    }

    void upsertInsertsANewKeyAndTellsKeysApartByAnsweredPosition()
    {
        QVariantMap row = blankRow(QStringLiteral("second copy"), QStringLiteral("uuid-copy"));
        // The id stays 7 and just the position differs, 1 against the stored 0, which is enough
        // for a second row.
        row[QStringLiteral("answeredPosition")] = 1;
        QVERIFY(run(QStringLiteral("INSERT") + DatabaseNames::answeredComponentUpsert, row));
        const QList<QVariantMap> stored = rows();
        QCOMPARE(stored.size(), 2);
    }

    void insertOrIgnoreLeavesAStoredKey()
    {
        QVariantMap row = blankRow(QStringLiteral("ignored"), QStringLiteral("uuid-ignored"));
        // The new row does carry an answer, so with the upsert it would win; here the conflict
        // alone decides and the stored row stays.
        row[QStringLiteral("stringAnswer")] = QStringLiteral("would replace");
        QVERIFY(run(QStringLiteral("INSERT OR IGNORE") + DatabaseNames::answeredComponentBody, row));
        QCOMPARE(rows().size(), 1);
        QCOMPARE(rows().first().value("header").toString(), QStringLiteral("stored"));
    }
};

TELVARION_TEST(AnsweredComponentStatementTest)
#include "AnsweredComponentStatementTest.moc"
