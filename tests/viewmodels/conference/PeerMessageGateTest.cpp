/*
 * Hands a running conference the texts a peer could send and checks that whatever the gate refuses
 * leaves storage, the page, the task list and the next send as they were. gateRows() builds the
 * refused messages, and GateFixture puts execution 5 on screen in its conference with a copy,
 * execution 6, beside it. The main test prepares the fixture, takes snapshots with tables() and
 * page(), dispatches the messages and compares. The fixtures share one database and must not
 * overlap, so the answers sent without any message are worked out before the test's own fixture is
 * made. The other tests check that a refusal does no lasting harm: a message sent again, an
 * explicit clear and a completion still work.
 */
#include "../../storage/DatabaseFixture.h"
#include "../AnswerRoadFixture.h"
#include "FakeDBusService.h"
#include "RevealingFixture.h"
#include "TestRegistry.h"

#include "storage/database/UnsentExecutions.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <set>

namespace {

/** What a row does before the peer's messages come. */
enum class Before {
    // The messages meet the execution just as the fixture leaves it.
    Nothing,
    /** The inspector chooses "водопровод" (2) in the single choice 30 and saves it. */
    OwnEdit,
    /** Storage refuses every write of an answer row while the messages come. */
    FullDisk,
    /** The conference stops after a state of its execution came. */
    StoppedAfterAState,
};

/** Makes every insert and update of an answer row fail, as a full disk does, while it lives. */
class RefusedAnswerRows
{
public:
    // RAISE(ABORT) makes SQLite fail the statement and undo what it had done, so the writing code
    // sees an ordinary error. TEMP keeps the triggers on this connection and out of the stored
    // schema.
    RefusedAnswerRows()
    {
        for (const char *event : {"INSERT", "UPDATE"}) {
            QSqlQuery query;
            m_active = query.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_answer_%1 BEFORE %1 ON answeredcomponentdata "
                                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                                      .arg(QLatin1String(event)));
        }
    }
    // Dropping the triggers is what makes room on the "disk" again: writes of answer rows succeed
    // from here on. It needs the database still open, so the object must not outlive the fixture.
    ~RefusedAnswerRows()
    {
        for (const char *event : {"INSERT", "UPDATE"})
            QSqlQuery().exec(QStringLiteral("DROP TRIGGER refuse_answer_%1").arg(QLatin1String(event)));
    }
    bool isActive() const { return m_active; }

private:
    bool m_active = false;
};

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/** An entry of the single choice 30 in a state, as the peer's engine writes it. */
QJsonObject entry(const QJsonValue &answer, qint64 endTime = RevealingFixture::EndTime,
                  const QString &uuid = QStringLiteral("W2"))
{
    // JSON numbers are doubles; a whole number such as the end time stays exact in one up to 2^53.
    QJsonObject component{{"id", 30}, {"type", "list"}, {"uuid", uuid}, {"end_time", double(endTime)}};
    // An undefined answer leaves the key out, while null is written as a value. The two mean
    // different things to the receiver: an entry without an answer is refused, and null clears the
    // choice.
    if (!answer.isUndefined())
        component.insert(QStringLiteral("answer"), answer);
    return component;
}

/** A state of the execution whose chain 1 (of chainExecution, the state's own when 0) holds the entries. */
QJsonObject state(int executionId, const QJsonArray &entries, int chainExecution = 0)
{
    // state(5, entries) marks the chains with execution 5. state(5, entries, 6) is still a state
    // of 5, but its chains claim to belong to 6.
    const int chainOf = chainExecution != 0 ? chainExecution : executionId;
    // The entries do not lie in the selected chain itself. They sit one level down, in the chains
    // that the answer of the chain_manager component 50 carries, so the reader has to descend into
    // that answer to find choice 30.
    const QJsonObject produced{
        {"question_chains",
         QJsonArray{QJsonObject{{"id", 1}, {"position", 0}, {"execution_id", chainOf},
                                {"questions", QJsonArray{QJsonObject{{"id", 101}, {"question_components", entries}}}}}}}};
    // The outer chain has the same chain and question ids as the inner one, 1 and 101; only the
    // component differs, 50 outside and the entries' own inside.
    const QJsonObject chain{
        {"id", 1},
        {"position", 0},
        {"execution_id", chainOf},
        {"questions", QJsonArray{QJsonObject{
                          {"id", 101},
                          {"question_components",
                           QJsonArray{QJsonObject{{"id", 50}, {"type", "chain_manager"}, {"answer", produced}}}}}}}};
    return QJsonObject{{"type", "change-execution-state"},
                       {"state", QJsonObject{{"id", executionId},
                                             {"uuid", QStringLiteral("s-%1").arg(executionId)},
                                             {"selected_chains", QJsonArray{chain}}}}};
}

