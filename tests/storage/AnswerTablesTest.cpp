/*
 * Checks how ExecutionDao stores and reads back answers and what hangs on them: answered chains
 * and components, signers, sign requests, geo and track points, file attachments and quick input
 * texts. The helpers build rows of execution 5, chain 2 and question 3 by default, and tests vary
 * parts of that key to see which rows a call reaches. Where a stored value differs from the one a
 * reader returns, such as NULL read as -1, the tests look at the column with SQL as well. Order
 * matters in the set-up: an answered component is saved before the sign requests that refer to it.
 */
#include "DatabaseFixture.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "common/constants/DatabaseNames.h"
#include "storage/dao/AnswerRows.h"
#include "storage/dao/ExecutionDao.h"

using namespace DatabaseFixture;

namespace {

// The default key is chain 2, position 0, question 3, execution 5. The uuid is made from the id
// alone, so rows that differ only in chain, position or question share it.
AnsweredComponentData answered(int id, int chainId = 2, int answeredPosition = 0)
{
    AnsweredComponentData component;
    component.id = id;
    component.chainId = chainId;
    component.answeredPosition = answeredPosition;
    component.questionId = 3;
    component.executionId = 5;
    component.uuid = QStringLiteral("uuid-%1").arg(id);
    return component;
}

ExecutionData header(int id, const QString &sId)
{
    ExecutionData execution;
    execution.id = id;
    execution.sId = sId;
    return execution;
}

// The end time is one more than the start, 200 giving 201, so a reader that mixed up the two would
// be noticed.
AnsweredGeoPointData geoPoint(double latitude, double longitude, int position, qint64 time)
{
    // The key's numbers are the saver's to set.
    return AnsweredGeoPointData(0, 99, 99, 99, 99, 99, latitude, longitude, position, time, time + 1);
}

// A row's key as "id/chain/position/question/execution", to compare lists by their order.
QStringList keysOf(const QList<AnsweredComponentData> &rows)
{
    // The position inside the question isn't part of the text: component 3 of chain 2, position 0,
    // question 30, execution 5 is "3/2/0/30/5", whatever its place in the question.
    QStringList keys;
    for (const AnsweredComponentData &row : rows) {
        keys.append(QStringLiteral("%1/%2/%3/%4/%5")
                        .arg(row.id)
                        .arg(row.chainId)
                        .arg(row.answeredPosition)
                        .arg(row.questionId)
                        .arg(row.executionId));
    }
    return keys;
}

// Rows of every shape a write meets: no answer, text, number, list, check-in, geo stamp, maps, another key.
QList<AnsweredComponentData> variedRows()
{
    // Neighbouring rows fill different columns, so a value carried over from one row to the next
    // would show, such as the text of row 1 in row 2.
    AnsweredComponentData text = answered(1);
    text.stringAnswer = QStringLiteral("текст");
    text.header = QStringLiteral("header");
    text.endTime = 1700000000;
    AnsweredComponentData number = answered(2);
    number.numericAnswer = 0.1;
    number.isRequired = true;
    // This row stands at chain position 1, which gives it a different key from the others in more
    // than its id.
    AnsweredComponentData list = answered(3, 2, 1);
    list.listAnswer = {17, 18};
    list.subChainsColors = {{1, QStringLiteral("#fff")}};
    list.enabledElements = {4};
    AnsweredComponentData checkIn = answered(4);
    checkIn.checkInAnswer = CheckInAnswer(true, 55.75, 37.61, 25);
    checkIn.geoValue = AnswerGeoData({55.7, 37.6}, 1700000001, 5.5f, 1.25f, GeoStatus(GeoStatus::Valid));
    checkIn.code = QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // The order is used by writesByPositionStoreWhatNamedBindsStored, which takes the text row by
    // index 1 and the list row by index 3.
    return {answered(5), text, number, list, checkIn};
}

QList<QVariantList> answeredTable()
{
    // Ordering by rowid makes a comparison of two results cover the order the rows stand in as
    // well as their values.
    return rows(QStringLiteral("SELECT * FROM answeredcomponentdata ORDER BY rowid"));
}

// Keeps the order of the items, because the quick input test expects the older text first.
QStringList quickTexts(const QList<QuickInputItem> &items)
{
    QStringList texts;
    for (const QuickInputItem &item : items)
        texts.append(item.stringAnswer);
    return texts;
}

} // namespace

class AnswerTablesTest : public QObject
{
    Q_OBJECT

private:
    ExecutionDao m_dao;

private slots:
    void init() { freshDatabase(); }

