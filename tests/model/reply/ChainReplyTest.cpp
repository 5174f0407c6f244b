/*
 * Reads question chains from JSON and flattens one into its ChainData row. Reading covers the
 * chain's own values and its nested questions, links to other chains, conditional settings and
 * parameters. Wrong types fall back to defaults and nested lists keep an entry for each element.
 * Flattening keeps the chain's own columns and leaves the nested lists out, as the row has no
 * place for them.
 */
#include "TestRegistry.h"

#include "model/reply/ServerChainData.h"

#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Question chains as the server sends them, and their flattening into stored rows.
class ChainReplyTest : public QObject
{
    Q_OBJECT

private slots:
    void chainFromNothingIsAllDefaults()
    {
        const ServerChainData chain = ServerChainData::fromJson(QJsonObject());
        QCOMPARE(chain.id, 0);
        QVERIFY(chain.name.isEmpty());
        QVERIFY(chain.questions.isEmpty());
        QVERIFY(chain.chainToChains.isEmpty());
        QVERIFY(chain.conditionalSettings.isEmpty());
        // The parameters are compared with a read of an empty object, so a chain without params
        // behaves as if it had an empty one.
        QCOMPARE(chain.params, ServerComponentParamsData::fromJson(QJsonObject()));
        // 0 stands for no recognised sort type. The word "default" is a separate value, 1, as the
        // table further down shows.
        QCOMPARE(chain.sortType.value(), 0);
        QVERIFY(chain.viewType.isEmpty());
        QVERIFY(chain.sExecutionId.isEmpty());
        QCOMPARE(chain, ServerChainData());
    }

    void chainReadsEveryKey()
    {
        // Both spellings of the execution id are given with different numbers, 900 and 1, so that
        // the check for 900 proves which key is read. The other chain keys here are in snake case.
        const ServerChainData chain = ServerChainData::fromJson(parseObject(
            R"({"id": 40, "name": "Осмотр объекта", "stage_id": 3, "position": 2, "color": "#00FF00",)"
            R"( "sort_type": "shiftrand", "view_type": "tabs", "executionId": 900, "execution_id": 1,)"
            R"( "questions": [{"id": 7, "title": "Q"}],)"
            R"( "chain_to_chains": [{"id": 1, "current_chain_id": 40, "next_chain_id": 41}],)"
            R"( "conditional_settings": [{"id": 5, "type": "color_settings", "color": "#00FF7F", "condition": {"a": 1}}],)"
            R"( "params": {"input_type": "number", "fix_size": true}})"));
        QCOMPARE(chain.id, 40);
        QCOMPARE(chain.name, QStringLiteral("Осмотр объекта"));
        QCOMPARE(chain.stageId, 3);
        QCOMPARE(chain.position, 2);
        QCOMPARE(chain.color, QStringLiteral("#00FF00"));
        QCOMPARE(chain.sortType.value(), int(ShuffleType::ShiftRand));
        QCOMPARE(chain.viewType, QStringLiteral("tabs"));
        QCOMPARE(chain.executionId, 900);
        QCOMPARE(chain.questions.size(), 1);
        QCOMPARE(chain.questions.at(0).title, QStringLiteral("Q"));
        QCOMPARE(chain.chainToChains.size(), 1);
        QCOMPARE(chain.chainToChains.at(0).nextChainId, 41);
        QCOMPARE(chain.conditionalSettings.size(), 1);
        QCOMPARE(chain.conditionalSettings.at(0).id, 5);
        QCOMPARE(chain.conditionalSettings.at(0).type, QStringLiteral("color_settings"));
        // The colour is well formed, so it passes the check for conditional settings and arrives
        // unchanged.
        QCOMPARE(chain.conditionalSettings.at(0).color, QStringLiteral("#00FF7F"));
        QCOMPARE(chain.conditionalSettings.at(0).condition, parseObject(R"({"a": 1})"));
        QCOMPARE(chain.params.inputType, QStringLiteral("number"));
        QVERIFY(chain.params.fixSize);
    }

    // Numbers, texts, null and an array stand where objects belong. Each still produces an entry,
    // so the sizes match the input arrays, and the questions equal those read from an empty
    // object.
    void nestedListsKeepEveryElement()
    {
        const ServerChainData chain = ServerChainData::fromJson(
            parseObject(R"({"questions": [1, "x"], "chain_to_chains": [null], "conditional_settings": [[]]})"));
        QCOMPARE(chain.questions.size(), 2);
        QCOMPARE(chain.questions.at(0), ServerQuestionData::fromJson(QJsonObject()));
        QCOMPARE(chain.questions.at(1), ServerQuestionData::fromJson(QJsonObject()));
        QCOMPARE(chain.chainToChains.size(), 1);
        QCOMPARE(chain.conditionalSettings.size(), 1);
    }

    // The sort type column holds the numeric value of the wrapper: 1 for "default", 2 for
    // "randsort" and 0 for anything not recognised.
    void keysTakeOnlyTheirJsonType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("stageId");
        QTest::addColumn<int>("sortType");
        QTest::addColumn<int>("executionId");

        QTest::newRow("stage id as text") << QByteArray(R"({"stage_id": "12"})") << 0 << 0 << 0;
        // Sort words are matched with case, so "RandSort" is unknown and gives 0, not 2.
        QTest::newRow("sort word in another case") << QByteArray(R"({"sort_type": "RandSort"})") << 0 << 0 << 0;
        QTest::newRow("randsort") << QByteArray(R"({"sort_type": "randsort"})") << 0 << 2 << 0;
        QTest::newRow("default") << QByteArray(R"({"sort_type": "default"})") << 0 << 1 << 0;
        // The number 2 equals the value of randsort but is not accepted, because the sort type is
        // read from its word alone.
        QTest::newRow("sort as number") << QByteArray(R"({"sort_type": 2})") << 0 << 0 << 0;
        // With the camel case key absent, execution_id is not used as a fallback and the id stays
        // 0.
        QTest::newRow("snake-case execution id is not read")
            << QByteArray(R"({"execution_id": 900})") << 0 << 0 << 0;
    }

    void keysTakeOnlyTheirJsonType()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, stageId);
        QFETCH(int, sortType);
        QFETCH(int, executionId);

        const ServerChainData chain = ServerChainData::fromJson(parseObject(json));
        QCOMPARE(chain.stageId, stageId);
        QCOMPARE(chain.sortType.value(), sortType);
        QCOMPARE(chain.executionId, executionId);
    }

    void chainFlattensToItsRow()
    {
        ServerChainData chain = ServerChainData::fromJson(parseObject(
            R"({"id": 40, "name": "N", "stage_id": 3, "position": 2, "color": "#00FF00",)"
            R"( "sort_type": "randsort", "view_type": "tabs", "executionId": 900, "questions": [{"id": 7}]})"));
        // The text id is assigned by hand after reading, which makes it differ from its default
        // before the chain is flattened.
        chain.sExecutionId = QStringLiteral("s-1");
        // Stage 3, position 2 and execution 900 are neighbouring ints in the row, so a swap would
        // compile and only this comparison would show it. The last text is expected empty even
        // though sExecutionId is set to "s-1".
        QCOMPARE(chain.toChainData(), ChainData(40, QStringLiteral("N"), 3, 2, 900, QStringLiteral("tabs"),
                                                QStringLiteral("#00FF00"), ShuffleType(ShuffleType::RandSort),
                                                QString()));
    }
};

TELVARION_TEST(ChainReplyTest)
#include "ChainReplyTest.moc"