QString stateText(int executionId, const QJsonArray &entries, int chainExecution = 0)
{
    return compact(state(executionId, entries, chainExecution));
}

// The action has no component or execution id, so the uuid alone picks the answer row: "W" is
// choice 30 of execution 5, "W6" the same choice in execution 6, and "T" the text 11. The title
// stays "Газ" whatever the value is.
QJsonObject answerAction(const QString &uuid, const QJsonValue &value, qint64 endTime = RevealingFixture::EndTime)
{
    return QJsonObject{{"title", "Газ"}, {"answer", value}, {"uuid", uuid}, {"end_time", double(endTime)}};
}

QString answerText(const QString &uuid, const QJsonValue &value, qint64 endTime = RevealingFixture::EndTime)
{
    return compact(QJsonObject{{"type", "execution-set-answer"},
                               {"action", answerAction(uuid, value, endTime)},
                               {"participant", QJsonObject()},
                               {"t", 1000.0}});
}

/** A message of a kind this side does not know, holding the known kind's word and what it would act on. */
QString unknownKind(const QString &word, QJsonObject body)
{
    // The known word appears only in the text field. A reader that searched the whole message for
    // it, and did not go by the type, would take this for the known kind and act on the body.
    body.insert(QStringLiteral("type"), QStringLiteral("chat-line"));
    body.insert(QStringLiteral("text"), word);
    return compact(body);
}

// One case of the table. The kind and the input together name the row in the test's output, and
// the kind also counts as covered in everyKindTheParserHandlesHasARow.
struct GateRow
{
    QString kind;
    QString input;
    Before before;
    /** The texts received, in order; the edit's end time, when there is one, replaces "%EDIT%". */
    QStringList messages;
    /** Whether the user is told an answer was not stored. */
    bool told;
};

/** A valid single choice of "Газ" in the conference's own state. */
const QJsonArray gas{entry(QJsonArray{3})};