    void answeredChainPositions()
    {
        // With no chains stored the result is a present 0, not an empty optional.
        QCOMPARE(m_dao.getMaxAnsweredPosition(5), boost::optional<int>(0));

        // Execution 5 gets the positions 1, 3 and 2. Position 9 belongs to a chain without an
        // execution, so the highest position of execution 5 must be 3 and not 9.
        QVERIFY(m_dao.saveAnsweredChains({AnsweredChainData(1, 1, 0, 5, "a", {}, {}, 0, {}),
                                          AnsweredChainData(2, 3, 1, 5, "b", {}, {}, 2, {}),
                                          AnsweredChainData(1, 2, 2, 5, "c", {}, {}, 0, {}),
                                          AnsweredChainData(1, 9, 0, boost::none, "no execution", {}, {}, 0, {})},
                                         true));
        QCOMPARE(m_dao.getMaxAnsweredPosition(5), boost::optional<int>(3));
        // The chain saved without an execution is found under execution 0 and reads back with 0,
        // not with an empty optional.
        QCOMPARE(m_dao.getAnsweredChainsByExecution(0).value(0).executionId, boost::optional<int>(0));
        QCOMPARE(m_dao.getAnsweredChainsByExecutionAndId(5, 2).value(0).shuffleType, 2);

        MessageCatcher catcher;
        // The positions are asked for as 2, 1 and the chains come back as 1, 2, so the result
        // follows the position and not the request.
        const QList<AnsweredChainData> chains = m_dao.getAnsweredChainsAtPositions(5, 1, {2, 1});
        QCOMPARE(chains.size(), 2);
        QCOMPARE(chains.at(0).answeredPosition, 1);
        QCOMPARE(chains.at(1).answeredPosition, 2);
        // An empty list of positions gives an empty result, and the count below shows that it
        // doesn't cause a warning either.
        QVERIFY(m_dao.getAnsweredChainsAtPositions(5, 1, {}).isEmpty());
        QCOMPARE(catcher.count(QtWarningMsg), 0);
    }

