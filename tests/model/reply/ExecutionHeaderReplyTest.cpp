/*
 * Checks the readers for the execution header, the stages and the project component parameters,
 * and the conversions that turn each of them into a stored row. Reading tests send a full object
 * and also one with the wrong spelling or types, which has to come out equal to a default record.
 * Conversion tests start from a record read the same way and compare the row, because nested
 * parameter groups are flattened there and some rows depend on which of two keys wins. The tests
 * are independent of one another.
 */
#include "TestRegistry.h"

#include "model/reply/ServerExecutionData.h"
#include "model/reply/ServerProjectComponentParamsData.h"
#include "model/reply/ServerStageData.h"

#include <QJsonDocument>
#include <QTest>

// addColumn and QFETCH need the type known to Qt's meta-type system, and boost::optional<int> is
// not known by itself. Without this line projectParamsConversionRules_data does not compile. The
// macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(boost::optional<int>)

namespace {
// Text that does not parse gives an empty object, so a broken literal surfaces as default members
// further on.
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// The execution header, its stages and the component parameters sent beside the chains.
class ExecutionHeaderReplyTest : public QObject
{
    Q_OBJECT

private slots:
    void headerReadsEveryKey()
    {
        // Spelling differs inside this one object: ids such as issue_task_id use underscores,
        // while firstChainId, isStale and the lists are camelCase.
        const ServerExecutionData header = ServerExecutionData::fromJson(parseObject(
            R"({"id": 900, "issue_task_id": 55, "stage_id": 2, "project_id": 8, "actor_id": 31,)"
            R"( "firstChainId": 40, "firstAnsweredChainId": 3, "isStale": true,)"
            R"( "answeredChains": [{"uid": 3}], "readOnlyAnswers": [{"uid": 1}, 5],)"
            R"( "selectedChains": [{"id": 1, "name": "C"}]})"));
        QCOMPARE(header.id, 900);
        QCOMPARE(header.issueTaskId, 55);
        QCOMPARE(header.stageId, 2);
        QCOMPARE(header.projectId, 8);
        QCOMPARE(header.actorId, 31);
        QCOMPARE(header.firstChainId, 40);
        QCOMPARE(header.firstAnsweredChainId, 3);
        QVERIFY(header.isStale);
        QCOMPARE(header.answeredChains.size(), 1);
        QCOMPARE(header.answeredChains.at(0).uid, 3);
        QCOMPARE(header.readOnlyAnswers.size(), 2);
        QCOMPARE(header.readOnlyAnswers.at(0).uid, 1);
        // The bare 5 in the list is not skipped; it reads like an empty object, so the list keeps
        // its length of two.
        QCOMPARE(header.readOnlyAnswers.at(1), ServerReadOnlyAnswerData::fromJson(QJsonObject()));
        QCOMPARE(header.selectedChains.size(), 1);
        QCOMPARE(header.selectedChains.at(0).name, QStringLiteral("C"));
    }

    void headerKeysKeepTheirSpelling()
    {
        // The keys appear in the opposite spelling and none may be recognised. Each list holds an
        // empty object, because a list read by mistake would then have one record and differ from
        // the default header.
        const ServerExecutionData header = ServerExecutionData::fromJson(parseObject(
            R"({"issueTaskId": 55, "stageId": 2, "first_chain_id": 40, "first_answered_chain_id": 3,)"
            R"( "is_stale": true, "answered_chains": [{}], "read_only_answers": [{}], "selected_chains": [{}]})"));
        QCOMPARE(header, ServerExecutionData());
    }

