/*
 * Turns small JSON literals into component and question records and compares them with spelled-out
 * values, then flattens those records into the rows that get stored. A test passes its text
 * through parseObject, gives the object to a fromJson reader and checks the members or the
 * converted row. The tests share no state and can run in any order. Where a test has a _data slot,
 * Qt Test runs that first to fill a table, then calls the slot of the same name once per row.
 */
#include "TestRegistry.h"

#include "model/reply/ServerQuestionData.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Malformed text, or text whose top level is not an object, comes back as an empty object without
// an error. A typo in a literal therefore shows up as default values in the comparisons that
// follow.
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
} // namespace

// Components and questions as the server sends them, and their flattening into stored rows.
class ComponentReplyTest : public QObject
{
    Q_OBJECT

private slots:
    // Of the three flags only visible starts true. Both conditions keep their type word even when
    // nothing was sent, so a later lookup by type still works on them.
    void componentFromNothingIsVisibleWithEmptyConditions()
    {
        const ServerComponentData component = ServerComponentData::fromJson(QJsonObject());
        QCOMPARE(component.id, 0);
        QCOMPARE(component.type.value(), 0);
        QVERIFY(component.visible);
        QVERIFY(!component.required);
        QVERIFY(!component.needGeo);
        QCOMPARE(component.permission.value(), 0);
        QCOMPARE(component.visibleCondition, ConditionStringData(QStringLiteral("visible"), QString()));
        QCOMPARE(component.requiredCondition, ConditionStringData(QStringLiteral("required"), QString()));
        QVERIFY(component.code.isEmpty());
        QCOMPARE(component.params, ServerComponentParamsData::fromJson(QJsonObject()));
        QCOMPARE(component, ServerComponentData());
    }

    void componentReadsEveryKey()
    {
        // The keys mix two spellings, need_geo beside executionId, and each has to match exactly.
        // All three flags are sent against their defaults, so a flag left unread fails its check.
        const ServerComponentData component = ServerComponentData::fromJson(parseObject(
            R"({"id": 12, "type": "list", "position": 3, "header": "Тип объекта", "required": true,)"
            R"( "visible": false, "need_geo": true, "permission": "r", "executionId": 900, "questionId": 7,)"
            R"( "chainId": 40, "stageId": 2, "params": {"input_type": "email"},)"
            R"( "visible_condition": {"operator": "!", "comparisons": []}, "required_condition": {},)"
            R"( "code": ["A", 7]})"));
        QCOMPARE(component.id, 12);
        QCOMPARE(component.type.value(), int(ServerComponentType::List));
        QCOMPARE(component.position, 3);
        QCOMPARE(component.header, QStringLiteral("Тип объекта"));
        QVERIFY(component.required);
        QVERIFY(!component.visible);
        QVERIFY(component.needGeo);
        QCOMPARE(component.permission.value(), int(ComponentPermission::Read));
        QCOMPARE(component.executionId, 900);
        QCOMPARE(component.questionId, 7);
        QCOMPARE(component.chainId, 40);
        QCOMPARE(component.stageId, 2);
        QCOMPARE(component.params.inputType, QStringLiteral("email"));
        // The condition is held as compact JSON text. QJsonObject keeps its keys sorted, so
        // comparisons comes before operator although the reply sent them the other way round.
        QCOMPARE(component.visibleCondition,
                 ConditionStringData(QStringLiteral("visible"), QStringLiteral(R"({"comparisons":[],"operator":"!"})")));
        // An empty condition object counts as no condition: its text is empty, not "{}".
        QCOMPARE(component.requiredCondition, ConditionStringData(QStringLiteral("required"), QString()));
        QCOMPARE(component.code, (QStringList{QStringLiteral("A"), QStringLiteral("7")}));
    }

    // Only a JSON true or false changes a flag; text and numbers leave the default. So "false"
    // sent as text still gives a visible component, and "true" sent as text does not make it
    // required.
    void flagsTakeOnlyJsonBooleans_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("required");