    void answeredComponentColumnsReadBack()
    {
        AnsweredComponentData full = answered(1);
        // Zero is a given answer and must not read back as a missing one; the second row, which
        // has no number, must read back as an empty optional.
        full.numericAnswer = 0.0;
        full.stringAnswer = QStringLiteral("");
        full.listAnswer = {3};
        full.enabledElements = {1, 2};
        full.isChainCheckedAnswer = {true, false};
        full.checkInAnswer = CheckInAnswer(true, 55.75, 37.61, 50.0f);
        full.subChainsColors = {{2, QStringLiteral("#FF0000")}};
        full.code = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        full.geoValue = AnswerGeoData({55.5, 37.5}, 1700000000, 3.5f, 1.0f, GeoStatus(GeoStatus::Fake));
        full.componentType = ComponentType(ComponentType::ListSingleChoice);
        AnsweredComponentData empty = answered(2);
        empty.checkInAnswer = CheckInAnswer(false, 1.0, 2.0, 3.0f);
        QVERIFY(m_dao.saveAnsweredComponents({full, empty}, QStringLiteral("INSERT OR REPLACE")));
        // Takes away one part of the second row's check-in after the save. Its other values are
        // still stored, but the reader must then give no check-in at all, not one with a made-up
        // radius.
        QVERIFY(exec(QStringLiteral("UPDATE answeredcomponentdata SET radius = NULL WHERE id = 2")));

        // A list without elements is stored as the text of an empty JSON array, line breaks
        // included, and not as NULL. It reads back as an empty list.
        QCOMPARE(column(QStringLiteral("SELECT listAnswer FROM answeredcomponentdata WHERE id = 2")),
                 QVariantList{"[\n]\n"});
        // Several codes share one column, joined by commas.
        QCOMPARE(column(QStringLiteral("SELECT code FROM answeredcomponentdata WHERE id = 1")), QVariantList{"A,B"});

        const QList<AnsweredComponentData> read = m_dao.getAnsweredComponentsByAnsweredChain(5, 2, 0);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0), full);
        // The list passes through JSON, where numbers are doubles, so the 3 saved as an int
        // returns as a double. The comparison with full still holds because QVariant converts
        // numbers before comparing them.
        QCOMPARE(read.at(0).listAnswer.value(0).type(), QVariant::Double);
        QCOMPARE(read.at(1).numericAnswer, boost::optional<double>());
        QVERIFY(read.at(1).listAnswer.isEmpty());
        QVERIFY(!read.at(1).checkInAnswer);

        // When no row matches, the call returns false and leaves the caller's string alone. When
        // the row exists with an empty answer it returns true and overwrites the string, so the
        // return value is what tells the two cases apart.
        QString answer = QStringLiteral("untouched");
        QVERIFY(!m_dao.getStringAnswer(answer, 5, 2, 0, 3, 99));
        QCOMPARE(answer, QStringLiteral("untouched"));
        QVERIFY(m_dao.getStringAnswer(answer, 5, 2, 0, 3, 1));
        QCOMPARE(answer, QString());
        QCOMPARE(m_dao.getAnsweredComponentByUuid(QStringLiteral("uuid-2"))->id, 2);
        QVERIFY(!m_dao.getAnsweredComponentByUuid(QStringLiteral("none")));
    }

    void savingAChainKeepsStoredAnswers()
    {
        AnsweredComponentData stored = answered(1);
        stored.stringAnswer = QStringLiteral("given");
        QVERIFY(m_dao.saveAnsweredComponents({stored}, QStringLiteral("INSERT OR REPLACE")));

        MessageCatcher catcher;
        // Has the same key as the stored row and a new header, but no answer: this is what a chain
        // built again looks like beside answers already given.
        AnsweredComponentData blank = answered(1);
        blank.header = QStringLiteral("rebuilt");
        // Row 2 is new and is added; row 1 exists and stays as it is. Skipping it counts as
        // success and gives no warning.
        QVERIFY(m_dao.saveNewAnsweredComponents({blank, answered(2)}));
        // A row without an answer must not wipe the stored one in a merge, so "given" is still
        // there afterwards.
        QVERIFY(m_dao.mergeAnsweredComponents({blank}, QStringLiteral("INSERT OR REPLACE")));
        QCOMPARE(catcher.count(QtWarningMsg), 0);
        QCOMPARE(m_dao.getAnsweredComponentsByExecution(5).size(), 2);
        QCOMPARE(m_dao.getAnsweredComponentsByExecutionAndId(5, 1).value(0).stringAnswer, QStringLiteral("given"));

        // Once the incoming row has an answer of its own, it wins as a whole: the header becomes
        // "rebuilt" and the old text goes, although the new answer is of another kind.
        blank.listAnswer = {7};
        QVERIFY(m_dao.mergeAnsweredComponents({blank}, QStringLiteral("INSERT OR REPLACE")));
        const AnsweredComponentData merged = m_dao.getAnsweredComponentsByExecutionAndId(5, 1).value(0);
        QCOMPARE(merged.header, QStringLiteral("rebuilt"));
        QVERIFY(merged.stringAnswer.isEmpty());
    }

    // The index by question finds a chain's and a question's rows; every reader still lists them as the
    // table does, in the order they were written, also where the index would give them by question.
    void readersListRowsInWrittenOrderBesideTheQuestionIndex()
    {
        QVERIFY(m_dao.saveExecution(header(5, QStringLiteral("g-5")), true));
        // id, chain, chain position, question, position in the question, execution: written out of key
        // order, with component 1 in two questions and positions shared between questions.
        const QList<QList<int>> written = {{3, 2, 0, 30, 1, 5}, {1, 2, 0, 20, 1, 5}, {2, 2, 1, 30, 2, 5},
                                           {1, 2, 0, 10, 1, 5}, {4, 2, 0, 10, 2, 6}, {2, 2, 0, 20, 2, 5},
                                           {5, 3, 0, 10, 1, 5}, {1, 2, 1, 20, 1, 5}, {4, 2, 0, 20, 1, 5}};
        QList<AnsweredComponentData> rows;
        for (const QList<int> &key : written) {
            AnsweredComponentData row = answered(key.at(0), key.at(1), key.at(2));
            row.questionId = key.at(3);
            row.position = key.at(4);
            row.executionId = key.at(5);
            // The guid matches the header saved above for the rows of execution 5. The one row of
            // execution 6 gets a null guid and must not turn up in the lists, which leaves eight
            // of the nine rows in the first one.
            row.sExecutionId = key.at(5) == 5 ? QStringLiteral("g-5") : QString();
            rows.append(row);
        }
        QVERIFY(m_dao.saveAnsweredComponents(rows, QStringLiteral("INSERT OR REPLACE")));

        // Collects the results of seven readers that narrow the rows by different parts of the
        // key. It runs twice, with the index and without it.
        const auto read = [this] {
            return QList<QStringList>{keysOf(m_dao.getAnsweredComponentsByExecution(5)),
                                      keysOf(m_dao.getAnsweredComponentsByExecutionAndSId(5, QStringLiteral("g-5"))),
                                      keysOf(m_dao.getAnsweredComponentsByExecutionAndChain(5, 2)),
                                      keysOf(m_dao.getAnsweredComponentsByAnsweredChain(5, 2, 0)),
                                      keysOf(m_dao.getAnsweredComponentsByQuestion(5, 2, 0, 20)),
                                      keysOf(m_dao.getAnsweredComponentsByAnsweredChainAndId(5, 2, 0, 1)),
                                      keysOf(m_dao.getAnsweredComponentsByExecutionAndId(5, 1))};
        };
        const QList<QStringList> indexed = read();
        // The questions run 30, 20, 30, 10, 20, 10, 20, 20, just as written; a list in index order
        // would bring question 10 to the front.
        QCOMPARE(indexed.at(0), (QStringList{"3/2/0/30/5", "1/2/0/20/5", "2/2/1/30/5", "1/2/0/10/5", "2/2/0/20/5",
                                             "5/3/0/10/5", "1/2/1/20/5", "4/2/0/20/5"}));
        QCOMPARE(indexed.at(3), (QStringList{"3/2/0/30/5", "1/2/0/20/5", "1/2/0/10/5", "2/2/0/20/5", "4/2/0/20/5"}));
        // With the index gone SQLite has to find the rows another way. Equal results therefore
        // also cover the five lists that aren't spelled out above.
        QVERIFY(exec(QStringLiteral("DROP INDEX answeredcomponentdata_by_question")));
        QCOMPARE(indexed, read());
    }

    // Rows bound by position store what the statements with a named value per column stored.
    void writesByPositionStoreWhatNamedBindsStored_data()
    {
        // The number selects both the DAO method and the SQL statement that the test body compares
        // it with, so the three places have to keep the same numbering.
        QTest::addColumn<int>("write");
        QTest::newRow("replace") << 0;
        QTest::newRow("new rows only") << 1;
        QTest::newRow("merge") << 2;
    }

    void writesByPositionStoreWhatNamedBindsStored()
    {
        QFETCH(int, write);
        const QList<AnsweredComponentData> batch = variedRows();
        // Stored before the write: rows 1 and 3 with other answers, row 9 apart.
        QList<AnsweredComponentData> before = {answered(9), batch.at(1), batch.at(3)};
        before[1].stringAnswer = QStringLiteral("stored");
        before[2].listAnswer = {1};
        // Replace and merge use the same verb; what sets them apart is the rest of the statement,
        // chosen below. Number 2 takes the upsert text, 0 and 1 the plain body.
        const QStringList verbs = {QStringLiteral("INSERT OR REPLACE"), QStringLiteral("INSERT OR IGNORE"),
                                   QStringLiteral("INSERT OR REPLACE")};
        const QString named =
            verbs.at(write) + (write == 2 ? DatabaseNames::answeredComponentUpsert : DatabaseNames::answeredComponentBody);

        // The same start is stored for both ways of writing: first these rows and the batch
        // through the DAO, then, after the table is emptied, the same two steps with named values.
        QVERIFY(m_dao.saveAnsweredComponents(before, QStringLiteral("INSERT OR REPLACE")));
        const bool written = write == 0   ? m_dao.saveAnsweredComponents(batch, verbs.at(0))
                             : write == 1 ? m_dao.saveNewAnsweredComponents(batch)
                                          : m_dao.mergeAnsweredComponents(batch, verbs.at(2));
        QVERIFY(written);
        const QList<QVariantList> byPosition = answeredTable();
        // Three rows were there and five are written, but rows 1 and 3 are in both lists, so 3 + 5
        // - 2 = 6 remain.
        QCOMPARE(byPosition.size(), 6);

        QVERIFY(exec(QStringLiteral("DELETE FROM answeredcomponentdata")));
        // Writes one row at a time and stops at the first failure. The statement is prepared anew
        // for each row, so no bound value can carry over from the row before.
        const auto runNamed = [](const QString &statement, const QList<AnsweredComponentData> &rows) {
            for (const AnsweredComponentData &row : rows) {
                QSqlQuery query;
                if (!query.prepare(statement))
                    return false;
                const QVariantMap values = AnswerRows::answeredComponentRow(row);
                // The map's keys are placeholder names without their colon, so it is added here to
                // match the statement.
                for (auto value = values.cbegin(); value != values.cend(); ++value)
                    query.bindValue(QLatin1Char(':') + value.key(), value.value());
                if (!query.exec())
                    return false;
            }
            return true;
        };
        // The earlier rows go in with a plain replace in each case; only the batch uses the
        // statement under test.
        QVERIFY(runNamed(QStringLiteral("INSERT OR REPLACE") + DatabaseNames::answeredComponentBody, before));
        QVERIFY(runNamed(named, batch));
        QCOMPARE(byPosition, answeredTable());
    }

    void channelUpdatesSetOnlySingleChoices()
    {
        AnsweredComponentData multiple = answered(2);
        multiple.listAnswer = {1, 2};
        QVERIFY(m_dao.saveAnsweredComponents({answered(1), multiple}, QStringLiteral("INSERT OR REPLACE")));

        // The first answer is a single value for a list, the second a list of values for check
        // boxes. Both rows exist, so a row left unchanged was passed over and not missed.
        const QVector<SelectedComponentAnswerData> answers = {
            SelectedComponentAnswerData(1, ServerComponentType(ServerComponentType::List), 4, 2, 5, 3, 0, "new-1"),
            SelectedComponentAnswerData(2, ServerComponentType(ServerComponentType::CheckBox), QVariantList{3}, 2, 5,
                                        3, 0, "new-2"),
        };
        // The call succeeds although the check box answer isn't applied.
        QVERIFY(m_dao.updateListAnswersBySId(answers, QString()));

        const AnsweredComponentData single = m_dao.getAnsweredComponentsByExecutionAndId(5, 1).value(0);
        QCOMPARE(single.listAnswer, (QVector<QVariant>{4.0}));
        QCOMPARE(single.uuid, QStringLiteral("new-1"));
        const AnsweredComponentData kept = m_dao.getAnsweredComponentsByExecutionAndId(5, 2).value(0);
        // Neither the answers nor the uuid of the multiple choice row change; taking over "new-2"
        // alone would detach the row from its old uuid.
        QCOMPARE(kept.listAnswer, (QVector<QVariant>{1.0, 2.0}));
        QCOMPARE(kept.uuid, QStringLiteral("uuid-2"));

        // Finds the row by the uuid that the update above gave it, so this step depends on that
        // one. It sets the end time along with the answer.
        QVERIFY(m_dao.updateListAnswerByUuid(9, 1234, QByteArrayLiteral("new-1")));
        const AnsweredComponentData byUuid = m_dao.getAnsweredComponentsByExecutionAndId(5, 1).value(0);
        QCOMPARE(byUuid.listAnswer, (QVector<QVariant>{9.0}));
        QCOMPARE(byUuid.endTime, qint64(1234));
    }

    void signersOfOneExecutionOnly()
    {
        QVERIFY(m_dao.saveExecution(header(5, QString()), true));
        QVERIFY(m_dao.saveExecution(header(6, QString()), true));
        // The two signers are alike except for the execution, 5 or 6, so a read, update or delete
        // that left the execution out would reach both.
        QVERIFY(m_dao.saveDocumentSigner(
            DocumentSignerDbItem(12, 34, 0, "Signer", "simple", 1, 2, 5, QString(), {}, false), true));
        QVERIFY(m_dao.saveDocumentSigner(
            DocumentSignerDbItem(12, 34, 0, "Signer", "simple", 1, 2, 6, QString(), {}, false), true));

        const QList<DocumentSignerDbItem> ofFive = m_dao.getDocumentSignersByExecution(5, QString());
        QCOMPARE(ofFive.size(), 1);
        // The signer was saved with a null guid, and reads back with a dash in its place.
        QCOMPARE(ofFive.first().sExecutionId, QStringLiteral("-"));

        // The signing screen hands over an assigned empty appeal id, not a null one.
        DocumentSignerDbItem found = ofFive.first();
        found.appealId = QStringLiteral("");
        // The new status is written to the signer of execution 5 alone; the check at the end finds
        // the signer of 6 with its status still 2.
        found.searchStatus = 0;
        QVERIFY(m_dao.updateDocumentSigner(found));
        QVERIFY(m_dao.deleteDocumentSigner(found));
        QVERIFY(m_dao.getDocumentSignersByExecution(5, QString()).isEmpty());
        const QList<DocumentSignerDbItem> ofSix = m_dao.getDocumentSignersByExecution(6, QString());
        QCOMPARE(ofSix.size(), 1);
        QCOMPARE(ofSix.first().searchStatus, 2);
    }

    void appealSignersStandApart()
    {
        // The signer names its appeal by this id, so the appeal's row is put in place first.
        QVERIFY(exec(QStringLiteral("INSERT INTO activitydbitem (vaskId) VALUES ('appeal')")));
        QVERIFY(m_dao.saveExecution(header(5, QString()), true));
        const DocumentSignerDbItem ofAppeal(12, 34, 0, "Signer", "simple", 1, 2, QStringLiteral("appeal"), {}, true);
        QVERIFY(m_dao.saveDocumentSigner(ofAppeal, true));
        QVERIFY(m_dao.saveDocumentSigner(
            DocumentSignerDbItem(12, 34, 0, "Signer", "simple", 1, 2, 5, QString(), {}, false), true));
        // A signer of an appeal has no execution, and that is stored as NULL in both columns. The
        // expression gives 1 only when both are NULL.
        QCOMPARE(column(QStringLiteral("SELECT executionId IS NULL AND sExecutionId IS NULL FROM documentsigners "
                                       "WHERE appealId = 'appeal'")),
                 QVariantList{1});

        const QList<DocumentSignerDbItem> read = m_dao.getDocumentSignersByAppeal(QStringLiteral("appeal"));
        QCOMPARE(read.size(), 1);
        // The reader turns the NULL number into -1 but leaves the guid null.
        QCOMPARE(read.first().executionId, -1);
        QVERIFY(read.first().sExecutionId.isNull());

        // The item deleted is the one just read, with -1 for its execution, so the delete has to
        // find the row whose stored number is NULL. The signer of execution 5 with the same other
        // values must stay.
        QVERIFY(m_dao.deleteDocumentSigner(read.first()));
        QVERIFY(m_dao.getDocumentSignersByAppeal(QStringLiteral("appeal")).isEmpty());
        QCOMPARE(m_dao.getDocumentSignersByExecution(5, QString()).size(), 1);
    }

    void signRequestsHoldTheirAnsweredComponent()
    {
        QVERIFY(m_dao.saveExecution(header(5, QStringLiteral("x")), true));
        QVERIFY(m_dao.saveAnsweredComponents({answered(1)}, QStringLiteral("INSERT OR REPLACE")));
        const ComponentIdItem key(1, 2, 0, 3, 5, QStringLiteral("x"));
        QVERIFY(m_dao.saveAnsweredGeoPoints(key, {geoPoint(55.1, 37.1, 0, 100)}));
        // This constructor takes the question before the position, 3 and then 0, while the reader
        // below takes the position before the question.
        QVERIFY(m_dao.saveSignRequest(SignRequestDbItem(5, "in_process", 5, 1, 2, 3, 0), true));
        QVERIFY(m_dao.saveSignRequest(SignRequestDbItem(9, "completed", 5, 1, 2, 3, 0), true));

        const QList<SignRequestDbItem> requests = m_dao.getSignRequestsByComponent(5, 1, 2, 0, 3);
        QCOMPARE(requests.size(), 2);
        // The request with the higher id comes first, although it was saved second.
        QCOMPARE(requests.at(0).id, 9);
        QCOMPARE(requests.at(1).id, 5);
        // A request on a component belongs to no journal: the column holds NULL, as the select
        // below shows, and the reader gives -1.
        QCOMPARE(requests.at(0).journalId, -1);
        QCOMPARE(column(QStringLiteral("SELECT appealId IS NULL AND journalId IS NULL FROM signrequests WHERE id = 9")),
                 QVariantList{1});
        QCOMPARE(toSignRequest(requests.at(0)),
                 SignRequestItem(ComponentIdItem(1, 2, 0, 3, 5), 9, QStringLiteral("completed")));

        MessageCatcher catcher;
        // The sign requests refer to this component, so the foreign key stops the delete. The geo
        // point must survive too: a successful delete takes the points along, so a refused one
        // must not leave half of that work done.
        QVERIFY(!m_dao.deleteAnsweredComponents(5, QStringLiteral("x"), 2, 0));
        QVERIFY(catcher.contains(QStringLiteral("DELETE ERROR: FOREIGN KEY constraint failed")));
        QCOMPARE(rowCount(QStringLiteral("answeredcomponentdata")), 1);
        QCOMPARE(m_dao.getAnsweredGeoPoints(5, 2, 0, 1).size(), 1);

        // Changes request 5 alone by its id; it is still second in the list, after 9.
        QVERIFY(m_dao.updateSignRequestStatus(5, QStringLiteral("completed")));
        QCOMPARE(m_dao.getSignRequestsByComponent(5, 1, 2, 0, 3).at(1).status, QStringLiteral("completed"));
    }

    void journalRequestsOfAnAppeal()
    {
        // This request hangs on a journal and not on a component, so its execution reads back as
        // -1.
        QVERIFY(m_dao.saveSignRequest(SignRequestDbItem(7, "completed", QString(), 4), true));
        const QList<SignRequestDbItem> withoutAppeal = m_dao.getSignRequestsByJournal(4, QStringLiteral(""));
        QCOMPARE(withoutAppeal.size(), 1);
        QCOMPARE(withoutAppeal.first().executionId, -1);
        QCOMPARE(toSignRequest(withoutAppeal.first()).journalId, 4);
        // A null appeal id finds nothing, not even the request that was saved with one, so a
        // caller has to pass an assigned string.
        QVERIFY(m_dao.getSignRequestsByJournal(4, QString()).isEmpty());
    }

    void polygonPointsReplaceAndGoWithTheirComponents()
    {
        QVERIFY(m_dao.saveExecution(header(5, QStringLiteral("x")), true));
        const ComponentIdItem key(1, 2, 0, 3, 5, QStringLiteral("x"));
        QVERIFY(m_dao.saveAnsweredGeoPoints(key, {geoPoint(55.1, 37.1, 0, 100), geoPoint(55.2, 37.2, 1, 200)}));

        QList<AnsweredGeoPointData> read = m_dao.getAnsweredGeoPoints(5, 2, 0, 1);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).latitude, 55.1);
        QCOMPARE(read.at(1).position, 1);
        QCOMPARE(read.at(1).startTime, qint64(200));
        QCOMPARE(read.at(1).endTime, qint64(201));
        // The point was built with 99 for its key numbers, so 3 and 5 here can only come from the
        // key passed to the save.
        QCOMPARE(read.at(0).questionId, 3);
        QCOMPARE(read.at(0).executionId, 5);

        // A save replaces the whole set of the key: one point takes the place of two, and an empty
        // list leaves none.
        QVERIFY(m_dao.saveAnsweredGeoPoints(key, {geoPoint(1, 2, 0, 300)}));
        QCOMPARE(m_dao.getAnsweredGeoPoints(5, 2, 0, 1).size(), 1);
        QVERIFY(m_dao.saveAnsweredGeoPoints(key, {}));
        QVERIFY(m_dao.getAnsweredGeoPoints(5, 2, 0, 1).isEmpty());

        // Deleting the chain copy's components takes its points.
        QVERIFY(m_dao.saveAnsweredGeoPoints(key, {geoPoint(1, 2, 0, 300)}));
        QVERIFY(m_dao.saveAnsweredComponents({answered(1)}, QStringLiteral("INSERT OR REPLACE")));
        QVERIFY(m_dao.deleteAnsweredComponents(5, QStringLiteral("x"), 2, 0));
        QVERIFY(m_dao.getAnsweredGeoPoints(5, 2, 0, 1).isEmpty());

        // And the execution's header takes those of its execution.
        QVERIFY(m_dao.saveExecution(header(5, QStringLiteral("y")), true));
        QVERIFY(m_dao.saveAnsweredGeoPoints(key, {geoPoint(1, 2, 0, 300)}));
        // This set has the same execution number 5 but the guid "y", and stands at chain position
        // 1.
        QVERIFY(m_dao.saveAnsweredGeoPoints(ComponentIdItem(1, 2, 1, 3, 5, QStringLiteral("y")), {geoPoint(1, 2, 0, 300)}));
        // The header is deleted by plain SQL, so the database itself has to remove the points.
        // Only those with the guid "x" may go, since the number 5 is shared by both headers.
        QVERIFY(exec(QStringLiteral("DELETE FROM executiondata WHERE id = 5 AND sId = 'x'")));
        QCOMPARE(column(QStringLiteral("SELECT sExecutionId FROM answeredgeopointdata")), QVariantList{"y"});
    }

    void trackPointsAccumulate()
    {
        const QList<AnsweredTrackPointData> points = {
            AnsweredTrackPointData(0, 5, 2, 0, 3, 1, 55.1, 37.1, 100, 1.5f, 4.0f, true, QString()),
            AnsweredTrackPointData(0, 5, 2, 0, 4, 1, 55.2, 37.2, 101, 1.5f, 4.0f, false, QString()),
        };
        // Saving the same points twice gives four rows and not two: each is saved with id 0 and
        // gets a new id, up to 4. Track points add up, where polygon points replace the earlier
        // set.
        QVERIFY(m_dao.saveAnsweredTrackPoints(points, false));
        QVERIFY(m_dao.saveAnsweredTrackPoints(points, false));

        MessageCatcher catcher;
        const QList<AnsweredTrackPointData> read = m_dao.getAnsweredTrackPoints(5, 2, 0, 1);
        QCOMPARE(read.size(), 4);
        // The rows come back in the order they were saved, so the second is the 55.2 of the first
        // save.
        QCOMPARE(read.at(1).latitude, 55.2);
        QCOMPARE(read.at(3).id, 4);
        QVERIFY(m_dao.deleteAnsweredTrackPoints(5, 2, 0, 1));
        QVERIFY(m_dao.getAnsweredTrackPoints(5, 2, 0, 1).isEmpty());
        QCOMPARE(catcher.count(QtWarningMsg), 0);
    }

    void fileAttachmentPositionAndTimeGoTogether()
    {
        // With no attachments stored the last id is 0.
        QCOMPARE(m_dao.getLastFileAttachmentId(), 0);
        const QDateTime created = QDateTime::fromMSecsSinceEpoch(1700000000123);
        // The coordinates are given as longitude, then latitude, as the select of the longitude
        // column confirms. The creation time has milliseconds, and the comparison with the whole
        // item expects them back.
        FileAttachmentData placed(1, 10, "/photo.jpg", {}, ComponentType(ComponentType::InputString), 0, 5, false,
                                  false, {37.6, 55.7}, created, {});
        // Has one coordinate instead of two, but a valid creation time. Without a full position
        // the time isn't read back either, so both come out empty.
        FileAttachmentData unplaced(2, 10, "/other.jpg", {}, ComponentType(), 0, 5, false, false, {37.6}, created, {});
        QVERIFY(m_dao.saveFileAttachment(placed, true));
        QVERIFY(m_dao.saveFileAttachment(unplaced, true));

        QCOMPARE(column(QStringLiteral("SELECT longitude FROM fileattachmentdata WHERE id = 1")), QVariantList{37.6});
        const QList<FileAttachmentData> read = m_dao.getFileAttachmentsByIds(5, {1, 2});
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0), placed);
        QVERIFY(read.at(1).coordinates.isEmpty());
        QVERIFY(!read.at(1).creationDateTime.isValid());
        QCOMPARE(m_dao.getLastFileAttachmentId(), 2);

        // Id 1 exists, but with 10 and not 11 as its second number. The delete succeeds without
        // removing anything, so a true result doesn't mean that a row went.
        QVERIFY(m_dao.deleteFileAttachment(
            FileAttachmentData(1, 11, {}, {}, ComponentType(), 0, 5, false, false, {}, {}, {})));
        QCOMPARE(m_dao.getFileAttachmentsByExecution(5).size(), 2);
        QVERIFY(m_dao.deleteFileAttachment(placed));
        QCOMPARE(m_dao.getFileAttachmentsByExecution(5).size(), 1);
    }

    void quickInputsKeepTheTwoNewestTexts_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("kept");

        QTest::newRow("three texts") << QStringList{"one", "two", "three"} << QStringList{"two", "three"};
        // Using a text again makes it the newest, so "one" moves behind "two" and isn't listed
        // twice.
        QTest::newRow("a text again") << QStringList{"one", "two", "one"} << QStringList{"two", "one"};
        QTest::newRow("one text twice") << QStringList{"one", "one"} << QStringList{"one"};
    }

    void quickInputsKeepTheTwoNewestTexts()
    {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, kept);

        const ComponentIdItem key(1, 2, 0, 3, 5);
        // Two texts of another appeal are stored first. Saving three for "appeal" must trim the
        // list of that appeal only and leave these two.
        QVERIFY(m_dao.saveQuickInput(QStringLiteral("other"), key, QStringLiteral("elsewhere"), true));
        QVERIFY(m_dao.saveQuickInput(QStringLiteral("other"), key, QStringLiteral("elsewhere too"), true));
        // indexOf() gives the first place of a text, so the execution follows the text: "one",
        // "two", "one" are saved under 5, 6 and 5. The read below passes a key of execution 5 and
        // still expects "two", so the texts are shared between executions of an appeal.
        for (const QString &text : saved)
            QVERIFY(m_dao.saveQuickInput(QStringLiteral("appeal"), ComponentIdItem(1, 2, 0, 3, 5 + saved.indexOf(text)),
                                         text, true));

        QCOMPARE(quickTexts(m_dao.getQuickInputs(QStringLiteral("appeal"), key)), kept);
        QCOMPARE(quickTexts(m_dao.getQuickInputs(QStringLiteral("other"), key)),
                 (QStringList{"elsewhere", "elsewhere too"}));

        QVERIFY(m_dao.deleteQuickInputsByAppeal(QStringLiteral("appeal")));
        QVERIFY(m_dao.getQuickInputs(QStringLiteral("appeal"), key).isEmpty());
        QCOMPARE(m_dao.getQuickInputs(QStringLiteral("other"), key).size(), 2);
    }
};

TELVARION_TEST(AnswerTablesTest)
#include "AnswerTablesTest.moc"
