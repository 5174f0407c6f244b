/*
 * Checks how JSON from an execution's progress becomes chain, question, component and geo value
 * structs. Inline JSON goes through parseObject into a fromJson reader, and the result is compared
 * member by member or with a whole expected struct. Slots ending in _data fill a table, and Qt
 * Test then runs the slot of the same name once per row. The slots share no state, so they can run
 * in any order.
 */
#include "TestRegistry.h"

#include "model/reply/progress/ServerSelectedChainData.h"

#include <QJsonDocument>
#include <QTest>

// Columns of these types travel through QVariant, which needs the metatype declared at global
// scope, before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(ServerSelectedChainData)
Q_DECLARE_METATYPE(ServerGeoValueData)

namespace {
// Text that does not parse, or is not an object, comes back as an empty object without an error. A
// row that expects defaults therefore proves something only if its JSON is well formed.
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Reading the selected chains, questions and answered components of an execution's progress.
class SelectedChainsReadTest : public QObject
{
    Q_OBJECT

private slots:
    // The false "isValid" in the JSON has no effect: isValid() is worked out from the name and the
    // execution id.
    void chainReadsItsKeys()
    {
        const ServerSelectedChainData chain = ServerSelectedChainData::fromJson(parseObject(
            R"({"id": 5, "selected_chain_id": 40, "position": 2, "execution_id": 900, "name": "Осмотр",)"
            R"( "uuid": "c-1", "isValid": false, "questions": [{"id": 7}, 3]})"));
        QCOMPARE(chain.id, 5);
        QCOMPARE(chain.selectedChainId, 40);
        QCOMPARE(chain.position, 2);
        QCOMPARE(chain.executionId, boost::optional<int>(900));
        QCOMPARE(chain.name, QStringLiteral("Осмотр"));
        QCOMPARE(chain.uuid, QStringLiteral("c-1"));
        QCOMPARE(chain.questions.size(), 2);
        QCOMPARE(chain.questions.at(0).id, 7);
        // The number 3 is not an object, yet it keeps its place in the list as a default question.
        QCOMPARE(chain.questions.at(1), ServerSelectedQuestionData());
        QVERIFY(chain.isValid());
    }

    // A chain is valid when it has both a name and an execution id. The first row passes without
    // sending an id because a missing key reads as 0, and 0 counts as present.
    void chainValidity_data()
    {
        QTest::addColumn<ServerSelectedChainData>("chain");
        QTest::addColumn<bool>("valid");

        QTest::newRow("read without execution id, named")
            << ServerSelectedChainData::fromJson(parseObject(R"({"name": "A"})")) << true;
        QTest::newRow("read without a name") << ServerSelectedChainData::fromJson(parseObject(R"({"execution_id": 5})"))
                                             << false;
        QTest::newRow("default") << ServerSelectedChainData() << false;
        // The id is cleared by hand because reading a missing key gives 0, not none.
        ServerSelectedChainData withoutExecution(1, 2, 3, 4, {}, QStringLiteral("A"), QString());
        withoutExecution.executionId = boost::none;
        QTest::newRow("no execution id") << withoutExecution << false;
    }

    void chainValidity()
    {
        QFETCH(ServerSelectedChainData, chain);
        QFETCH(bool, valid);
        QCOMPARE(chain.isValid(), valid);
    }

    // An optional holding 0 differs from boost::none, so code that receives a chain cannot tell a
    // missing id from a sent 0 by testing the optional.
    void chainReadWithoutExecutionIdHoldsZero()
    {
        const ServerSelectedChainData chain = ServerSelectedChainData::fromJson(QJsonObject());
        QCOMPARE(chain.executionId, boost::optional<int>(0));
        QCOMPARE(ServerSelectedChainData().executionId, boost::optional<int>(0));
    }

