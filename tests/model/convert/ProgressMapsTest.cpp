/*
 * Checks the two ways out of a server-side selected chain: into the nested QVariantMap that is
 * sent as progress, and into the rows that are stored. The writer goes from chain to questions to
 * components, adds an isValid entry at each level and leaves out members that the sent form does
 * not have. The row converters take the same records one at a time, turning the answer into text,
 * words into numbers and a missing execution id into 0. Much of the testing is about the
 * difference between absent, null, empty and zero.
 */
#include "TestRegistry.h"

#include "model/reply/progress/ServerSelectedChainData.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(ServerSelectedChainData)
Q_DECLARE_METATYPE(ServerSelectedComponentData)

namespace {

QJsonObject parseObject(const QByteArray &text)
{
    // Malformed text gives an empty object, not an error, so a broken literal would look like a
    // record with its keys missing.
    return QJsonDocument::fromJson(text).object();
}

// QVariantMap keeps its keys sorted, which is also the order the data channel writes them in.
QStringList sortedKeys(const QVariantMap &map)
{
    return map.keys();
}

// One component as the answered-chain builder makes it.
ServerSelectedComponentData outgoingComponent(const QString &word, int permission, const QString &answerStatus,
                                              const QString &normalizedValue)
{
    // The two times do not fit in 32 bits and differ in their last digits, so narrowing or
    // swapping them would be noticed. Permission 0 stands for none and is written as null.
    return ServerSelectedComponentData(12, word, ComponentPermission(permission), answerStatus, 1700000000123,
                                       1700000000999, true, normalizedValue, QStringLiteral("u-12"),
                                       QVariant(QStringLiteral("да")), QJsonArray{QStringLiteral("bad")});
}

} // namespace

// Writing selected chains into the data channel's progress form, and turning read ones into stored rows.
class ProgressMapsTest : public QObject
{
    Q_OBJECT

private slots:
    void chainWritesItsKeysAndNestedMaps()
    {
        const ServerSelectedQuestionData question(7, {outgoingComponent(QStringLiteral("text"), 1, QString(), QString())},
                                                  40, 900, 2, QStringLiteral("ignored"), QStringLiteral("q-7"));
        // The four numbers differ (id 5, selected chain 40, position 2, execution 900), so a swap
        // of the int arguments fails a check below.
        const ServerSelectedChainData chain(5, 40, 2, 900, {question}, QStringLiteral("Осмотр"), QStringLiteral("c-5"));

        const QVariantMap map = selectedChainToVariantMap(chain);
        QCOMPARE(sortedKeys(map), (QStringList{"execution_id", "id", "isValid", "name", "position", "questions",
                                               "selected_chain_id", "uuid"}));
        QCOMPARE(map.value("id"), QVariant(5));
        QCOMPARE(map.value("selected_chain_id"), QVariant(40));
        QCOMPARE(map.value("position"), QVariant(2));
        QCOMPARE(map.value("execution_id"), QVariant(900));
        QCOMPARE(map.value("name"), QVariant(QStringLiteral("Осмотр")));
        QCOMPARE(map.value("uuid"), QVariant(QStringLiteral("c-5")));
        QCOMPARE(map.value("isValid"), QVariant(true));

        const QVariantList questions = map.value("questions").toList();
        QCOMPARE(questions.size(), 1);
        const QVariantMap questionMap = questions.first().toMap();
        // The position ids and the title of a question are not part of the written form.
        QCOMPARE(sortedKeys(questionMap), (QStringList{"id", "isValid", "question_components", "uuid"}));
        QCOMPARE(questionMap.value("id"), QVariant(7));
        QCOMPARE(questionMap.value("uuid"), QVariant(QStringLiteral("q-7")));
        QCOMPARE(questionMap.value("question_components").toList().size(), 1);
        QCOMPARE(questionMap.value("question_components").toList().first().toMap().value("type"),
                 QVariant(QStringLiteral("text")));

        // The data channel sends the maps as JSON; the order of keys there is the sorted one.
        const QJsonObject json = QJsonObject::fromVariantMap(map);
        // Going through QJsonObject shows that the nested lists and maps are plain variants, which
        // the JSON conversion can follow; a custom type inside would not arrive as an object.
        QCOMPARE(json.value("execution_id").toInt(), 900);
        QCOMPARE(json.value("questions").toArray().first().toObject().value("isValid"), QJsonValue(true));
    }

