/*
 * Reads recorded progress from JSON from the top down: answers hold chains, chains hold questions,
 * questions hold answered components. Number handling depends on the field: plain ints accept
 * whole numbers only, times are cut to whole numbers, and elements of int lists are converted and
 * rounded. Lists keep one entry per element, with one exception: a question drops its components
 * of type guid. Expected results are compared field by field or through the equality operators.
 */
#include "TestRegistry.h"

#include "model/reply/progress/ServerAnswersData.h"

#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Progress recorded earlier for an execution: answered chains, questions and components.
class AnsweredChainsReplyTest : public QObject
{
    Q_OBJECT

private slots:
    // A missing nested chain object reads as a default chain, so callers find an empty chain and
    // not an absent one.
    void chainFromNothingIsAllDefaults()
    {
        const ServerAnsweredChainData chain = ServerAnsweredChainData::fromJson(QJsonObject());
        QCOMPARE(chain.uid, 0);
        QCOMPARE(chain.chain, ServerChainData());
        QVERIFY(!chain.isChosen);
        QVERIFY(chain.nextAnsweredChainIds.isEmpty());
        QVERIFY(chain.questions.isEmpty());
    }

    void chainReadsEveryKey()
    {
        // The innermost component has a uid and no type. It must survive, which shows that a
        // missing type is not treated as guid.
        const ServerAnsweredChainData chain = ServerAnsweredChainData::fromJson(parseObject(
            R"({"uid": 3, "chain": {"id": 40, "name": "C"}, "isChosen": true, "nextAnsweredChainIds": [4, 5],)"
            R"( "questions": [{"answeredComponents": [{"uid": 9}]}]})"));
        QCOMPARE(chain.uid, 3);
        QCOMPARE(chain.chain.id, 40);
        QCOMPARE(chain.chain.name, QStringLiteral("C"));
        QVERIFY(chain.isChosen);
        QCOMPARE(chain.nextAnsweredChainIds, (QVector<int>{4, 5}));
        QCOMPARE(chain.questions.size(), 1);
        QCOMPARE(chain.questions.at(0).answeredComponents.size(), 1);
        QCOMPARE(chain.questions.at(0).answeredComponents.at(0).uid, 9);
    }

    // Each row sets one key and leaves the other absent, so the untouched field is expected at its
    // default.
    void scalarsTakeOnlyTheirJsonType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("uid");
        QTest::addColumn<bool>("isChosen");