    // Five entries go in and four come out: the guid entry is dropped, so the int entry with id 3
    // moves up to index 1. An unknown type and a non-object are kept.
    void questionDropsGuidComponents()
    {
        const ServerSelectedQuestionData question = ServerSelectedQuestionData::fromJson(parseObject(
            R"({"id": 3, "selectedChainId": 40, "executionId": 900, "selectedPosition": 1, "title": "T", "uuid": "q",)"
            R"( "question_components": [{"id": 1, "type": "text"}, {"id": 2, "type": "guid"}, {"id": 3, "type": "int"},)"
            R"( {"id": 4, "type": "no_such_kind"}, 5]})"));
        QCOMPARE(question.id, 3);
        QCOMPARE(question.selectedChainId, 40);
        QCOMPARE(question.executionId, 900);
        QCOMPARE(question.selectedPosition, 1);
        QCOMPARE(question.title, QStringLiteral("T"));
        QCOMPARE(question.uuid, QStringLiteral("q"));
        QCOMPARE(question.components.size(), 4);
        QCOMPARE(question.components.at(0).type.value(), int(ServerComponentType::Text));
        QCOMPARE(question.components.at(1).type.value(), int(ServerComponentType::Int));
        QCOMPARE(question.components.at(2).id, 4);
        // "no_such_kind" maps to the type value 0, and the entry still keeps its id 4.
        QCOMPARE(question.components.at(2).type.value(), 0);
        QCOMPARE(question.components.at(3), ServerSelectedComponentData::fromJson(QJsonObject()));
    }

    // Keys come in both snake_case and camelCase and are matched as written here. Numbers may also
    // arrive as text, as in end_time and the second gallery id.
    void componentReadsEveryKey()
    {
        const ServerSelectedComponentData component = ServerSelectedComponentData::fromJson(parseObject(
            R"({"id": 12, "type": "check_box", "permission": "ro", "answer_status": "accepted",)"
            R"( "start_time": 1700000000123, "end_time": "1700000000999", "required": true,)"
            R"( "normalized_value": "a, b", "uuid": "u-12", "answer": [1, 2], "errors": ["e"],)"
            R"( "geo_data": {"geo_value": [55.75, 37.61], "timeline": 1700000000, "accuracy": 3.5, "status": "Valid"},)"
            R"( "galleryAnswer": [31, "32"], "selectedChainId": 40, "executionId": 900,)"
            R"( "selectedQuestionId": 3, "selectedPosition": 1, "isValid": false})"));
        QCOMPARE(component.id, 12);
        QCOMPARE(component.type.value(), int(ServerComponentType::CheckBox));
        QCOMPARE(component.permission.value(), int(ComponentPermission::ReadOnly));
        QCOMPARE(component.answerStatus, QStringLiteral("accepted"));
        QCOMPARE(component.startTime, qint64(1700000000123));
        QCOMPARE(component.endTime, qint64(1700000000999));
        QVERIFY(component.required);
        QCOMPARE(component.normalizedValue, QStringLiteral("a, b"));
        QCOMPARE(component.uuid, QStringLiteral("u-12"));
        QCOMPARE(component.rawAnswer, QJsonValue(QJsonArray{1, 2}));
        // The raw JSON is kept beside a converted copy, whose numbers are doubles.
        QCOMPARE(component.answer, QVariant(QVariantList{1.0, 2.0}));
        QCOMPARE(component.errors, QJsonArray{QStringLiteral("e")});
        // No speed is sent, so the fourth argument expects 0.
        QCOMPARE(component.geoValue,
                 ServerGeoValueData({55.75, 37.61}, 1700000000, 3.5f, 0.0f, QStringLiteral("Valid")));
        // The extra parentheses stop the macro from splitting the braced list at its comma.
        QCOMPARE(component.galleryAnswer, (QVector<int>{31, 32}));
        QCOMPARE(component.selectedChainId, 40);
        QCOMPARE(component.executionId, 900);
        QCOMPARE(component.selectedQuestionId, 3);
        QCOMPARE(component.selectedPosition, 1);
    }

    // Null and empty texts are told apart: a missing key or a value of another type gives a null
    // string, while a sent "" gives an empty one that is not null. Permission and type names are
    // case sensitive, so "RO" and "TEXT" both give 0.
    void componentTextsStayNullWhenNotSent()
    {
        const ServerSelectedComponentData missing = ServerSelectedComponentData::fromJson(
            parseObject(R"({"answer_status": 5, "permission": "RO", "type": "TEXT"})"));
        QVERIFY(missing.answerStatus.isNull());
        QVERIFY(missing.normalizedValue.isNull());
        QVERIFY(missing.uuid.isNull());
        QVERIFY(missing.rawAnswer.isUndefined());
        QVERIFY(!missing.answer.isValid());
        QCOMPARE(missing.permission.value(), 0);
        QCOMPARE(missing.type.value(), 0);

        const ServerSelectedComponentData empty =
            ServerSelectedComponentData::fromJson(parseObject(R"({"answer_status": "", "answer": null})"));
        QVERIFY(!empty.answerStatus.isNull());
        QVERIFY(empty.answerStatus.isEmpty());
        // A sent null stays a JSON null, whereas a missing answer is undefined.
        QVERIFY(empty.rawAnswer.isNull());
    }