    void chainValidityAsWritten_data()
    {
        QTest::addColumn<ServerSelectedChainData>("chain");
        QTest::addColumn<int>("executionId");
        QTest::addColumn<bool>("valid");

        // Reading turns a missing execution_id into a present 0, so the chain is valid once it has
        // a name. A chain whose optional is empty writes 0 too but is invalid, as the last row
        // shows, so the written number alone cannot tell the two apart.
        QTest::newRow("read without execution id, named")
            << ServerSelectedChainData::fromJson(parseObject(R"({"name": "A"})")) << 0 << true;
        QTest::newRow("execution 5, empty name")
            << ServerSelectedChainData::fromJson(parseObject(R"({"execution_id": 5})")) << 5 << false;
        ServerSelectedChainData withoutExecution(1, 2, 3, 4, {}, QStringLiteral("A"), QString());
        // The name A stays in place, so the expected invalid result comes from the empty execution
        // id.
        withoutExecution.executionId = boost::none;
        QTest::newRow("execution id absent") << withoutExecution << 0 << false;
    }

    void chainValidityAsWritten()
    {
        QFETCH(ServerSelectedChainData, chain);
        QFETCH(int, executionId);
        QFETCH(bool, valid);
        const QVariantMap map = selectedChainToVariantMap(chain);
        QCOMPARE(map.value("execution_id"), QVariant(executionId));
        QCOMPARE(map.value("isValid"), QVariant(valid));
    }

    void questionWithoutComponentsIsWrittenValid()
    {
        // With no component that could be invalid, the question counts as valid, even though it
        // was built without an id or uuid.
        const QVariantMap map = selectedQuestionToVariantMap(ServerSelectedQuestionData());
        QCOMPARE(map.value("isValid"), QVariant(true));
        QCOMPARE(map.value("question_components").toList(), QVariantList());
    }

    void componentWritesNullsAndWords_data()
    {
        QTest::addColumn<ServerSelectedComponentData>("component");
        QTest::addColumn<QVariant>("permission");
        QTest::addColumn<QVariant>("answerStatus");
        QTest::addColumn<QVariant>("normalizedValue");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("valid");

        // QString() is null and is written as null, while QLatin1String("") in the next row makes
        // an empty but non-null text, which is written as an empty text.
        QTest::newRow("permission 0, texts never set")
            << outgoingComponent(QStringLiteral("int"), 0, QString(), QString()) << QVariant() << QVariant()
            << QVariant() << QStringLiteral("int") << true;
        QTest::newRow("permission ro, empty texts set")
            << outgoingComponent(QStringLiteral("paper_template"), 2, QLatin1String(""), QLatin1String(""))
            << QVariant(QStringLiteral("ro")) << QVariant(QString(QLatin1String(""))) << QVariant(QString(QLatin1String("")))
            << QStringLiteral("paper_template") << true;
        // An unknown kind word is not passed through: type becomes empty and the component
        // invalid, though its permission, status and value are still written.
        QTest::newRow("permission r, unknown word")
            << outgoingComponent(QStringLiteral("no_such_kind"), 1, QStringLiteral("accepted"), QStringLiteral("5"))
            << QVariant(QStringLiteral("r")) << QVariant(QStringLiteral("accepted")) << QVariant(QStringLiteral("5"))
            << QString() << false;
    }