        // Each row states both flags although its JSON sets one, which also pins the default of
        // the other.
        QTest::newRow("visible as text false") << QByteArray(R"({"visible": "false"})") << true << false;
        QTest::newRow("visible false") << QByteArray(R"({"visible": false})") << false << false;
        QTest::newRow("visible as number 0") << QByteArray(R"({"visible": 0})") << true << false;
        QTest::newRow("required as text true") << QByteArray(R"({"required": "true"})") << true << false;
        QTest::newRow("required true") << QByteArray(R"({"required": true})") << true << true;
    }

    void flagsTakeOnlyJsonBooleans()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, visible);
        QFETCH(bool, required);
        const ServerComponentData component = ServerComponentData::fromJson(parseObject(json));
        QCOMPARE(component.visible, visible);
        QCOMPARE(component.required, required);
    }

    // Null becomes an empty text that keeps its place, so [12, "A7", null] gives three entries. A
    // code that is not an array gives an empty list instead of a list of one.
    void codeBecomesTexts()
    {
        QCOMPARE(ServerComponentData::fromJson(parseObject(R"({"code": [12, "A7", null]})")).code,
                 (QStringList{QStringLiteral("12"), QStringLiteral("A7"), QString()}));
        QVERIFY(ServerComponentData::fromJson(parseObject(R"({"code": "A7"})")).code.isEmpty());
    }

    // Server kinds are written as plain numbers and database kinds through the enum, because the
    // two numberings differ. A guid reads as 27 but flattens to 0. Words match by case, so
    // "Document" is unknown and gives 0 on both sides.
    void kindFlattensToTheDatabaseKind_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("serverKind");
        QTest::addColumn<int>("databaseKind");

        QTest::newRow("document") << QStringLiteral("document") << 19 << int(ComponentType::Document);
        QTest::newRow("guid has no database kind") << QStringLiteral("guid") << 27 << 0;
        QTest::newRow("date shifts by one") << QStringLiteral("date") << 11 << int(ComponentType::Date);
        QTest::newRow("paper template") << QStringLiteral("paper_template") << 21 << int(ComponentType::PaperTemplates);
        QTest::newRow("unknown word") << QStringLiteral("Document") << 0 << 0;
    }

    void kindFlattensToTheDatabaseKind()
    {
        QFETCH(QString, word);
        QFETCH(int, serverKind);
        QFETCH(int, databaseKind);

        QJsonObject json;
        json.insert(QStringLiteral("type"), word);
        const ServerComponentData component = ServerComponentData::fromJson(json);
        QCOMPARE(component.type.value(), serverKind);
        QCOMPARE(component.toComponentData().componentType.value(), databaseKind);
    }

    void componentFlattensToItsRow()
    {
        const ServerComponentData component = ServerComponentData::fromJson(parseObject(
            R"({"id": 12, "type": "geo", "position": 3, "header": "H", "required": true, "need_geo": true,)"
            R"( "permission": "ro", "executionId": 900, "questionId": 7, "chainId": 40, "stageId": 2,)"
            R"( "params": {"produced_chain": {"question_chain_id": 41}}, "code": ["c"]})"));
        // The arguments are positional and neighbours share types: 40, 2, 7 and 900 are the chain,
        // stage, question and execution ids, all different so that a swap fails. One of the three
        // true flags is the default of visible, which the JSON omits. The produced chain 41 has no
        // place in the expected row.
        QCOMPARE(component.toComponentData(),
                 ComponentData(12, ComponentType(ComponentType::Geo), 3, QStringLiteral("H"), true, true, true,
                               ComponentPermission(ComponentPermission::ReadOnly), 40, 2, 7, 900, QVector<double>(),
                               -1, QStringList{QStringLiteral("c")}, QString()));
    }

    // Guid components are dropped while the question is read; an unknown type word or a missing
    // type is no reason to drop one. Of the ids 1 to 6 only 2 and 4 go, and the rest keep their
    // order.
    void questionDropsGuidComponents()
    {
        const ServerQuestionData question = ServerQuestionData::fromJson(parseObject(
            R"({"question_components": [{"id": 1, "type": "list"}, {"id": 2, "type": "guid"},)"
            R"( {"id": 3, "type": "text"}, {"id": 4, "type": "guid"}, {"id": 5, "type": "UNKNOWN"}, {"id": 6}]})"));
        QVector<int> ids;
        for (const ServerComponentData &component : question.components)
            ids.append(component.id);
        QCOMPARE(ids, (QVector<int>{1, 3, 5, 6}));
    }

    void questionReadsEveryKey()
    {
        const ServerQuestionData question = ServerQuestionData::fromJson(parseObject(
            R"({"id": 7, "title": "Наличие вывески", "description": "D", "position": 1, "executionId": 900,)"
            R"( "chainId": 40, "stageId": 2, "question_chain_id": 40, "name": "q7", "question_components": [7]})"));
        QCOMPARE(question.id, 7);
        QCOMPARE(question.title, QStringLiteral("Наличие вывески"));
        QCOMPARE(question.description, QStringLiteral("D"));
        QCOMPARE(question.position, 1);
        QCOMPARE(question.executionId, 900);
        QCOMPARE(question.chainId, 40);
        QCOMPARE(question.stageId, 2);
        QCOMPARE(question.questionChainId, 40);
        QCOMPARE(question.name, boost::optional<QString>(QStringLiteral("q7")));
        // The list was sent as [7]. An element that is not an object still yields a component,
        // with each compared member at its default.
        QCOMPARE(question.components.size(), 1);
        QCOMPARE(question.components.at(0), ServerComponentData());

        QVERIFY(ServerQuestionData::fromJson(QJsonObject()).components.isEmpty());
        QCOMPARE(ServerQuestionData::fromJson(QJsonObject()), ServerQuestionData());
    }

    // The optional name tells whether the key was sent, not whether it held usable text: null and
    // 5 both give a name that is set but empty.
    void questionNameIsSetWheneverTheKeyIsThere_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isSet");
        QTest::addColumn<QString>("name");

        QTest::newRow("missing") << QByteArray("{}") << false << QString();
        QTest::newRow("null") << QByteArray(R"({"name": null})") << true << QString();
        QTest::newRow("number") << QByteArray(R"({"name": 5})") << true << QString();
        QTest::newRow("text") << QByteArray(R"({"name": "n"})") << true << QStringLiteral("n");
    }

    void questionNameIsSetWheneverTheKeyIsThere()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isSet);
        QFETCH(QString, name);
        const ServerQuestionData question = ServerQuestionData::fromJson(parseObject(json));
        QCOMPARE(bool(question.name), isSet);
        // An unset optional must not be dereferenced. QCOMPARE leaves the function on a mismatch,
        // so past it isSet also describes question.name.
        if (isSet)
            QCOMPARE(*question.name, name);
    }

    void questionDisplayTitle()
    {
        ServerQuestionData question;
        QCOMPARE(question.displayTitle(), QStringLiteral("Вопрос без названия"));
        question.title = QStringLiteral("Title");
        QCOMPARE(question.displayTitle(), QStringLiteral("Title"));
    }

    void questionFlattensToItsRow()
    {
        const ServerQuestionData question = ServerQuestionData::fromJson(parseObject(
            R"({"id": 7, "title": "T", "description": "D", "position": 1, "executionId": 900, "chainId": 40,)"
            R"( "stageId": 2, "question_chain_id": 41, "name": null, "question_components": [{"id": 1}]})"));
        // Here chainId is 40 and question_chain_id 41, so mixing them up fails. The component in
        // the JSON has no counterpart in the expected row.
        QCOMPARE(makeQuestionData(question), QuestionData(7, QStringLiteral("T"), QStringLiteral("D"), 1, 40, 2, 900, 41,
                                                          QString(), QString()));
        QVERIFY(!makeQuestionData(ServerQuestionData()).name);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, as on the
// next line; without it the meta-object is missing at link time.
TELVARION_TEST(ComponentReplyTest)
#include "ComponentReplyTest.moc"