    // The time column holds a raw JSON fragment, so the text rows carry their own quotes.
    // Fractions round here, 12.9 giving 13, while the geo timeline cuts the same number to 12.
    // Unreadable text, null and a number too big for qint64 give 0.
    void componentTimes_data()
    {
        QTest::addColumn<QByteArray>("time");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("number") << QByteArray("1700000000123") << qint64(1700000000123);
        QTest::newRow("text of digits") << QByteArray(R"("1700000000123")") << qint64(1700000000123);
        QTest::newRow("text of letters") << QByteArray(R"("soon")") << qint64(0);
        QTest::newRow("fraction rounds") << QByteArray("12.9") << qint64(13);
        QTest::newRow("beyond 64 bits") << QByteArray("1e300") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
    }

    void componentTimes()
    {
        QFETCH(QByteArray, time);
        QFETCH(qint64, expected);
        // One fragment is placed under both keys, which shows that start and end follow the same
        // rules.
        const ServerSelectedComponentData component =
            ServerSelectedComponentData::fromJson(parseObject(R"({"start_time": )" + time + R"(, "end_time": )" + time + "}"));
        QCOMPARE(component.startTime, expected);
        QCOMPARE(component.endTime, expected);
    }

    // The timeline is cut toward zero, so -2.5 gives -2 where rounding down would give -3. Unlike
    // component times, a timeline sent as text is not parsed and gives 0.
    void geoValue_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ServerGeoValueData>("expected");

        QTest::newRow("empty") << QByteArray("{}") << ServerGeoValueData();
        QTest::newRow("timeline truncated") << QByteArray(R"({"timeline": 12.9})")
                                            << ServerGeoValueData({}, 12, 0, 0, QString());
        QTest::newRow("negative timeline truncated toward zero")
            << QByteArray(R"({"timeline": -2.5})") << ServerGeoValueData({}, -2, 0, 0, QString());
        QTest::newRow("timeline as text") << QByteArray(R"({"timeline": "12"})") << ServerGeoValueData();
        QTest::newRow("timeline beyond 64 bits") << QByteArray(R"({"timeline": 1e300})") << ServerGeoValueData();
        QTest::newRow("accuracy kept, missing speed 0")
            << QByteArray(R"({"accuracy": 3.5})") << ServerGeoValueData({}, 0, 3.5f, 0, QString());
        // The null becomes 0 instead of being skipped; otherwise 37.25 would slide from the third
        // place to the second. The coordinate sent as text is parsed.
        QTest::newRow("null coordinate keeps its place")
            << QByteArray(R"({"geo_value": [55.5, null, "37.25"], "status": "Fake"})")
            << ServerGeoValueData({55.5, 0, 37.25}, 0, 0, 0, QStringLiteral("Fake"));
    }

    void geoValue()
    {
        QFETCH(QByteArray, json);
        QFETCH(ServerGeoValueData, expected);
        QCOMPARE(ServerGeoValueData::fromJson(parseObject(json)), expected);
    }

    // None of the four elements has the guid type, so nothing is filtered out. Those that are not
    // objects are read as if they were empty objects, which keeps indexes in step with the JSON
    // array.
    void listReadersKeepEveryElement()
    {
        const QJsonArray array = QJsonDocument::fromJson(R"([{"id": 1}, null, "x", [2]])").array();
        const QVector<ServerSelectedChainData> chains = selectedChainsFromJson(array);
        QCOMPARE(chains.size(), 4);
        QCOMPARE(chains.at(0).id, 1);
        QCOMPARE(chains.at(3), ServerSelectedChainData::fromJson(QJsonObject()));
        QCOMPARE(selectedQuestionsFromJson(array).size(), 4);
        QCOMPARE(selectedComponentsFromJson(array).size(), 4);
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp file,
// where no header can supply its meta-object code.
TELVARION_TEST(SelectedChainsReadTest)
#include "SelectedChainsReadTest.moc"