    void headerConvertsOnlyItsScalars()
    {
        // A selected chain is sent along although the row below has no member set for it: the
        // conversion takes the scalars and leaves the lists behind.
        const ServerExecutionData header = ServerExecutionData::fromJson(parseObject(
            R"({"id": 900, "issue_task_id": 55, "stage_id": 2, "project_id": 8, "actor_id": 31,)"
            R"( "firstChainId": 40, "firstAnsweredChainId": 3, "isStale": true, "selectedChains": [{}]})"));
        // Members not assigned here are expected at their defaults, so a value that the conversion
        // fills in addition fails the comparison as long as equality covers it.
        ExecutionData expected;
        expected.id = 900;
        expected.issueTaskId = 55;
        expected.stageId = 2;
        expected.projectId = 8;
        expected.actorId = 31;
        expected.firstChainId = 40;
        expected.firstAnsweredChainId = 3;
        expected.isStale = true;
        QCOMPARE(toExecutionData(header), expected);
        QCOMPARE(toExecutionData(ServerExecutionData()), ExecutionData());
    }

    void stageReadsItsStatistic()
    {
        const ServerStageData stage = ServerStageData::fromJson(parseObject(
            R"({"id": 2, "name": "Выезд", "issue_type_id": 4, "statistic": {"question_component_id": 12,)"
            " \"states\": [{\"text\": \"Нарушение\", \"color\": \"#FF0000\", \"value\": 1, \"questionId\": 7,"
            " \"stageId\": 2}, 3], \"default_state\": {\"text\": \"Нет\", \"color\": \"#CCCCCC\"}}}"));
        QCOMPARE(stage.id, 2);
        QCOMPARE(stage.name, QStringLiteral("Выезд"));
        QCOMPARE(stage.issueTypeId, 4);
        QCOMPARE(stage.statistic.questionComponentId, 12);
        // The trailing numbers are value, question id and stage id, here 1, 7 and 2. The bare 3 in
        // the list becomes a state with default members.
        QCOMPARE(stage.statistic.states,
                 (QVector<ServerStateData>{ServerStateData(QStringLiteral("Нарушение"), QStringLiteral("#FF0000"), 1, 7, 2),
                                           ServerStateData()}));
        // Only text and color were sent for the default state, so its three numbers stay 0.
        QCOMPARE(stage.statistic.defaultState, ServerStateData(QStringLiteral("Нет"), QStringLiteral("#CCCCCC"), 0, 0, 0));
    }

    void stageWithoutStatisticHasDefaults()
    {
        QCOMPARE(ServerStageData::fromJson(parseObject(R"({"id": 2})")).statistic, ServerStageStatisticData());
        // Nothing is converted between types: id "2" stays 0, name 3 stays empty and a statistic
        // sent as an array counts as absent, which leaves a default stage.
        QCOMPARE(ServerStageData::fromJson(parseObject(R"({"statistic": [1], "id": "2", "name": 3})")),
                 ServerStageData());
        QCOMPARE(ServerStageStatisticData::fromJson(parseObject(R"({"states": {}, "default_state": "x"})")),
                 ServerStageStatisticData());
    }

    void stageConvertsWithAnEmptyDeadline()
    {
        const StageData stage = toStageData(ServerStageData::fromJson(
            parseObject(R"({"id": 2, "name": "N", "issue_type_id": 4, "statistic": {"question_component_id": 1}})")));
        // The four trailing texts have no source in the reply and are expected empty. The
        // statistic is not part of the expected row either.
        QCOMPARE(stage, StageData(2, QStringLiteral("N"), 4, QString(), QString(), QString(), QString()));
        // The deadline has to be set and empty, not unset; code that tests the optional takes the
        // two differently.
        QVERIFY(stage.deadline);
        QVERIFY(stage.deadline->isEmpty());
    }