// The rows for the three kinds that can change something are written out by hand; the rows for the
// remaining kinds are made from the parser's own word list, so a new word gets its row by itself.
QList<GateRow> gateRows()
{
    const QString stateKind = QStringLiteral("change-execution-state");
    const QString answerKind = QStringLiteral("execution-set-answer");
    const QString completeKind = QStringLiteral("complete-execution");
    // Each of the 200 entries would be valid alone, so their number is the only ground for
    // refusing the state.
    QJsonArray tooMany;
    for (int count = 0; count < 200; ++count)
        tooMany.append(entry(QJsonArray{3}));
    const QString completeText = QStringLiteral(R"({"type":"complete-execution"})");
    // Each message differs from an acceptable one in the point its row names. The number
    // 4294967299 is 2^32 + 3: cut to 32 bits it would become 3, which is "Газ", an offered value,
    // so it must be refused before any narrowing. 1e12 does not fit into 32 bits either, and 2.5
    // must not be rounded to a neighbouring id. Only the two rows with refused storage expect the
    // user to be told, because there the message was good and the answer was lost.
    QList<GateRow> rows{
        {stateKind, "another execution", Before::Nothing, {stateText(6, {entry(QJsonArray{3}, RevealingFixture::EndTime, "W6")})}, false},
        {stateKind, "entries of another execution", Before::Nothing, {stateText(5, {entry(QJsonArray{3}, RevealingFixture::EndTime, "W6")}, 6)}, false},
        {stateKind, "no execution", Before::Nothing, {stateText(0, gas)}, false},
        {stateKind, "a value not offered", Before::Nothing, {stateText(5, {entry(QJsonArray{9})})}, false},
        {stateKind, "a value overflowing", Before::Nothing, {stateText(5, {entry(QJsonArray{1e12})})}, false},
        {stateKind, "a value beyond the ids", Before::Nothing, {stateText(5, {entry(4294967299.0)})}, false},
        {stateKind, "a fraction", Before::Nothing, {stateText(5, {entry(QJsonArray{2.5})})}, false},
        {stateKind, "a value of the wrong type: true", Before::Nothing, {stateText(5, {entry(true)})}, false},
        {stateKind, "a value of the wrong type: text", Before::Nothing, {stateText(5, {entry(QStringLiteral("3"))})}, false},
        {stateKind, "a value of the wrong type: object", Before::Nothing, {stateText(5, {entry(QJsonObject{{"id", 3}})})}, false},
        {stateKind, "no value", Before::Nothing, {stateText(5, {entry(QJsonValue::Undefined)})}, false},
        {stateKind, "two values for one choice", Before::Nothing, {stateText(5, {entry(QJsonArray{1, 3})})}, false},
        {stateKind, "older than the inspector's edit", Before::OwnEdit, {QStringLiteral("%EDIT-STATE%")}, false},
        {stateKind, "storage refusing the row", Before::FullDisk, {stateText(5, gas)}, true},
        {stateKind, "more entries than the execution holds", Before::Nothing,
         {stateText(5, tooMany)}, false},
        {stateKind, "unknown kind", Before::Nothing, {unknownKind(stateKind, QJsonObject{{"state", state(5, gas).value("state")}})}, false},
        {answerKind, "another execution", Before::Nothing, {answerText(QStringLiteral("W6"), 3)}, false},
        {answerKind, "a value not offered", Before::Nothing, {answerText(QStringLiteral("W"), 9)}, false},
        {answerKind, "a value beyond the ids", Before::Nothing, {answerText(QStringLiteral("W"), 4294967299.0)}, false},
        {answerKind, "a value of the wrong type: text", Before::Nothing, {answerText(QStringLiteral("W"), QStringLiteral("3"))}, false},
        {answerKind, "a component of the wrong type", Before::Nothing, {answerText(QStringLiteral("T"), 3)}, false},
        {answerKind, "older than the inspector's edit", Before::OwnEdit, {QStringLiteral("%EDIT-ANSWER%")}, false},
        {answerKind, "storage refusing the row", Before::FullDisk, {answerText(QStringLiteral("W"), 3)}, true},
        {answerKind, "unknown kind", Before::Nothing, {unknownKind(answerKind, QJsonObject{{"action", answerAction(QStringLiteral("W"), 3)}})}, false},
        {completeKind, "no state held", Before::Nothing, {completeText}, false},
        {completeKind, "after a state of another execution", Before::Nothing, {stateText(6, {}), completeText}, false},
        {completeKind, "after the conference stopped", Before::StoppedAfterAState, {completeText}, false},
        {completeKind, "after a state of more entries than the execution holds", Before::Nothing,
         {stateText(5, tooMany), completeText}, false},
        {completeKind, "unknown kind", Before::Nothing, {stateText(5, {}), unknownKind(completeKind, {})}, false},
    };
    // Every other kind writes nothing, whatever answers or state it carries.
    for (const std::string &word : DataChannelMessageParser::typeWords()) {
        const QString kind = QString::fromStdString(word);
        // These three have their rows above, where what they carry does matter.
        if (kind == stateKind || kind == answerKind || kind == completeKind)
            continue;
        // The answer and the state would both be applied under their own kinds, uuid "W" with 3
        // and execution 5 with "Газ". Only the type word keeps them out.
        rows.append({kind, "carrying an answer and a state", Before::Nothing,
                     {compact(QJsonObject{{"type", kind},
                                          {"action", answerAction(QStringLiteral("W"), 3)},
                                          {"state", state(5, gas).value("state")}})},
                     false});
    }
    return rows;
}

/**
 * Execution 5 of the revealing fixture on screen in its task's conference, with another task of this
 * inspector (execution 6, a copy of 5 whose single choice 30 has the uuid "W6") stored beside it and a
 * task of the new-task list under execution 0; the text A (11) of execution 5 has the uuid "T".
 */