    void componentWritesNullsAndWords()
    {
        QFETCH(ServerSelectedComponentData, component);
        QFETCH(QVariant, permission);
        QFETCH(QVariant, answerStatus);
        QFETCH(QVariant, normalizedValue);
        QFETCH(QString, type);
        QFETCH(bool, valid);

        const QVariantMap map = selectedComponentToVariantMap(component);
        QCOMPARE(map.value("permission"), permission);
        // Comparing values alone may not separate an unset variant from one holding an empty text,
        // so isValid is compared as well, here and for the next two keys.
        QCOMPARE(map.value("permission").isValid(), permission.isValid());
        QCOMPARE(map.value("answer_status"), answerStatus);
        QCOMPARE(map.value("answer_status").isValid(), answerStatus.isValid());
        QCOMPARE(map.value("normalized_value"), normalizedValue);
        QCOMPARE(map.value("normalized_value").isValid(), normalizedValue.isValid());
        QCOMPARE(map.value("type").toString(), type);
        QCOMPARE(map.value("isValid"), QVariant(valid));

        // Null goes out as JSON null, an empty text as "".
        const QJsonObject json = QJsonObject::fromVariantMap(map);
        // A key that was left out would read as Undefined, whose isNull is false, so rows that
        // expect null also prove that the key is sent.
        QCOMPARE(json.value("answer_status").isNull(), !answerStatus.isValid());
        QCOMPARE(json.value("permission").isNull(), !permission.isValid());
    }

    void componentWritesTimesAnswerAndErrors()
    {
        const QVariantMap map =
            selectedComponentToVariantMap(outgoingComponent(QStringLiteral("text"), 0, QString(), QString()));
        QCOMPARE(map.value("id"), QVariant(12));
        // The type is checked besides the value, since toLongLong would also convert a time stored
        // as text or as a double.
        QCOMPARE(map.value("start_time").userType(), int(QMetaType::LongLong));
        QCOMPARE(map.value("start_time").toLongLong(), qint64(1700000000123));
        QCOMPARE(map.value("end_time").toLongLong(), qint64(1700000000999));
        QCOMPARE(map.value("required"), QVariant(true));
        QCOMPARE(map.value("uuid"), QVariant(QStringLiteral("u-12")));
        QCOMPARE(map.value("answer"), QVariant(QStringLiteral("да")));
        QCOMPARE(map.value("errors").toList(), QVariantList{QStringLiteral("bad")});
    }

    void readComponentWrittenAgainDropsWhatTheWriterDoesNotSend()
    {
        const ServerSelectedComponentData component = ServerSelectedComponentData::fromJson(parseObject(
            R"({"id": 3, "type": "gallery", "answer": [{"id": 31}], "geo_data": {"geo_value": [55.7, 37.6]},)"
            R"( "galleryAnswer": [31], "selectedChainId": 40, "executionId": 900, "selectedQuestionId": 7,)"
            R"( "selectedPosition": 1})"));
        // The geo data, gallery answer and position ids of the input are not sent. The twelve keys
        // are fixed: permission, uuid and the times appear although the input has none of them.
        const QVariantMap map = selectedComponentToVariantMap(component);
        QCOMPARE(sortedKeys(map), (QStringList{"answer", "answer_status", "end_time", "errors", "id", "isValid",
                                               "normalized_value", "permission", "required", "start_time", "type",
                                               "uuid"}));
        QCOMPARE(QJsonObject::fromVariantMap(map).value("answer"), QJsonValue(QJsonArray{QJsonObject{{"id", 31}}}));
    }

    void answerText_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("isNull");

