/*
 * Feeds JSON texts to the readers of a header, a stage and a parameter entry, then follows the
 * first two into the content records. The same rules recur: key spelling is exact, a missing or
 * wrongly typed field leaves the default, and a list of objects keeps a default entry in place of
 * an element that is not an object. Expected values are mostly whole records, so an unexpected
 * change in another member shows as well.
 */
#include "TestRegistry.h"

#include "model/reply/ServerExecutionData.h"
#include "model/reply/ServerProjectComponentParamsData.h"
#include "model/reply/ServerStageData.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Broken JSON or a root that is not an object gives an empty object. A typo in a test text
// therefore shows up as default values, not as a parse error.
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
    // Snake case and camel case stand side by side in one object, and both are expected as
    // written. The scalar ids all differ, so two swapped fields cannot pass.
    void headerReadsEveryKey()
    {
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
        // The second element is the number 5, yet the size is 2: it is not skipped, so later
        // entries would keep their positions.
        QCOMPARE(header.readOnlyAnswers.size(), 2);
        QCOMPARE(header.readOnlyAnswers.at(0).uid, 1);
        QCOMPARE(header.readOnlyAnswers.at(1), ServerReadOnlyAnswerData::fromJson(QJsonObject()));
        QCOMPARE(header.selectedChains.size(), 1);
        QCOMPARE(header.selectedChains.at(0).name, QStringLiteral("C"));
    }

    // The same fields in the opposite spelling must be ignored completely, which leaves a header
    // equal to a default one. The reader must not be made lenient about key names.
    void headerKeysKeepTheirSpelling()
    {
        const ServerExecutionData header = ServerExecutionData::fromJson(parseObject(
            R"({"issueTaskId": 55, "stageId": 2, "first_chain_id": 40, "first_answered_chain_id": 3,)"
            R"( "is_stale": true, "answered_chains": [{}], "read_only_answers": [{}], "selected_chains": [{}]})"));
        QCOMPARE(header, ServerExecutionData());
    }

    // The reply also carries a selected chain, but the expected record sets plain values only: the
    // lists do not travel through toExecutionData.
    void headerConvertsOnlyItsScalars()
    {
        const ServerExecutionData header = ServerExecutionData::fromJson(parseObject(
            R"({"id": 900, "issue_task_id": 55, "stage_id": 2, "project_id": 8, "actor_id": 31,)"
            R"( "firstChainId": 40, "firstAnsweredChainId": 3, "isStale": true, "selectedChains": [{}]})"));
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
        // The defaults of the two types have to stay in step, or an empty reply would convert into
        // something other than an empty record.
        QCOMPARE(toExecutionData(ServerExecutionData()), ExecutionData());
    }

    // The statistic is a nested object, read in one go with its stage.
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
        // The first state takes value 1, question 7 and stage 2 from its keys; the bare 3 after it
        // becomes a default state.
        QCOMPARE(stage.statistic.states,
                 (QVector<ServerStateData>{ServerStateData(QStringLiteral("Нарушение"), QStringLiteral("#FF0000"), 1, 7, 2),
                                           ServerStateData()}));
        // The default state sends only text and colour, so its three numbers come out as 0.
        QCOMPARE(stage.statistic.defaultState, ServerStateData(QStringLiteral("Нет"), QStringLiteral("#CCCCCC"), 0, 0, 0));
    }

    // A missing statistic and one of the wrong type end the same way, as a default statistic.
    void stageWithoutStatisticHasDefaults()
    {
        QCOMPARE(ServerStageData::fromJson(parseObject(R"({"id": 2})")).statistic, ServerStageStatisticData());
        // An array as statistic, the text "2" as id and the number 3 as name are all turned down,
        // not converted.
        QCOMPARE(ServerStageData::fromJson(parseObject(R"({"statistic": [1], "id": "2", "name": 3})")),
                 ServerStageData());
        QCOMPARE(ServerStageStatisticData::fromJson(parseObject(R"({"states": {}, "default_state": "x"})")),
                 ServerStageStatisticData());
    }

    // The reply has no deadline, but the converted stage holds one that is set and empty. The
    // statistic leaves no trace in the expected value.
    void stageConvertsWithAnEmptyDeadline()
    {
        const StageData stage = toStageData(ServerStageData::fromJson(
            parseObject(R"({"id": 2, "name": "N", "issue_type_id": 4, "statistic": {"question_component_id": 1}})")));
        QCOMPARE(stage, StageData(2, QStringLiteral("N"), 4, QString(), QString(), QString(), QString()));
        // This must come before the dereference below: a failed QVERIFY leaves the test at once.
        QVERIFY(stage.deadline);
        QVERIFY(stage.deadline->isEmpty());
    }

    void projectParamsReadEveryKey()
    {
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
        // The attachment id "32" sent as text is accepted and becomes 32, unlike a stage id sent
        // as text. The bare 4 turns into a default entry, so the list still has two.
        QCOMPARE(entry.attachments,
                 (QList<ServerEntityValueAttachmentsData>{ServerEntityValueAttachmentsData(17, {31, 32}),
                                                         ServerEntityValueAttachmentsData()}));

        // The camel case keys and the array given as params are both ignored, so nothing differs
        // from a default entry.
        const ServerProjectComponentParamsData camelCase = ServerProjectComponentParamsData::fromJson(
            parseObject(R"({"executionId": 900, "questionComponentId": 12, "params": [1]})"));
        QCOMPARE(camelCase, ServerProjectComponentParamsData());
        // A default params member must equal what reading an empty object gives, or absent and
        // empty params would differ.
        QCOMPARE(camelCase.params, ServerComponentParamsData::fromJson(QJsonObject()));
    }
};

TELVARION_TEST(ExecutionHeaderReplyTest)
#include "ExecutionHeaderReplyTest.moc"