struct GateFixture : RevealingFixture
{
    // The conference starts last, when both executions, their tasks and the uuids are in place.
    GateFixture()
    {
        // The copy is made before the uuids are changed. "T" therefore exists in execution 5 only,
        // and choice 30 of the copy gets "W6" below, so that a uuid points to a single execution's
        // row.
        copyExecution(5, 6);
        TaskItem other;
        other.executionId = 6;
        other.type = QStringLiteral("my");
        QVERIFY(tasks->saveTask(other));
        // A task of the new-task list, offered to every inspector and given to none: kept in memory only.
        TaskItem unassigned;
        unassigned.executionId = 0;
        unassigned.type = QStringLiteral("new");
        QVERIFY(tasks->saveTask(unassigned));
        setUuid(11, QStringLiteral("T"));
        QVERIFY(DatabaseFixture::exec(QStringLiteral(
            "UPDATE answeredcomponentdata SET uuid = 'W6' WHERE executionId = 6 AND id = 30")));
        emit session->processStartVks(5);
    }

    /** Every row keyed by execution 5 copied under the other id, the execution's header included; rows the copy's own writes made already (its revision) stay. */
    static void copyExecution(int from, int to)
    {
        // The tables and columns are read from the database itself, so a table added later is
        // copied too, as long as it has the key column.
        for (const QString &table : tableNames()) {
            QStringList columns;
            QSqlQuery info;
            QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
            while (info.next())
                columns << info.value(1).toString();
            // The header table holds the execution's number in its own id; the other tables refer
            // to it by executionId.
            const QString key = table.compare(QLatin1String("ExecutionData"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("id")
                                    : QStringLiteral("executionId");
            // A table without the key holds nothing that belongs to one execution.
            if (!columns.contains(key))
                continue;
            QStringList selected;
            // The select list keeps the table's column order, which the INSERT relies on because
            // it names no columns. For columns id, executionId and uuid and the new number 6 it
            // becomes `id`,6,`uuid`.
            for (const QString &column : qAsConst(columns))
                selected << (column == key ? QString::number(to) : QLatin1Char('`') + column + QLatin1Char('`'));
            QSqlQuery copy;
            // The first arg call fills %1 to %3 in one go, and the second puts the old number into
            // %4, the only place left.
            QVERIFY2(copy.exec(QStringLiteral("INSERT OR IGNORE INTO %1 SELECT %2 FROM %1 WHERE %3 = %4")
                                   .arg(table, selected.join(QLatin1Char(',')), key)
                                   .arg(from)),
                     qPrintable(table));
        }
    }

    // SQLite's own tables, whose names start with sqlite_, are left out: they are bookkeeping and
    // not the application's data.
    static QStringList tableNames()
    {
        QStringList names;
        QSqlQuery query;
        if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                      "ORDER BY name")))
            while (query.next())
                names << query.value(0).toString();
        return names;
    }

    /** Every row of every table, sorted: what storage holds of both executions and their tasks. */
    static QStringList tables()
    {
        QStringList all;
        for (const QString &table : tableNames()) {
            // A row becomes one text such as "table:5|30|W", with the table's name in front, so
            // equal rows of different tables stay apart and a failed comparison shows where the
            // difference is.
            for (const QVariantList &row : DatabaseFixture::rows(QStringLiteral("SELECT * FROM %1").arg(table)))
                all << table + QLatin1Char(':') + QVariant(row).toStringList().join(QLatin1Char('|'));
        }
        // A SELECT without ORDER BY promises no order, so the rows are sorted before two snapshots
        // are compared.
        all.sort();
        return all;
    }

    /** What the page shows of each component, with the marks of the choices. */
    QStringList page()
    {
        QStringList shownItems;
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = at(i);
            QString text = AnswerRoad::itemText(viewModel->componentItem(), false) + QStringLiteral(" state=")
                           + viewModel->state();
            // Only view models that offer screenValuesSize() are choices with marks to read.
            // Asking the meta object lets one loop deal with every kind of component.
            if (viewModel->metaObject()->indexOfMethod("screenValuesSize()") >= 0) {
                QStringList marked;
                // One sign for each value offered, so a choice of three with the last one marked
                // reads "--x".
                for (bool mark : ChoiceFixture::marks(viewModel))
                    marked << (mark ? QStringLiteral("x") : QStringLiteral("-"));
                text += QStringLiteral(" marks=") + marked.join(QString());
            }
            shownItems << text;
        }
        // Sorting leaves the position of the components out of the comparison; what counts is
        // which are shown and with what content.
        shownItems.sort();
        return shownItems;
    }

    /** The answers the send button sends, by component; empty when nothing was sent. */
    QStringList sentAnswers()
    {
        // This really sends, so it belongs at the end of a test, after storage and page have been
        // compared.
        const QJsonObject body = send();
        QStringList answers;
        for (const QJsonValue &chain : body.value(QStringLiteral("question_chains")).toArray()) {
            for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
                for (const QJsonValue &entry :
                     question.toObject().value(QStringLiteral("question_components")).toArray()) {
                    const QJsonObject component = entry.toObject();
                    // The line begins with chain, question and component id, such as 1/101/30. The
                    // answer is wrapped in an array because a JSON document cannot hold a bare
                    // value, and it is filled in last so that a percent sign in it is not taken
                    // for a placeholder.
                    answers << QStringLiteral("%1/%2/%3 required=%4 answer=%5")
                                   .arg(chain.toObject().value(QStringLiteral("id")).toInt())
                                   .arg(question.toObject().value(QStringLiteral("id")).toInt())
                                   .arg(component.value(QStringLiteral("id")).toInt())
                                   .arg(component.value(QStringLiteral("required")).toBool())
                                   .arg(QString::fromUtf8(QJsonDocument(QJsonArray{component.value(QStringLiteral("answer"))})
                                                              .toJson(QJsonDocument::Compact)));
                }
            }
        }
        answers.sort();
        return answers;
    }

    /** The inspector's own choice of "водопровод" in 30, saved from the page; when it was saved. */
    qint64 editOwnChoice()
    {
        // Without choice 30 on the page there is nothing to edit, and the result is 0 instead of a
        // time.
        QObject *choice = shown(30);
        if (!choice)
            return 0;
        const QStringList names = ChoiceFixture::rows(choice);
        // The page takes the row's position and not the value's id, so the position is looked up
        // by the name shown.
        call(choice, "setAnswerLiveData", {int(names.indexOf(QStringLiteral("водопровод")))});
        call(choice, "onSaveButtonClicked");
        // The stored end time is returned, so that a test can build a message that is older than
        // this edit.
        return stored(30).endTime;
    }

    // The text goes into the parser directly, without a channel. The tests therefore compare right
    // after this call and wait for nothing.
    void dispatch(const QString &text) { session->parser()->dispatch(text.toStdString()); }
};

} // namespace

class PeerMessageGateTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before the tests and skips them when it fails.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aPeersMessageChangesNothingTheGateRefuses_data()
    {
        QTest::addColumn<int>("before");
        // These may still hold the placeholders %EDIT-STATE% and %EDIT-ANSWER%, since the time of
        // the edit is known only once the test has made it.
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("told");
        // The enum travels as an int, which QtTest can store without a registration, and is turned
        // back into Before in the test.
        for (const GateRow &row : gateRows())
            QTest::newRow(qPrintable(row.kind + QStringLiteral(": ") + row.input))
                << int(row.before) << row.messages << row.told;
    }

    // The order matters: baseline, fixture, preparation, snapshots, refused storage, messages,
    // comparison. The inspector's own edit is thus part of the "before" picture, and only what the
    // messages do can make a difference.
    void aPeersMessageChangesNothingTheGateRefuses()
    {
        QFETCH(int, before);
        QFETCH(QStringList, messages);
        QFETCH(bool, told);
        // Taken first: one fixture at a time holds the database.
        const QStringList sentWithoutMessages = baseline(Before(before));
        GateFixture fixture;
        // Declared after the fixture so that it goes first, even when a failed check leaves the
        // test early: the triggers are dropped while the database is still there.
        std::unique_ptr<RefusedAnswerRows> fullDisk;
        const qint64 edited = prepare(fixture, Before(before));
        const QStringList tables = GateFixture::tables();
        const QStringList page = fixture.page();
        // Whatever the preparation showed the user must not count as being told about the peer's
        // answer.
        fixture.messages.clear();
        // The triggers come only after the preparation and the snapshots, so the refusal meets
        // nothing but the peer's messages.
        if (Before(before) == Before::FullDisk) {
            fullDisk = std::make_unique<RefusedAnswerRows>();
            QVERIFY(fullDisk->isActive());
        }

        for (QString text : qAsConst(messages)) {
            // An end time 100 below that of the inspector's edit makes the peer's choice of 3 the
            // older one, so the inspector's 2 has to stay.
            if (text == QLatin1String("%EDIT-STATE%"))
                text = stateText(5, {entry(QJsonArray{3}, edited - 100)});
            if (text == QLatin1String("%EDIT-ANSWER%"))
                text = answerText(QStringLiteral("W"), 3, edited - 100);
            fixture.dispatch(text);
        }
        // Storage works again before the comparisons, so the send at the end runs under the same
        // conditions as in the baseline.
        fullDisk.reset();

        QCOMPARE(GateFixture::tables(), tables);
        QCOMPARE(fixture.page(), page);
        QCOMPARE(!fixture.messages.isEmpty(), told);
        // The task under execution 0 lives in memory only, so the table snapshot cannot show a
        // change to it; it is looked up here on its own.
        QCOMPARE(fixture.tasks->getTasksByExecutionId(0).value(0).type, QStringLiteral("new"));
        // Compared last, so that nothing the sending changes can disturb the snapshots above.
        QCOMPARE(fixture.sentAnswers(), sentWithoutMessages);
    }

    // Ties the table to the parser: a kind that gets a handler but no row fails here, with the
    // kind's name in the message.
    void everyKindTheParserHandlesHasARow()
    {
        std::set<QString> covered;
        for (const GateRow &row : gateRows())
            covered.insert(row.kind);
        GateFixture fixture;
        for (const std::string &kind : fixture.session->parser()->handledKinds())
            QVERIFY2(covered.count(QString::fromStdString(kind)), kind.c_str());
    }

    void aRefusedWriteIsAppliedWhenSentAgain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("execution-set-answer") << answerText(QStringLiteral("W"), 3);
        QTest::newRow("change-execution-state") << stateText(5, gas);
    }

    // The same text is dispatched twice, with the same end time. The refused attempt must leave no
    // trace that would make the second one look old or already handled.
    void aRefusedWriteIsAppliedWhenSentAgain()
    {
        QFETCH(QString, text);
        GateFixture fixture;
        {
            // The triggers live only in this block; at its closing brace answers can be stored
            // again.
            RefusedAnswerRows fullDisk;
            QVERIFY(fullDisk.isActive());
            fixture.dispatch(text);
        }
        // Nothing was stored, and the user is told exactly once that the answer was not saved.
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>());
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY(fixture.messages.first().contains(QStringLiteral("не сохранён")));

        fixture.dispatch(text);
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>{3});
        // Component 19 is shown while "Газ" (3) is chosen, so its presence proves that the page
        // followed the stored answer.
        QVERIFY(fixture.shown(19));
    }

    // Both forms carry the answer key, unlike the refused entry that has no value at all, and both
    // mean that the choice was emptied on purpose.
    void anExplicitClearInTheStateStillClears_data()
    {
        QTest::addColumn<QJsonValue>("cleared");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("an empty list") << QJsonValue(QJsonArray());
    }

    void anExplicitClearInTheStateStillClears()
    {
        QFETCH(QJsonValue, cleared);
        GateFixture fixture;
        fixture.dispatch(stateText(5, gas));
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>{3});
        QVERIFY(fixture.shown(19));

        // The clear is one later than the answer it removes, so it counts as the newer change.
        // Component 19 has to leave the page together with the answer.
        fixture.dispatch(stateText(5, {entry(cleared, RevealingFixture::EndTime + 1)}));
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>());
        QCOMPARE(fixture.shown(19), nullptr);
    }

    void aRefusedStateLeavesTheHeldOne_data()
    {
        QTest::addColumn<QString>("refused");
        QJsonArray tooMany;
        // The entries choose 1 here and not the 3 that is already stored, so a state that was
        // applied even in part would show in the answer.
        for (int count = 0; count < 200; ++count)
            tooMany.append(entry(QJsonArray{1}));
        QTest::newRow("more entries than the execution holds") << stateText(5, tooMany);
        QTest::newRow("another execution") << stateText(6, {entry(QJsonArray{1}, RevealingFixture::EndTime, "W6")});
    }

    // A refused state must not replace the one the parser holds, because a later
    // complete-execution takes its execution from there.
    void aRefusedStateLeavesTheHeldOne()
    {
        QFETCH(QString, refused);
        GateFixture fixture;
        fixture.dispatch(stateText(5, gas));
        // A copy by value, since the held object itself could change with the next message.
        const QVariantMap held = fixture.session->parser()->executionState()->toVariantMap();

        fixture.dispatch(refused);
        QCOMPARE(fixture.session->parser()->executionState()->toVariantMap(), held);
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>{3});
        // What a later complete-execution acts on is still the conference's own state: execution 5, whose
        // answers are on the phone only, so that it stays where it is and the inspector is told.
        QSignalSpy told(fixture.session.get(), &VKSInteractor::messageProviderSignal);
        fixture.dispatch(QStringLiteral(R"({"type":"complete-execution"})"));
        QCOMPARE(told.count(), 1);
        // The text names №5: had the refused state of execution 6 been kept, the completion would
        // have been about the wrong execution.
        QCOMPARE(told.first().first().toString(), UnsentExecutions::closedWithUnsentText({QStringLiteral("№5")}));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).value(0).type, QStringLiteral("my"));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(6).value(0).type, QStringLiteral("my"));
    }

    // An accepted state makes the completion apply to execution 5, and the task of execution 6
    // must not be touched by it.
    void completeExecutionMarksOnlyTheConferencesTaskAfterItsState()
    {
        GateFixture fixture;
        // No entries are needed; the state only has to say which execution the conference is
        // about.
        fixture.dispatch(stateText(5, {}));
        QSignalSpy told(fixture.session.get(), &VKSInteractor::messageProviderSignal);
        fixture.dispatch(QStringLiteral(R"({"type":"complete-execution"})"));
        // Execution 5 holds answers written on the phone: the completion reached it, and left it in place.
        QCOMPARE(told.count(), 1);
        QCOMPARE(fixture.tasks->getTasksByExecutionId(5).value(0).type, QStringLiteral("my"));
        QCOMPARE(fixture.tasks->getTasksByExecutionId(6).value(0).type, QStringLiteral("my"));
    }

