/*
 * Checks how makeReserveData flattens a nested execution reply into separate row lists, and which
 * ids, positions and owners the rows get. A test typically writes a reply as inline JSON, reads it
 * through readReply, converts it and compares whole rows or one column of them. Qt Test runs the
 * private slots, and a slot ending in _data supplies the table rows for the slot of the same name.
 * The tests share no state, so they can run in any order. Two helpers, appendListSelection and
 * jsonArrayToIntVector, are also called directly, where a full reply would hide the case under
 * test.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "../../../bench/ExecutionReplyFixture.h"
#include "common/utils/JsonUtils.h"
#include "model/convert/ReserveDataConversion.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPair>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// A syntax error gives a null document, for which isObject is false, so a typo in a test's JSON
// aborts the run with the text printed. Without this check the reply would read as empty, and the
// failure would look like one of the conversion.
QJsonObject parseObject(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        qFatal("Broken inline reply: %s", text.constData());
    return document.object();
}

ServerReserveData readReply(const QByteArray &text)
{
    return ServerReserveData::fromJson(parseObject(text));
}

// Only a file that cannot be opened aborts the run. Content that does not parse gives an empty
// object, which shows up later as failed comparisons in the test that uses it.
QJsonObject fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Takes one int field out of every row through a pointer to member, keeping the row order, so a
// single comparison checks count, order and values. Fields of another type, such as the QVariant
// id of an entity value, have to be compared row by row.
template<typename Row>
QVector<int> column(const QList<Row> &rows, int Row::*member)
{
    QVector<int> values;
    for (const Row &row : rows)
        values.append(row.*member);
    return values;
}

// Demands both halves of the ownership rule: the local id is set and the server's text id is
// empty. The result is also true for an empty list, so it tells nothing about whether rows were
// produced; a size or column check has to do that.
template<typename Row>
bool allStampedWith(const QList<Row> &rows, int executionId)
{
    return std::all_of(rows.cbegin(), rows.cend(), [executionId](const Row &row) {
        return row.executionId == executionId && row.sExecutionId.isEmpty();
    });
}

// One component of a question, with notification labels of the given fill values.
QByteArray component(int id, const QStringList &labels = {})
{
    QByteArray labelArray;
    for (const QString &label : labels) {
        // The comma goes before each label except the first, which is recognised by the array text
        // still being empty.
        if (!labelArray.isEmpty())
            labelArray += ',';
        // The label text is inserted without JSON escaping, so it must not contain quotes or
        // backslashes.
        labelArray += "{\"type\": \"text\", \"fill_type\": \"constant\", \"fill_value\": \"" + label.toUtf8() + "\"}";
    }
    // With no labels the component still has a send_notification block, holding an empty label
    // array. That is how the numbering test gets a component that must end up without a position.
    return R"({"id": )" + QByteArray::number(id) + R"(, "type": "text", "params": {"properties": {"send_notification": {"labels": [)"
        + labelArray + "]}}}}";
}

} // namespace

// Flattening an execution reply into the rows that execution storage saves.
class ReserveDataConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyReplyStillHasHeaderAndReservationValues()
    {
        const ReserveData data = makeReserveData(ServerReserveData());
        // QVERIFY leaves the test on failure, so the optional is known to hold a value before the
        // next line dereferences it.
        QVERIFY(data.execution);
        QCOMPARE(*data.execution, ExecutionData());
        QVERIFY(data.updatedFields);
        QCOMPARE(*data.updatedFields, ApiTaskUpdateFieldsData());
        // The two optionals are set even for an empty reply, so they are cleared in a copy. The
        // rest can then be compared with a default ReserveData in one go, without naming each
        // list.
        ReserveData withoutHeader = data;
        withoutHeader.execution = boost::none;
        withoutHeader.updatedFields = boost::none;
        QCOMPARE(withoutHeader, ReserveData());
    }

    void wholeReplyGivesTheRowsItImplies()
    {
        // This reply comes from a file because the test follows one complete reply through nearly
        // every kind of row. The literal numbers below belong to that file and have to change
        // along with it.
        const ServerReserveData reply = ServerReserveData::fromJson(fixture(QStringLiteral("execution_reply.json")));
        const ReserveData data = makeReserveData(reply);

        // The answered progress of the header is read, without its guid components, but not converted.
        QCOMPARE(reply.execution.answeredChains.at(0).questions.at(0).answeredComponents.size(), 2);

        // The expected header is computed by toExecutionData itself, so this shows only that the
        // header went through that function. The literal ids in the next two checks pin down the
        // values.
        QCOMPARE(data.execution, boost::optional<ExecutionData>(toExecutionData(reply.execution)));
        QCOMPARE(data.execution->id, 900);
        QCOMPARE(data.execution->firstChainId, 40);
        QCOMPARE(data.updatedFields,
                 boost::optional<ApiTaskUpdateFieldsData>(ApiTaskUpdateFieldsData(
                     31, QStringLiteral("2024-03-01T10:00:00+03:00"), QStringLiteral("2024-03-01T12:00:00+03:00"))));

        // The list selection of entity 8 picks values 17 and "18"; guids are gone from questions.
        QCOMPARE(data.entities, QList<EntityData>{EntityData(8, 100, 900, QStringLiteral("Типы объектов"))});
        // The size is checked before the rows are read with at(), which requires a valid index; a
        // wrong count then ends the test here with a readable message.
        QCOMPARE(data.entityValues.size(), 2);
        QCOMPARE(data.entityValues.at(0), EntityValueData(17, 8, 100, 900, QStringLiteral("Магазин"),
                                                          QStringLiteral("Типы объектов"), 0, false));
        QCOMPARE(data.entityValues.at(1).id, QVariant(QStringLiteral("18")));
        QCOMPARE(data.entityValues.at(1).position, 1);
        QCOMPARE(data.attachments.size(), 2);
        QCOMPARE(data.attachments.at(1), AttachmentEntityData(32, QStringLiteral("/files/32/photo.jpg"), 900, 118, 17,
                                                              QString()));
        // The expected ids are not in ascending order, so sorting the rows by component id would
        // break this check.
        QCOMPARE(column(data.componentParams, &ComponentParamsData::componentId), (QVector<int>{118, 100, 128}));
        QCOMPARE(data.componentParams.at(0).producedChainId, boost::optional<int>(42));

        QCOMPARE(column(data.chains, &ChainData::id), (QVector<int>{40, 41, 42}));
        QCOMPARE(data.chains.at(2).shuffleType.value(), int(ShuffleType::ShiftRand));
        QCOMPARE(data.chainToChains.size(), 3);
        QCOMPARE(data.chainToChains.at(2).conditionString, QStringLiteral("{}"));
        QCOMPARE(column(data.questions, &QuestionData::id), (QVector<int>{7, 8, 9, 10}));
        QCOMPARE(data.components.size(), 6 + 9 + 11 + 2);
        // Components are nested under chains and questions in the reply but are stored flat, so a
        // row has to carry the ids of its parents. The last row shows this for chain 42, question
        // 10 and stage 3.
        QCOMPARE(data.components.last().id, 142);
        QCOMPARE(data.components.last().chainId, 42);
        QCOMPARE(data.components.last().questionId, 10);
        QCOMPARE(data.components.last().stageId, 3);
        // The value -1 means that a component has no notification labels, which agrees with the
        // label list being empty here.
        QVERIFY(std::all_of(data.components.cbegin(), data.components.cend(),
                            [](const ComponentData &c) { return c.notificationLabelPosition == -1; }));
        QVERIFY(data.notificationLabels.isEmpty());

        // The chain's colour setting holds id 5, so the produced-chain colours step past it.
        QCOMPARE(column(data.componentConditions, &ComponentConditionData::id),
                 (QVector<int>{5, 100, 103, 4, 6, 7, 8, 9}));
        QCOMPARE(data.componentConditions.at(1).type, QStringLiteral("visible"));
        QCOMPARE(data.componentConditions.at(2).type, QStringLiteral("required"));
        QCOMPARE(data.componentConditions.at(3).color, QStringLiteral("red"));
        QCOMPARE(data.componentConditions.at(3).questionComponentId, 118);
        QCOMPARE(data.componentConditions.at(7).color, QStringLiteral("#333333"));

        QVERIFY(data.labels.isEmpty());
        QVERIFY(data.groupBys.isEmpty());
        QCOMPARE(column(data.stages, &StageData::id), (QVector<int>{2, 3}));
        // A stage's list closes with a row of value -1. The last row here shows that stage 3 gets
        // such a row even though it has component id 0, no text and no colour.
        QCOMPARE(data.states, (QList<StateData>{
                                  StateData(1, 100, 2, QStringLiteral("Нарушение"), QStringLiteral("#FF0000")),
                                  StateData(-1, 100, 2, QStringLiteral("Норма"), QStringLiteral("#00FF00")),
                                  StateData(-1, 0, 3, QString(), QString())}));

        QCOMPARE(data.selectedChains,
                 QList<SelectedChainData>{SelectedChainData(2, 41, 1, 900, QStringLiteral("Документы"), QString())});
        QCOMPARE(data.selectedQuestions,
                 QList<SelectedQuestionData>{SelectedQuestionData(9, 2, 900, 1, QStringLiteral("Документы"), QString())});
        QCOMPARE(data.selectedComponents.size(), 1);
        QCOMPARE(data.selectedComponents.at(0).value, QStringLiteral("[31]"));
        QCOMPARE(data.selectedComponents.at(0).type.value(), int(ComponentType::Document));

        // Only the top-level lists are converted, not those inside the header.
        QCOMPARE(column(data.readOnlyAnswers, &ReadOnlyAnswerData::componentId), (QVector<int>{101, 112}));
        QCOMPARE(data.readOnlyAnswers.at(1).galleryAnswer, (QList<int>{31, 32}));
        QCOMPARE(data.prefilledComponents.size(), 4);
        QCOMPARE(data.prefilledComponents.at(0).value, QStringLiteral("1234567"));

        // Every row belongs to the local execution and carries no server execution id.
        QVERIFY(allStampedWith(data.attachments, 900));
        QVERIFY(allStampedWith(data.chains, 900));
        QVERIFY(allStampedWith(data.chainToChains, 900));
        QVERIFY(allStampedWith(data.questions, 900));
        QVERIFY(allStampedWith(data.components, 900));
        QVERIFY(allStampedWith(data.componentConditions, 900));
        QVERIFY(allStampedWith(data.selectedChains, 900));
        QVERIFY(allStampedWith(data.selectedQuestions, 900));
        QVERIFY(allStampedWith(data.selectedComponents, 900));
        QVERIFY(allStampedWith(data.readOnlyAnswers, 900));
        QVERIFY(allStampedWith(data.prefilledComponents, 900));
    }

    void executionIdOfTheHeaderStampsEveryRow()
    {
        // The server repeats its own ids inside the tree; only the header's id counts locally.
        const ReserveData data = makeReserveData(readReply(R"({
            "execution": {"id": 7},
            "project_component_params": [{"question_component_id": 1, "execution_id": 55,
                "params": {"produced_chain": {"question_chain_id": 3, "labels": [{"type": "answer"}],
                    "group_by": [{"question_component_id": 1}], "color_settings": [{"color": "green"}]}}}],
            "question_chains": [{"id": 3, "executionId": 55,
                "chain_to_chains": [{"id": 1, "executionId": 55}],
                "conditional_settings": [{"id": 1, "executionId": 55, "type": "visible"}],
                "questions": [{"id": 4, "executionId": 55, "question_components": [
                    {"id": 1, "executionId": 55, "required_condition": {"operator": "!"}}]}]}],
            "read_only_answers": [{"question_component_id": 1, "execution_id": "55"}],
            "prefilled_components": [{"question_component_id": 1, "value": "x"}],
            "selected_chains": [{"id": 2, "execution_id": 55, "name": "n",
                "questions": [{"id": 4, "executionId": 55, "question_components": [{"id": 1, "executionId": 55}]}]}]
        })"));

        // This row type is checked by its local id alone, not through allStampedWith.
        QCOMPARE(data.componentParams.at(0).executionId, 7);
        QVERIFY(allStampedWith(data.chains, 7));
        QVERIFY(allStampedWith(data.chainToChains, 7));
        QVERIFY(allStampedWith(data.questions, 7));
        QVERIFY(allStampedWith(data.components, 7));
        // One row comes from each source: the chain's visible setting, the component's required
        // condition and the produced chain's colour. The count is needed because allStampedWith
        // would also accept a list in which one of them is missing.
        QCOMPARE(data.componentConditions.size(), 3);
        QVERIFY(allStampedWith(data.componentConditions, 7));
        QVERIFY(allStampedWith(data.labels, 7));
        QVERIFY(allStampedWith(data.groupBys, 7));
        QVERIFY(allStampedWith(data.selectedChains, 7));
        QVERIFY(allStampedWith(data.selectedQuestions, 7));
        QVERIFY(allStampedWith(data.selectedComponents, 7));
        QVERIFY(allStampedWith(data.readOnlyAnswers, 7));
        QVERIFY(allStampedWith(data.prefilledComponents, 7));
    }

    void notificationLabelsAreNumberedAcrossTheExecution()
    {
        // Two chains are used on purpose: a counter that restarted for each chain, question or
        // component would give the label c position 0 instead of 2.
        const ServerReserveData reply = readReply(
            R"({"execution": {"id": 900}, "question_chains": [)"
            R"({"id": 1, "questions": [{"id": 11, "question_components": [)" + component(101, {"a", "b"}) + ","
            + component(102) + "]}]},"
            R"({"id": 2, "questions": [{"id": 21, "question_components": [)" + component(201, {"c", "d", "e"})
            + "]}]}]}");
        const ReserveData data = makeReserveData(reply);

        QCOMPARE(column(data.components, &ComponentData::id), (QVector<int>{101, 102, 201}));
        // A component stores the position of its last label, not of its first. Component 101 has a
        // and b at 0 and 1, so it holds 1; component 102 has none and holds -1; component 201 has
        // c, d and e at 2, 3 and 4, so it holds 4.
        QCOMPARE(column(data.components, &ComponentData::notificationLabelPosition), (QVector<int>{1, -1, 4}));
        QCOMPARE(column(data.notificationLabels, &NotificationLabelData::position), (QVector<int>{0, 1, 2, 3, 4}));
        QCOMPARE(column(data.notificationLabels, &NotificationLabelData::chainId), (QVector<int>{1, 1, 2, 2, 2}));
        QVERIFY(allStampedWith(data.notificationLabels, 900));
        QStringList fills;
        // The texts are compared in row order as well, so that correct position numbers attached
        // to the wrong labels would still be noticed.
        for (const NotificationLabelData &label : data.notificationLabels)
            fills.append(label.fillValue);
        QCOMPARE(fills, (QStringList{"a", "b", "c", "d", "e"}));
    }

    void componentConditions()
    {
        // Four conditions appear for the components in this reply, one of them in the chain's
        // settings, but only three rows may result. Component 3 has no condition and must not add
        // an empty row.
        const ReserveData data = makeReserveData(readReply(R"({"execution": {"id": 9}, "question_chains": [{
            "id": 1,
            "conditional_settings": [{"id": 30, "question_component_id": 2, "type": "visible",
                                      "condition": {"operator": "!"}, "setting": {"a": 1}}],
            "questions": [{"id": 5, "question_components": [
                {"id": 1, "visible_condition": {"operator": "==", "value": 1}},
                {"id": 2, "visible_condition": {"operator": "==", "value": 2},
                          "required_condition": {"operator": "==", "value": 3}},
                {"id": 3}
            ]}]}]})"));

        // Component 2's visibility is ruled by the chain's setting; its required condition is added anyway.
        QCOMPARE(data.componentConditions,
                 (QList<ComponentConditionData>{
                     ComponentConditionData(30, 9, 2, QStringLiteral(R"({"operator":"!"})"), QStringLiteral(R"({"a":1})"),
                                            QStringLiteral("visible"), {}, {}, {}, {}),
                     ComponentConditionData(1, 9, 1, QStringLiteral(R"({"operator":"==","value":1})"), QString(),
                                            QStringLiteral("visible"), {}, {}, {}, {}),
                     ComponentConditionData(2, 9, 2, QStringLiteral(R"({"operator":"==","value":3})"), QString(),
                                            QStringLiteral("required"), {}, {}, {}, {})}));
    }

    // Rows are stored under (id, execution, type), and a chain setting keeps its server id: a
    // component's own rule that would share that key moves to the next id its type leaves free.
    void componentRuleStepsOffAChainSettingsKey_data()
    {
        // The rule of component 7 would have the key (7, visible), which the setting holds. Id 8
        // belongs to the visible rule of component 8, so the rule ends at 9. The required rule of
        // component 9 also has id 9, which is allowed because its type differs.
        QTest::addColumn<QByteArray>("chains");
        QTest::addColumn<QVector<int>>("ruleIds");

        const QByteArray setting = R"({"id": 1, "conditional_settings": [{"id": 7, "question_component_id": 3,
                                       "type": "visible"}]})";
        const QByteArray rules = R"({"id": 2, "questions": [{"id": 4, "question_components": [
                                     {"id": 7, "visible_condition": {"c": 7}}, {"id": 8, "visible_condition": {"c": 8}},
                                     {"id": 9, "required_condition": {"c": 9}}]}]})";
        // The setting is placed before and after the rules because the result must not depend on
        // it: a setting met late still takes its id from a rule that already holds it.
        QTest::newRow("setting in an earlier chain") << setting + ", " + rules << QVector<int>{9, 8, 9};
        QTest::newRow("setting in a later chain") << rules + ", " + setting << QVector<int>{9, 8, 9};
    }

    void componentRuleStepsOffAChainSettingsKey()
    {
        QFETCH(QByteArray, chains);
        QFETCH(QVector<int>, ruleIds);

        const ReserveData data =
            makeReserveData(readReply(R"({"execution": {"id": 5}, "question_chains": [)" + chains + "]}"));
        QVector<int> ids;
        QSet<QPair<int, QString>> keys;
        // Component 3 occurs only in the setting, so it tells the setting's row from the rules.
        // The setting must still have id 7, while the rule ids are gathered in row order to be
        // compared with the expected list.
        for (const ComponentConditionData &condition : data.componentConditions) {
            keys.insert(qMakePair(condition.id, condition.type));
            if (condition.questionComponentId == 3)
                QCOMPARE(condition.id, 7);
            else
                ids.append(condition.id);
        }
        // Duplicates collapse in a set, so equal sizes prove that no two rows have the same id and
        // type.
        QCOMPARE(keys.size(), data.componentConditions.size());
        QCOMPARE(ids, ruleIds);
    }

    // Rules pushed off settings' keys land on the lowest id above their own that no row of their
    // type holds at that moment, also when moved rules and settings form long runs of taken ids.
    void movedRulesSkipRunsOfTakenIds_data()
    {
        QTest::addColumn<QVector<int>>("settingIds");
        QTest::addColumn<QVector<int>>("componentIds");
        QTest::addColumn<QVector<int>>("ruleIds");

        // Taking the rules in turn gives these ids. Rule 1 finds 1 and 2 held by settings and goes
        // to 3; rule 2 passes 3 and 4 and goes to 5. Rule 3 then claims its own id 3, which pushes
        // rule 1 on past 4 and 5 to 6. Rule 4 finds 4, 5 and 6 taken and goes to 7.
        QTest::newRow("gaps") << QVector<int>{1, 2, 4} << QVector<int>{1, 2, 3, 4} << QVector<int>{6, 5, 3, 7};
        QVector<int> ids;
        QVector<int> moved;
        // Settings hold 1 to 300 and every rule wants one of those ids, so all of them move: rule
        // 1 goes to 301, rule 2 to 302, and so on up to rule 300 at 600.
        for (int id = 1; id <= 300; ++id) {
            ids.append(id);
            moved.append(300 + id);
        }
        QTest::newRow("one long run") << ids << ids << moved;
    }

    void movedRulesSkipRunsOfTakenIds()
    {
        QFETCH(QVector<int>, settingIds);
        QFETCH(QVector<int>, componentIds);
        QFETCH(QVector<int>, ruleIds);

        // The offset of 100000 gives the settings components of their own. If a setting named the
        // same component as a rule, it would replace that component's visible rule instead of
        // merely competing for its id. The offset also lets the loop below tell the two apart, so
        // the component ids in the table must stay under 100000.
        QJsonArray settings;
        for (const int id : settingIds)
            settings.append(QJsonObject{{"id", id}, {"question_component_id", 100000 + id}, {"type", "visible"}});
        QJsonArray components;
        for (const int id : componentIds)
            components.append(QJsonObject{{"id", id}, {"visible_condition", QJsonObject{{"c", id}}}});
        const ReserveData data = makeReserveData(ServerReserveData::fromJson(QJsonObject{
            {"execution", QJsonObject{{"id", 5}}},
            {"question_chains",
             QJsonArray{QJsonObject{{"id", 1}, {"conditional_settings", settings}},
                        QJsonObject{{"id", 2},
                                    {"questions", QJsonArray{QJsonObject{{"id", 4}, {"question_components",
                                                                                      components}}}}}}}}));
        // Keyed by component, so the comparison follows the order of componentIds and not the
        // order of the rows.
        QMap<int, int> ruleOf;
        for (const ComponentConditionData &condition : data.componentConditions) {
            if (condition.questionComponentId < 100000)
                ruleOf.insert(condition.questionComponentId, condition.id);
        }
        // A component without a rule row yields 0 here, which matches none of the expected ids, so
        // a lost rule fails the comparison too.
        QVector<int> actual;
        for (const int id : componentIds)
            actual.append(ruleOf.value(id));
        QCOMPARE(actual, ruleIds);
    }

    void producedChainColorSettingIds_data()
    {
        // With three conditions already gathered, the two colours would take 4 and 5. A setting
        // with id 40, or one with id 4 but another type, does not share a key with them. A colour
        // setting at 4 moves them to 5 and 6; one at 5 leaves the first at 4 and moves only the
        // second, to 6.
        QTest::addColumn<QString>("chainSettingType");
        QTest::addColumn<int>("chainSettingId");
        QTest::addColumn<QVector<int>>("ids");

        QTest::newRow("no clash") << QStringLiteral("visible") << 40 << QVector<int>{4, 5};
        QTest::newRow("same id, other type") << QStringLiteral("visible") << 4 << QVector<int>{4, 5};
        QTest::newRow("chain colour setting holds the first id")
            << QStringLiteral("color_settings") << 4 << QVector<int>{5, 6};
        QTest::newRow("chain colour setting holds the second id")
            << QStringLiteral("color_settings") << 5 << QVector<int>{4, 6};
    }

    void producedChainColorSettingIds()
    {
        QFETCH(QString, chainSettingType);
        QFETCH(int, chainSettingId);
        QFETCH(QVector<int>, ids);

        // Three conditions are gathered from the chain before the colour settings.
        const ServerReserveData reply = readReply(
            R"({"execution": {"id": 900}, "question_chains": [{"id": 1, "conditional_settings": [{"id": )"
            + QByteArray::number(chainSettingId) + ", \"question_component_id\": 1, \"type\": \"" + chainSettingType.toUtf8()
            + "\"}], " R"("questions": [{"id": 5, "question_components": [)"
              R"({"id": 2, "visible_condition": {"v": 1}, "required_condition": {"r": 1}}]}]}],)"
              R"("project_component_params": [{"question_component_id": 7, "execution_id": 31337,)"
              R"("params": {"produced_chain": {"question_chain_id": 3, "color_settings": [)"
              R"({"color": "red", "image": "i1", "image_code": "c1", "condition": {"x": 1}}, {"color": "blue"}]}}}]})");
        const ReserveData data = makeReserveData(reply);

        QCOMPARE(data.componentConditions.size(), 5);
        // The colour rows follow the three others, so everything from index 3 on is a colour.
        const QList<ComponentConditionData> colours = data.componentConditions.mid(3);
        QCOMPARE(column(colours, &ComponentConditionData::id), ids);
        // Stamped with the local execution: the rows refer to its header.
        QVERIFY(allStampedWith(colours, 900));
        // The row belongs to component 7, the one whose parameters contain the produced chain. Its
        // setting text is {} although the reply gives none, unlike a component's own rule, where
        // it is empty.
        QCOMPARE(colours.at(0), ComponentConditionData(ids.at(0), 900, 7, QStringLiteral(R"({"x":1})"),
                                                        QStringLiteral("{}"), QStringLiteral("color_settings"),
                                                        QStringLiteral("red"), QStringLiteral("i1"),
                                                        QStringLiteral("c1"), QString()));
        QCOMPARE(colours.at(1).color, QStringLiteral("blue"));

        // No two rows share the table's key.
        QSet<QPair<int, QString>> keys;
        // This covers the chain's setting and the component rules as well as the colours, since
        // all of them are stored under the same kind of key.
        for (const ComponentConditionData &condition : data.componentConditions)
            keys.insert(qMakePair(condition.id, condition.type));
        QCOMPARE(keys.size(), data.componentConditions.size());
    }

    void stageStatesEndWithTheDefaultState()
    {
        // The first state carries a question id 99 and a stage id 98 of its own. Both must be
        // ignored in favour of component 44 from the statistic and the id 5 of the enclosing
        // stage.
        const ReserveData data = makeReserveData(readReply(R"({"stages": [
            {"id": 5, "name": "Осмотр", "issue_type_id": 2, "statistic": {"question_component_id": 44,
                "states": [{"text": "Да", "color": "green", "value": 1, "questionId": 99, "stageId": 98},
                           {"text": "Нет", "color": "red", "value": 2}],
                "default_state": {"text": "Нет ответа", "color": "grey", "value": 0}}}]})"));

        // The default state comes last and has the value -1, not the 0 given in the reply, while
        // its text and colour are kept.
        QCOMPARE(data.states, (QList<StateData>{
                                  StateData(1, 44, 5, QStringLiteral("Да"), QStringLiteral("green")),
                                  StateData(2, 44, 5, QStringLiteral("Нет"), QStringLiteral("red")),
                                  StateData(-1, 44, 5, QStringLiteral("Нет ответа"), QStringLiteral("grey"))}));
        QCOMPARE(data.stages, (QList<StageData>{StageData(5, QStringLiteral("Осмотр"), 2, QString(), QString(),
                                                          QString(), QString())}));
        // The reply has no deadline for this stage, yet the field must be set in the row.
        QVERIFY(data.stages.at(0).deadline);
    }

    void producedChainLabelsAndGrouping()
    {
        // The entry in the middle has parameters but no produced chain, so it must add neither
        // labels nor groupings, and must not disturb the rows of the entries around it.
        const ReserveData data = makeReserveData(readReply(R"({"execution": {"id": 900}, "project_component_params": [
            {"question_component_id": 1, "params": {"produced_chain": {"question_chain_id": 3,
                "labels": [{"type": "answer", "prefix": "№", "question_component_id": 31},
                           {"type": "answer", "postfix": " шт.", "question_component_id": 32}],
                "group_by": [{"prefix": "Этаж ", "question_component_id": 33}]}}},
            {"question_component_id": 2, "params": {"fix_size": true}},
            {"question_component_id": 4, "params": {"produced_chain": {"question_chain_id": 6,
                "labels": [{"type": "number", "question_component_id": 61}]}}}
        ]})"));

        // Positions restart for each produced chain: 0 and 1 in chain 3, then 0 again in chain 6.
        // Notification labels differ in this, as they are numbered across the whole execution.
        QCOMPARE(data.labels,
                 (QList<LabelData>{LabelData(900, 3, 0, 31, QStringLiteral("answer"), QStringLiteral("№"), QString(), QString()),
                                   LabelData(900, 3, 1, 32, QStringLiteral("answer"), QString(), QStringLiteral(" шт."), QString()),
                                   LabelData(900, 6, 0, 61, QStringLiteral("number"), QString(), QString(), QString())}));
        QCOMPARE(data.groupBys,
                 QList<GroupByData>{GroupByData(900, 3, 33, QStringLiteral("Этаж "), QString(), QString())});
    }

    void entityAttachments()
    {
        // The ids are requested as 3, 2, 1: the first is absent from the attachment list, the
        // second has an empty address and the third occurs twice. Only one row may come out, tied
        // to component 10 and entity value 17 of the requesting entry.
        const ReserveData data = makeReserveData(readReply(R"({"execution": {"id": 900},
            "attachments": [{"id": 1, "url": "/f/1.pdf"}, {"id": 2, "url": ""}, {"id": 1, "url": "/f/other.pdf"}],
            "project_component_params": [{"question_component_id": 10,
                "attachments": [{"entity_value_id": 17, "attachment_ids": [3, 2, 1]}]}]})"));

        // A missing entry and an entry without an address add nothing; the first entry of an id counts.
        QCOMPARE(data.attachments, QList<AttachmentEntityData>{
                                       AttachmentEntityData(1, QStringLiteral("/f/1.pdf"), 900, 10, 17, QString())});
    }

    void listSelection_data()
    {
        // The entities column is the number of entity rows expected, 0 or 1. An entity that the
        // reply does not contain adds nothing, but a known entity gets its row even if none of the
        // selected ids matches a value.
        QTest::addColumn<QByteArray>("selection");
        QTest::addColumn<int>("entities");
        QTest::addColumn<QVariantList>("valueIds");

        QTest::newRow("entity the reply lacks") << QByteArray(R"({"entity_id": 99, "entity_ids": [3]})") << 0
                                                << QVariantList();
        QTest::newRow("no matching value") << QByteArray(R"({"entity_id": 8, "entity_ids": [4]})") << 1
                                           << QVariantList();
        QTest::newRow("order of the selection") << QByteArray(R"({"entity_id": 8, "entity_ids": [7, 3]})") << 1
                                                << QVariantList{7, 3};
        QTest::newRow("missing ids skipped") << QByteArray(R"({"entity_id": 8, "entity_ids": [4, 3, 4]})") << 1
                                             << QVariantList{3};
        // The text "7" finds the value whose id is the number 7, and the row takes the id from
        // that value. An id that is not a number, such as x-1, is matched as text.
        QTest::newRow("text id meets number") << QByteArray(R"({"entity_id": 8, "entity_ids": ["7", "x-1"]})") << 1
                                              << QVariantList{7, QStringLiteral("x-1")};
        // Here 3.0, "3" and 3 all name value 3, and each mention gives a row of its own, so four
        // ids produce four rows at positions 0 to 3.
        QTest::newRow("one value in every numeric form, kept repeated")
            << QByteArray(R"({"entity_id": 8, "entity_ids": [3.0, "3", 3, 7]})") << 1 << QVariantList{3, 3, 3, 7};
        // A number has to be whole and within range to match, so 3.5 must not be rounded to 3 or
        // 4, and 3e300 must not wrap to some id. A text has to be written as a plain integer,
        // which "3.0" is not.
        QTest::newRow("fraction or its text names no value")
            << QByteArray(R"({"entity_id": 8, "entity_ids": [3.5, "3.0", 3e300]})") << 1 << QVariantList();
        QTest::newRow("ids of other JSON types find nothing")
            << QByteArray(R"({"entity_id": 8, "entity_ids": [null, true, [3], {"id": 3}]})") << 1 << QVariantList();
    }

    void listSelection()
    {
        QFETCH(QByteArray, selection);
        QFETCH(int, entities);
        QFETCH(QVariantList, valueIds);

        const ServerReserveData reply = readReply(R"({"entities": [{"id": 8, "entity_name": "Виды", "entity_values": [)"
                                                  R"({"id": 3, "name": "Три", "entityName": "Виды"}, {"id": 7, "name": "Семь"},)"
                                                  R"({"id": "x-1", "name": "Икс"}]}]})");
        // The rows are appended to lists owned by the caller. Component 120 and execution 900 are
        // passed in, so they appear in the rows without being anywhere in the reply.
        QList<EntityValueData> valueRows;
        QList<EntityData> entityRows;
        appendListSelection(valueRows, entityRows, reply, ServerListParamsData::fromJson(parseObject(selection)), 120,
                            900);

        QCOMPARE(entityRows.size(), entities);
        if (entities == 1)
            QCOMPARE(entityRows.first(), EntityData(8, 120, 900, QStringLiteral("Виды")));
        QCOMPARE(valueRows.size(), valueIds.size());
        for (int i = 0; i < valueRows.size(); ++i) {
            QCOMPARE(valueRows.at(i).id, valueIds.at(i));
            // Positions count the rows produced, not the places in the selection: for the ids 4,
            // 3, 4 only value 3 exists, and it gets position 0 although it was selected second.
            QCOMPARE(valueRows.at(i).position, i);
            QCOMPARE(valueRows.at(i).entityId, 8);
            QCOMPARE(valueRows.at(i).componentId, 120);
            QCOMPARE(valueRows.at(i).executionId, 900);
            QVERIFY(!valueRows.at(i).isChecked);
        }
        // Applies to the table rows whose first match is value 7. It shows that the name was taken
        // from the matched value and not from the first value of the entity.
        if (!valueRows.isEmpty() && valueIds.first() == QVariant(7))
            QCOMPARE(valueRows.first().name, QStringLiteral("Семь"));
    }

    void largeRepliesConvertInLinearTime()
    {
        // At this size a search per id (of the values, of the attachments, of the free colour ids)
        // runs for many minutes, past the runner's time-out; by id it takes a moment. ExecutionReplyBench
        // shows the growth with the size.
        const int size = 100000;
        const ReserveData data =
            makeReserveData(ServerReserveData::fromJson(ExecutionReplyFixture::lookupReply(size)));

        // The sizes have to match before the loop, which reads both lists by the same index.
        QCOMPARE(data.entityValues.size(), size);
        QCOMPARE(data.attachments.size(), size);
        for (int index = 0; index < size; ++index) {
            // The ids are expected in descending order, from 99999 at index 0 down to 0, while the
            // positions rise. A conversion that returned rows in ascending id order would fail at
            // the first index.
            QCOMPARE(data.entityValues.at(index).id, QVariant(size - 1 - index));
            QCOMPARE(data.entityValues.at(index).position, index);
            QCOMPARE(data.attachments.at(index).id, size - 1 - index);
        }
        QCOMPARE(data.componentConditions.size(), 2 * size);
        // The set collects the ids of all condition rows, not just the colours, so 200000 distinct
        // values mean that no id was given twice, whatever the types.
        QSet<int> colourIds;
        for (const ComponentConditionData &condition : data.componentConditions)
            colourIds.insert(condition.id);
        QCOMPARE(colourIds.size(), 2 * size);
    }

    void listSelectionReproducerKeepsItsOrder()
    {
        // Found by fuzzing: 11,000 values, most without an id, and 6,800 ids as numbers and texts.
        QFile file(QStringLiteral(FUZZ_CORPUS_DIR "/execution_reply/list-selection-64k.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        const ServerReserveData reply = ServerReserveData::fromJson(object);
        // The selected ids are taken from the reply as read, so the expected order comes from the
        // input itself. The first parameter entry must exist, since first() may not be called on
        // an empty list.
        const QVariantList selected = reply.projectComponentParams.first().params.list.entityIds;
        QCOMPARE(selected.size(), 6800);

        const ReserveData data = makeReserveData(reply);
        // Every selected id has to find a value: a single one skipped would make the row count
        // smaller than the selection.
        QCOMPARE(data.entityValues.size(), selected.size());
        for (int index = 0; index < selected.size(); ++index) {
            // A selected id may be a text, so it is turned into a number before it is compared
            // with the id of the matched value.
            QCOMPARE(data.entityValues.at(index).id, QVariant(selected.at(index).toInt()));
            QCOMPARE(data.entityValues.at(index).position, index);
        }
    }

    void bothSelectionsOfAnEntryAreTaken()
    {
        // One entry has both a list and a list_gallery, each pointing to a different entity, so
        // losing either selection or swapping the two is visible in the entity ids 8 and 9.
        const ReserveData data = makeReserveData(readReply(R"({"execution": {"id": 900},
            "entities": [{"id": 8, "entity_name": "A", "entity_values": [{"id": 1}]},
                         {"id": 9, "entity_name": "B", "entity_values": [{"id": 2}]}],
            "project_component_params": [{"question_component_id": 10, "params": {
                "list": {"entity_id": 8, "entity_ids": [1]}, "list_gallery": {"entity_id": 9, "entity_ids": [2]}}}]})"));
        QCOMPARE(column(data.entities, &EntityData::id), (QVector<int>{8, 9}));
        QCOMPARE(data.entityValues.size(), 2);
        QCOMPARE(data.entityValues.at(1).id, QVariant(2));
        // Positions are counted for each selection separately, so the gallery's only value is at 0
        // even though it is the second row of the shared list.
        QCOMPARE(data.entityValues.at(1).position, 0);
    }

    void integerListReaderTakesEveryJsonType()
    {
        // One entry per element, whatever its JSON type.
        const QJsonArray array = QJsonDocument::fromJson(
            R"([3, 4.6, -2, "5", "5.0", "1e+06", " 12 ", true, false, null, "a", "4.5", {}, [], 3e9])").array();
        // Fifteen elements go in and fifteen come out, so an unusable element becomes 0 and never
        // shifts the ones after it. The number 4.6 is rounded to 5, but the text "4.5" gives 0,
        // while "5.0", "1e+06" and " 12 " are accepted because they stand for whole numbers. The
        // last element, 3e9, exceeds the int maximum of 2147483647 and also becomes 0.
        QCOMPARE(jsonArrayToIntVector(array), (QVector<int>{3, 5, -2, 5, 5, 1000000, 12, 1, 0, 0, 0, 0, 0, 0, 0}));
    }
};

// The moc include after this line has to stay below the class: Q_OBJECT is used in a .cpp file, so
// the generated code needs the full class definition before it.
TELVARION_TEST(ReserveDataConversionTest)
#include "ReserveDataConversionTest.moc"