    void projectParamsReadEveryKey()
    {
        // Unlike the execution header, this object uses underscores throughout, including
        // execution_id and selected_chain_id.
        const ServerProjectComponentParamsData entry = ServerProjectComponentParamsData::fromJson(parseObject(
            R"({"id": 3, "question_component_id": 12, "project_id": 8, "execution_id": 900, "question_id": 7,)"
            R"( "selected_chain_id": 5, "params": {"input_type": "phone"},)"
            R"( "attachments": [{"entity_value_id": 17, "attachment_ids": [31, "32"]}, 4]})"));
        QCOMPARE(entry.id, 3);
        QCOMPARE(entry.questionComponentId, 12);
        QCOMPARE(entry.projectId, 8);
        QCOMPARE(entry.executionId, 900);
        QCOMPARE(entry.questionId, 7);
        QCOMPARE(entry.selectedChainId, 5);
        QCOMPARE(entry.params.inputType, QStringLiteral("phone"));
        // Attachment ids are accepted as numbers and as numeric text, so [31, "32"] gives 31 and
        // 32. The bare 4 becomes a default entry.
        QCOMPARE(entry.attachments,
                 (QList<ServerEntityValueAttachmentsData>{ServerEntityValueAttachmentsData(17, {31, 32}),
                                                         ServerEntityValueAttachmentsData()}));

        // CamelCase keys are ignored here, and params sent as an array reads like an empty object.
        const ServerProjectComponentParamsData camelCase = ServerProjectComponentParamsData::fromJson(
            parseObject(R"({"executionId": 900, "questionComponentId": 12, "params": [1]})"));
        QCOMPARE(camelCase, ServerProjectComponentParamsData());
        QCOMPARE(camelCase.params, ServerComponentParamsData::fromJson(QJsonObject()));
    }

    void projectParamsConvertToTheStoredRow()
    {
        // Values sit in nested groups such as validation, properties and dynamic_list, and the row
        // holds them side by side. The entry's own id 3 is not among the members checked;
        // componentId comes from question_component_id, 12.
        const ComponentParamsData row = ServerProjectComponentParamsData::fromJson(parseObject(
            R"({"id": 3, "question_component_id": 12, "project_id": 8, "execution_id": 900, "params": {)"
            R"( "validation": {"type": "between", "value": [1, 10], "component_value": 7,)"
            R"( "validation_error_text": "От 1 до 10"}, "input_type": "number", "location_manual_input": true,)"
            R"( "view_type": "ignored", "dynamic_list": {"view_type": "cards"},)"
            R"( "date_filters": {"from_date": "2024-01-01", "to_date": "2024-12-31"},)"
            R"( "properties": {"hint_text": "H", "placeholder": "P", "no_confirm": true, "force_send": true,)"
            R"( "autostart": false, "distance_filter": 25, "has_input_dimension": true, "input_dimension_value": "м"},)"
            R"( "confirm": {"type": "sms"}, "uin": {"kbk": "K"}, "sign_required": true,)"
            R"( "document_file": {"with_print_form": true}, "collection": {"name": "c"}}})"))
                                            .toComponentParamsData();
        QCOMPARE(row.executionId, 900);
        QCOMPARE(row.componentId, 12);
        QCOMPARE(row.projectId, 8);
        QCOMPARE(row.validationType.value(), int(ValidationType::Between));
        // The limits stay a JSON value instead of being split into numbers, so [1, 10] arrives in
        // the row as the same array.
        QCOMPARE(row.validationValue, QJsonValue(QJsonArray{1, 10}));
        QCOMPARE(row.validationComponentValue, QJsonValue(7));
        QCOMPARE(row.errorMessage, QStringLiteral("От 1 до 10"));
        QCOMPARE(row.inputType, QStringLiteral("number"));
        QVERIFY(row.isLocationManualInput);
        // Two view types are sent. The one inside dynamic_list wins over the one directly in
        // params, whose text "ignored" would show up here if it were taken.
        QCOMPARE(row.viewType, QStringLiteral("cards"));
        QCOMPARE(row.dateFilters.dateFrom, QStringLiteral("2024-01-01"));
        QCOMPARE(row.dateFilters.dateTo, QStringLiteral("2024-12-31"));
        QCOMPARE(row.hintText, QStringLiteral("H"));
        QCOMPARE(row.placeholder, QStringLiteral("P"));
        QVERIFY(row.noConfirm);
        QVERIFY(row.forceSend);
        // An autostart sent as false has to be a set optional holding false, since unset means
        // that the key was not sent.
        QCOMPARE(row.autostart, boost::optional<bool>(false));
        QCOMPARE(row.distanceFilter, boost::optional<int>(25));
        QVERIFY(row.hasInputDimension);
        QCOMPARE(row.inputDimensionValue, QStringLiteral("м"));
        QCOMPARE(row.confirm, parseObject(R"({"type": "sms"})"));
        QCOMPARE(row.kbk, boost::optional<QString>(QStringLiteral("K")));
        // Only kbk was sent inside uin, so urn stays unset instead of becoming an empty text.
        QVERIFY(!row.urn);
        QVERIFY(row.isSignRequired);
        QVERIFY(row.printSettings);
        QVERIFY(row.printSettings->withPrintForm);
        QVERIFY(row.collectionData);
        QCOMPARE(row.collectionData->name, QStringLiteral("c"));
        QVERIFY(!row.producedChainId);
    }