private:
    // Gives back the end time of the inspector's own edit, and 0 where no edit was made. Both the
    // test and its baseline use it, so they start from the same condition.
    static qint64 prepare(GateFixture &fixture, Before before)
    {
        switch (before) {
        case Before::OwnEdit:
            return fixture.editOwnChoice();
        case Before::StoppedAfterAState:
            // The state arrives first and the conference stops afterwards, so the row can show
            // that a state held earlier no longer gives a completion anything to act on.
            fixture.dispatch(stateText(5, {}));
            fixture.session->stopVKS();
            return 0;
        // Nothing is done here for the full disk: the test installs the triggers itself, after its
        // snapshots.
        case Before::Nothing:
        case Before::FullDisk:
            return 0;
        }
        // Reached only by a number outside the enum, which the casts from int would let through.
        return 0;
    }

    /** What is sent when nothing comes from the peer after the same preparation. */
    static QStringList baseline(Before before)
    {
        // Kept for the whole run, so each kind of preparation needs its extra fixture and send
        // only once, however many rows share it.
        static QMap<int, QStringList> sent;
        if (!sent.contains(int(before))) {
            // This fixture ends with the block, which frees the database before the caller builds
            // its own.
            GateFixture fixture;
            prepare(fixture, before);
            sent.insert(int(before), fixture.sentAnswers());
        }
        return sent.value(int(before));
    }
};

// The class is declared in this source file, so its moc code has to be included here, below the
// class.
TELVARION_TEST(PeerMessageGateTest)
#include "PeerMessageGateTest.moc"