        // A fraction is rejected as a whole and gives 0; it is neither cut nor rounded to 7 or 8.
        QTest::newRow("uid fraction") << QByteArray(R"({"uid": 7.5})") << 0 << false;
        QTest::newRow("uid as text") << QByteArray(R"({"uid": "7"})") << 0 << false;
        QTest::newRow("uid as boolean") << QByteArray(R"({"uid": true})") << 0 << false;
        // JSON has no separate integer type, so 7.0 is the same number as 7 and is accepted.
        QTest::newRow("uid whole as fraction") << QByteArray(R"({"uid": 7.0})") << 7 << false;
        QTest::newRow("chosen as text") << QByteArray(R"({"isChosen": "true"})") << 0 << false;
        // Only a JSON boolean sets the flag; the number 1 and the text "true" leave it false.
        QTest::newRow("chosen as number") << QByteArray(R"({"isChosen": 1})") << 0 << false;
    }

    void scalarsTakeOnlyTheirJsonType()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, uid);
        QFETCH(bool, isChosen);
        const ServerAnsweredChainData chain = ServerAnsweredChainData::fromJson(parseObject(json));
        QCOMPARE(chain.uid, uid);
        QCOMPARE(chain.isChosen, isChosen);
    }

    // List elements are converted more freely than single ids: 4.6 is rounded to 5, the text "5"
    // gives 5 and true gives 1. Null, "a" and an object give 0 and are not dropped, so the result
    // has seven entries for seven elements.
    void nextChainIdsGiveOneEntryPerElement()
    {
        QCOMPARE(ServerAnsweredChainData::fromJson(
                     parseObject(R"({"nextAnsweredChainIds": [3, 4.6, "5", true, null, "a", {}]})"))
                     .nextAnsweredChainIds,
                 (QVector<int>{3, 5, 5, 1, 0, 0, 0}));
        // An object or a lone number in place of the array gives an empty list; the number 4 is
        // not wrapped into a list of one.
        QVERIFY(ServerAnsweredChainData::fromJson(parseObject(R"({"nextAnsweredChainIds": {"a": 1}})"))
                    .nextAnsweredChainIds.isEmpty());
        QVERIFY(ServerAnsweredChainData::fromJson(parseObject(R"({"nextAnsweredChainIds": 4})"))
                    .nextAnsweredChainIds.isEmpty());
    }

    void questionsKeepEveryElement()
    {
        // The number 5 and the empty object read the same way, as questions without components.
        const ServerAnsweredChainData chain =
            ServerAnsweredChainData::fromJson(parseObject(R"({"questions": [5, {}]})"));
        QCOMPARE(chain.questions.size(), 2);
        QVERIFY(chain.questions.at(0).answeredComponents.isEmpty());
        QVERIFY(chain.questions.at(1).answeredComponents.isEmpty());
    }

    // Although the input has uid, isValid and question, these fields are expected at their
    // defaults. Of the four components, those with uid 2 and 4 are guids and are removed, which
    // leaves 1 and 3 in their original order.
    void questionReadsOnlyItsComponentsAndDropsGuids()
    {
        const ServerAnsweredQuestionData question = ServerAnsweredQuestionData::fromJson(parseObject(
            R"({"uid": 5, "isValid": true, "question": {"id": 7, "title": "T"}, "answeredComponents": [)"
            R"({"uid": 1, "component": {"type": "text"}}, {"uid": 2, "component": {"type": "guid"}},)"
            R"( {"uid": 3, "component": {"type": "int"}}, {"uid": 4, "component": {"type": "guid"}}]})"));
        QCOMPARE(question.uid, 0);
        QCOMPARE(question.question, ServerQuestionData());
        QVERIFY(!question.isValid);
        QCOMPARE(question.answeredComponents.size(), 2);
        QCOMPARE(question.answeredComponents.at(0).uid, 1);
        // The type is a wrapper whose value is an int, so the enumerator is cast to give QCOMPARE
        // two operands of the same type.
        QCOMPARE(question.answeredComponents.at(0).component.type.value(), int(ServerComponentType::Text));
        QCOMPARE(question.answeredComponents.at(1).uid, 3);
        QCOMPARE(question.answeredComponents.at(1).component.type.value(), int(ServerComponentType::Int));
    }

    void componentReadsEveryKey()
    {
        // The times exceed 32 bits and need qint64 throughout. The fraction in endTime and the
        // mixed listAnswer are there to show the two conversions side by side.
        const ServerAnsweredComponentData component = ServerAnsweredComponentData::fromJson(parseObject(
            R"({"uid": 4, "startTime": 1700000000123, "endTime": 1700000005123.9,)"
            R"( "component": {"id": 12, "type": "geo", "header": "Где"}, "numericAnswer": 3.5,)"
            R"( "stringAnswer": "ok", "listAnswer": [1, 2.5, "3"],)"
            R"( "checkInAnswer": {"isManual": true, "latitude": 55.75, "longitude": 37.61, "radius": 12.345678901}})"));
        QCOMPARE(component.uid, 4);
        QCOMPARE(component.startTime, qint64(1700000000123));
        // Times lose their fraction by cutting: 1700000005123.9 gives 1700000005123, not the
        // nearest whole number 1700000005124.
        QCOMPARE(component.endTime, qint64(1700000005123));
        QCOMPARE(component.component.id, 12);
        QCOMPARE(component.component.type.value(), int(ServerComponentType::Geo));
        QCOMPARE(component.numericAnswer, 3.5);
        QCOMPARE(component.stringAnswer, QStringLiteral("ok"));
        // List elements are rounded instead: 2.5 becomes 3, and the text "3" becomes 3 as well.
        QCOMPARE(component.listAnswer, (QVector<int>{1, 3, 3}));
        // The radius is stored as a float while the coordinates are doubles, so the expected value
        // must be narrowed the same way before comparing.
        QCOMPARE(component.checkInAnswer, CheckInAnswer(true, 55.75, 37.61, float(12.345678901)));
        QCOMPARE(component.checkInAnswer.radius, 12.345679f);
    }

    // A time tolerates a fraction, unlike an int id, but as with the other fields no row converts
    // text or booleans into numbers, or numbers into text.
    void componentValuesTakeOnlyTheirJsonType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("startTime");
        QTest::addColumn<double>("numericAnswer");
        QTest::addColumn<QString>("stringAnswer");

        QTest::newRow("time fraction") << QByteArray(R"({"startTime": 90.9})") << qint64(90) << 0.0 << QString();
        // Cutting goes toward zero: -2.5 gives -2, where rounding down would give -3.
        QTest::newRow("negative time") << QByteArray(R"({"startTime": -2.5})") << qint64(-2) << 0.0 << QString();
        QTest::newRow("time as text") << QByteArray(R"({"startTime": "123"})") << qint64(0) << 0.0 << QString();
        // A qint64 ends near 9.2e18. Casting 1e30 directly would be undefined behaviour in C++, so
        // the reader has to give 0 for values out of range.
        QTest::newRow("time beyond 64 bits") << QByteArray(R"({"startTime": 1e30})") << qint64(0) << 0.0 << QString();
        QTest::newRow("number as text") << QByteArray(R"({"numericAnswer": "3.5"})") << qint64(0) << 0.0 << QString();
        QTest::newRow("number as boolean") << QByteArray(R"({"numericAnswer": true})") << qint64(0) << 0.0 << QString();
        QTest::newRow("text as number") << QByteArray(R"({"stringAnswer": 12})") << qint64(0) << 0.0 << QString();
    }

    void componentValuesTakeOnlyTheirJsonType()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, startTime);
        QFETCH(double, numericAnswer);
        QFETCH(QString, stringAnswer);
        const ServerAnsweredComponentData component = ServerAnsweredComponentData::fromJson(parseObject(json));
        QCOMPARE(component.startTime, startTime);
        QCOMPARE(component.numericAnswer, numericAnswer);
        QCOMPARE(component.stringAnswer, stringAnswer);
    }

    void componentFromNothingIsAllDefaults()
    {
        const ServerAnsweredComponentData component = ServerAnsweredComponentData::fromJson(QJsonObject());
        QCOMPARE(component, ServerAnsweredComponentData());
        QCOMPARE(component.component, ServerComponentData());
        QCOMPARE(component.checkInAnswer, CheckInAnswer());
        // A text is not split at its commas; anything but an array gives an empty list.
        QVERIFY(ServerAnsweredComponentData::fromJson(parseObject(R"({"listAnswer": "1,2"})")).listAnswer.isEmpty());
    }

    void componentListKeepsEveryElement()
    {
        // The element 7 gives a default component at index 0, so uid 4 is found at index 1.
        const QVector<ServerAnsweredComponentData> components =
            ServerAnsweredComponentData::listFromJson(QJsonDocument::fromJson(R"([7, {"uid": 4}])").array());
        QCOMPARE(components.size(), 2);
        QCOMPARE(components.at(0), ServerAnsweredComponentData());
        QCOMPARE(components.at(1).uid, 4);
    }

    void answersElementHoldsAnsweredChains()
    {
        // This level uses the snake case key question_chains, while the levels below use camel
        // case keys such as answeredComponents. The element 2 becomes a second chain.
        const ServerAnswersData answers =
            ServerAnswersData::fromJson(parseObject(R"({"question_chains": [{"uid": 1}, 2]})"));
        QCOMPARE(answers.questionChains.size(), 2);
        QCOMPARE(answers.questionChains.at(0).uid, 1);
        QVERIFY(ServerAnswersData::fromJson(QJsonObject()).questionChains.isEmpty());
        QVERIFY(ServerAnswersData::fromJson(parseObject(R"({"question_chains": "x"})")).questionChains.isEmpty());
    }
};

TELVARION_TEST(AnsweredChainsReplyTest)
#include "AnsweredChainsReplyTest.moc"