    // Each row gives a params object and the four members it leads to. The "empty" row shows the
    // defaults: no produced chain, no fixed size, the source gallery allowed and no signature
    // required.
    void projectParamsConversionRules_data()
    {
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<boost::optional<int>>("producedChainId");
        QTest::addColumn<bool>("fixedSize");
        QTest::addColumn<bool>("sourceGallery");
        QTest::addColumn<bool>("signRequired");

        QTest::newRow("empty") << QByteArray("{}") << boost::optional<int>() << false << true << false;
        // fixedSize is taken from produced_chain only. The same key directly in params leaves it
        // false, while the next row sets it through the chain with id 42.
        QTest::newRow("top-level fix size is not the chain's")
            << QByteArray(R"({"fix_size": true})") << boost::optional<int>() << false << true << false;
        QTest::newRow("produced chain with its fix size")
            << QByteArray(R"({"produced_chain": {"question_chain_id": 42, "fix_size": true}})")
            << boost::optional<int>(42) << true << true << false;
        // The properties group uses its own spelling, sourse_gallery, and beats source_gallery in
        // params: true outside and false inside give false.
        QTest::newRow("properties spelling overrides the parameters")
            << QByteArray(R"({"source_gallery": true, "properties": {"sourse_gallery": false}})")
            << boost::optional<int>() << false << false << false;
        QTest::newRow("parameters spelling alone")
            << QByteArray(R"({"source_gallery": false})") << boost::optional<int>() << false << false << false;
        // A null does not count as a request to sign; the flag stays false.
        QTest::newRow("sign required null")
            << QByteArray(R"({"sign_required": null})") << boost::optional<int>() << false << true << false;
    }

    void projectParamsConversionRules()
    {
        QFETCH(QByteArray, params);
        QFETCH(boost::optional<int>, producedChainId);
        QFETCH(bool, fixedSize);
        QFETCH(bool, sourceGallery);
        QFETCH(bool, signRequired);

        QJsonObject entry;
        // Only params is set on the entry, so the row's ids stay at their defaults and do not take
        // part in these checks.
        entry.insert(QStringLiteral("params"), parseObject(params));
        const ComponentParamsData row = ServerProjectComponentParamsData::fromJson(entry).toComponentParamsData();
        QCOMPARE(row.producedChainId, producedChainId);
        QCOMPARE(row.fixedSize, fixedSize);
        QCOMPARE(row.isSourceGallery, sourceGallery);
        QCOMPARE(row.isSignRequired, signRequired);
        // No row of the table sends print or color settings, so both optionals have to stay unset
        // whatever else params holds.
        QVERIFY(!row.printSettings);
        QVERIFY(!row.colorSettings);
    }
};

TELVARION_TEST(ExecutionHeaderReplyTest)
#include "ExecutionHeaderReplyTest.moc"