        // Numbers need the shortest text that reads back as the same double. QString::number with
        // its default six digits would give 1.23457e+06 for 1234567, and seventeen digits would
        // give 0.10000000000000001 for 0.1.
        QTest::newRow("fraction") << QByteArray("2.5") << QStringLiteral("2.5") << false;
        QTest::newRow("whole number beyond six digits") << QByteArray("1234567") << QStringLiteral("1234567") << false;
        QTest::newRow("many significant digits") << QByteArray("1234567.891") << QStringLiteral("1234567.891") << false;
        QTest::newRow("tenth") << QByteArray("0.1") << QStringLiteral("0.1") << false;
        // A number this small comes out in exponent form, so a stored text need not look like the
        // number that was received.
        QTest::newRow("small") << QByteArray("0.0000123456789") << QStringLiteral("1.23456789e-05") << false;
        QTest::newRow("negative whole") << QByteArray("-40") << QStringLiteral("-40") << false;
        QTest::newRow("text") << QByteArray(R"("да")") << QStringLiteral("да") << false;
        // An empty text is an answer and stays non-null, whereas the empty array, the empty
        // object, true and null below count as no answer.
        QTest::newRow("empty text") << QByteArray(R"("")") << QString() << false;
        QTest::newRow("array") << QByteArray("[1, 2]") << QStringLiteral("[1,2]") << false;
        // QJsonObject keeps its keys sorted, so b and a change places, and compact output drops
        // the spaces.
        QTest::newRow("object") << QByteArray(R"({"b": 1, "a": "x"})") << QStringLiteral(R"({"a":"x","b":1})") << false;
        QTest::newRow("empty array") << QByteArray("[]") << QString() << true;
        QTest::newRow("empty object") << QByteArray("{}") << QString() << true;
        QTest::newRow("true") << QByteArray("true") << QString() << true;
        QTest::newRow("null") << QByteArray("null") << QString() << true;
    }

    void answerText()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        QFETCH(bool, isNull);
        const ServerSelectedComponentData component =
            ServerSelectedComponentData::fromJson(parseObject(R"({"answer": )" + answer + "}"));
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        const QString text = ::answerText(component);
        QCOMPARE(text, expected);
        // QString compares null and empty as equal, so nullness needs its own check.
        QCOMPARE(text.isNull(), isNull);
        // The stored text reads back as the same number.
        if (component.rawAnswer.isDouble())
            QCOMPARE(text.toDouble(), component.rawAnswer.toDouble());
    }

    void answerTextOfMissingAnswerIsNull()
    {
        QVERIFY(::answerText(ServerSelectedComponentData::fromJson(QJsonObject())).isNull());
    }

    void componentBecomesStoredRow()
    {
        // The answer 1234567 fills two text members of the row, the .7 of the timeline is cut off,
        // and the gallery accepts both the number 31 and the text "32".
        const ServerSelectedComponentData component = ServerSelectedComponentData::fromJson(parseObject(
            R"({"id": 12, "type": "document", "permission": "ro", "answer_status": "accepted", "answer": 1234567,)"
            R"( "geo_data": {"geo_value": [55.75, 37.61], "timeline": 1700000000.7, "accuracy": 3.5, "speed": 1.25,)"
            R"( "status": "Fake"}, "galleryAnswer": [31, "32"], "selectedChainId": 40, "executionId": 900,)"
            R"( "selectedQuestionId": 3, "selectedPosition": 2, "uuid": "u-12", "start_time": 1700000000,)"
            R"( "end_time": 1700000300})"));
        const SelectedComponentData row = toSelectedComponentData(component);
        SelectedComponentData expected(12, QStringLiteral("1234567"), ComponentType(ComponentType::Document),
                                       int(ComponentPermission::ReadOnly), QStringLiteral("1234567"), {31, 32}, 40, 3,
                                       900, 2, QStringLiteral("accepted"),
                                       AnswerGeoData({55.75, 37.61}, 1700000000, 3.5f, 1.25f, GeoStatus(GeoStatus::Fake)),
                                       QString());
        // The server's answer stays the same answer on the phone.
        expected.uuid = QStringLiteral("u-12");
        expected.startTime = 1700000000;
        expected.endTime = 1700000300;
        QCOMPARE(row, expected);
    }

    void componentOfGuidOrUnknownKindHasDatabaseKind0()
    {
        // The word guid gets kind 0 in the row just like a word that is not known at all, so a
        // stored 0 does not tell which of the two it was.
        for (const char *word : {"guid", "no_such_kind"}) {
            const ServerSelectedComponentData component =
                ServerSelectedComponentData(1, QString::fromLatin1(word), {}, {}, 0, 0, false, {}, {}, {}, {});
            QCOMPARE(toSelectedComponentData(component).type.value(), 0);
        }
    }

    void geoValueBecomesAnswerGeoData_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("expected");

        QTest::newRow("Valid") << QStringLiteral("Valid") << int(GeoStatus::Valid);
        QTest::newRow("Invalid") << QStringLiteral("Invalid") << int(GeoStatus::Invalid);
        QTest::newRow("Fake") << QStringLiteral("Fake") << int(GeoStatus::Fake);
        // Status words match by exact case; valid in lower case gives 0, the same as an empty
        // text.
        QTest::newRow("other case") << QStringLiteral("valid") << 0;
        QTest::newRow("empty") << QString() << 0;
    }

    void geoValueBecomesAnswerGeoData()
    {
        QFETCH(QString, status);
        QFETCH(int, expected);
        // The numbers are exact in binary, so they can be compared directly, and the middle 0
        // shows that a zero coordinate is kept.
        const AnswerGeoData geo = toAnswerGeoData(ServerGeoValueData({1.5, 0, -2.25}, 42, 3.5f, 0.5f, status));
        QCOMPARE(geo.coordinates, (QVector<double>{1.5, 0, -2.25}));
        QCOMPARE(geo.timeline, qint64(42));
        QCOMPARE(geo.accuracy, 3.5f);
        QCOMPARE(geo.speed, 0.5f);
        QCOMPARE(geo.status.value(), expected);
    }

    void timelineOutsideTheRangeReadsAs0_data()
    {
        QTest::addColumn<double>("timeline");
        QTest::addColumn<qint64>("expected");

        // Casting a double outside the qint64 range, or NaN, is undefined behaviour in C++, so the
        // value has to be tested before the cast.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        // The largest qint64, 2^63 - 1, has no exact double and rounds up to 2^63, so the upper
        // bound itself must be refused. The lower bound -2^63 is exact and accepted; the next
        // double below it, 2048 further down, is not.
        QTest::newRow("2^63") << 9223372036854775808.0 << qint64(0);
        QTest::newRow("below -2^63") << -9223372036854777856.0 << qint64(0);
        QTest::newRow("-2^63 still fits") << -9223372036854775808.0 << std::numeric_limits<qint64>::min();
        QTest::newRow("inside, truncated") << 1700000000.9 << qint64(1700000000);
    }

    void timelineOutsideTheRangeReadsAs0()
    {
        QFETCH(double, timeline);
        QFETCH(qint64, expected);
        // The object is built directly because JSON text cannot spell infinity or NaN.
        QCOMPARE(ServerGeoValueData::fromJson(QJsonObject{{"timeline", timeline}}).timeline, expected);
    }

    void questionAndChainBecomeStoredRows()
    {
        // The position ids of a question come in under keys such as selectedChainId, while the
        // chain further down uses selected_chain_id, so the two literals differ in spelling on
        // purpose.
        const ServerSelectedQuestionData question = ServerSelectedQuestionData::fromJson(parseObject(
            R"({"id": 7, "selectedChainId": 40, "executionId": 900, "selectedPosition": 2, "title": "Фасад",)"
            R"( "uuid": "q", "question_components": [{"id": 1, "type": "text"}]})"));
        QCOMPARE(toSelectedQuestionData(question),
                 SelectedQuestionData(7, 40, 900, 2, QStringLiteral("Фасад"), QString()));

        const ServerSelectedChainData chain = ServerSelectedChainData::fromJson(
            parseObject(R"({"id": 5, "selected_chain_id": 40, "position": 2, "execution_id": 900, "name": "Осмотр"})"));
        // Mind the argument order: a question row takes execution before position (900, 2), a
        // chain row position before execution (2, 900). Both are numbers, so the compiler would
        // accept a swap.
        QCOMPARE(toSelectedChainData(chain), SelectedChainData(5, 40, 2, 900, QStringLiteral("Осмотр"), QString()));

        ServerSelectedChainData withoutExecution = chain;
        withoutExecution.executionId = boost::none;
        // An absent execution id becomes 0 in the stored row, the same as in the written map.
        QCOMPARE(toSelectedChainData(withoutExecution).executionId, 0);
    }
};

TELVARION_TEST(ProgressMapsTest)
#include "ProgressMapsTest.moc"
