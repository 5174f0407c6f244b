/*
 * Checks how conditional settings are read from JSON, written back and turned into rows. Two
 * reading paths are covered and they differ: ServerConditionalSettingData::fromJson validates the
 * colour and ignores images, while projectParamColorSettingsFromJson keeps the colour as received,
 * reads images and takes the ids from the enclosing entry. Writing is lossy, so a setting that
 * goes through toJson and fromJson comes back with some fields at their defaults. The table-driven
 * slots get their rows from the _data slot of the same name.
 */
#include "TestRegistry.h"

#include "model/params/ServerConditionalSettingData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
}

class ConditionalSettingTest : public QObject
{
    Q_OBJECT

private slots:
    // A colour is kept when it is exactly a hash and six hexadecimal digits of either case;
    // anything else becomes an empty text. The column type is QJsonValue so that a row can also
    // pass a value that is not text.
    void keepsOnlyWellFormedColours_data()
    {
        QTest::addColumn<QJsonValue>("color");
        QTest::addColumn<QString>("expected");

        // Letter case is not normalised, so later comparisons of colours have to allow for mixed
        // case.
        QTest::newRow("mixed case kept as received") << QJsonValue("#00ff7F") << "#00ff7F";
        QTest::newRow("upper case") << QJsonValue("#A1B2C3") << "#A1B2C3";
        QTest::newRow("five digits") << QJsonValue("#00FF7") << "";
        QTest::newRow("seven digits") << QJsonValue("#00FF7FF") << "";
        QTest::newRow("leading space") << QJsonValue(" #00FF7F") << "";
        QTest::newRow("trailing space") << QJsonValue("#00FF7F ") << "";
        // In many regular expression engines a dollar sign also matches just before a final line
        // break. This row fails if the pattern's end is anchored that loosely.
        QTest::newRow("trailing line break") << QJsonValue("#00FF7F\n") << "";
        QTest::newRow("no hash") << QJsonValue("00FF7F") << "";
        QTest::newRow("not hexadecimal") << QJsonValue("#GG0000") << "";
        QTest::newRow("word") << QJsonValue("red") << "";
        QTest::newRow("number") << QJsonValue(123456) << "";
    }

    void keepsOnlyWellFormedColours()
    {
        QFETCH(QJsonValue, color);
        QFETCH(QString, expected);
        QCOMPARE(ServerConditionalSettingData::fromJson(QJsonObject{{"color", color}}).color, expected);
    }

    void readsEveryKey()
    {
        // Mind the spelling of the keys: question_component_id is snake case but executionId is
        // camel case. The two image keys are present with text and are still expected to come out
        // empty.
        QJsonObject json = parse(
            R"({"id":4,"question_component_id":9,"condition":{"operator":"&","comparisons":[]},
                "setting":{"visible":false},"type":"general","executionId":31,
                "image":"ignored","image_code":"ignored"})");
        json.insert("color", "#FFFFFF");
        const ServerConditionalSettingData setting = ServerConditionalSettingData::fromJson(json);
        QCOMPARE(setting, ServerConditionalSettingData(
                              4, 9, parse(R"({"operator":"&","comparisons":[]})"),
                              parse(R"({"visible":false})"), "general", 31, "#FFFFFF", "", ""));
    }

    void listReadsNonObjectsAsDefaults()
    {
        // Elements 1 and "x" become default settings, so the object with id 2 stays at index 2.
        const QList<ServerConditionalSettingData> settings =
            componentConditionsFromJson(QJsonArray{1, "x", QJsonObject{{"id", 2}}});
        QCOMPARE(settings.size(), 3);
        QCOMPARE(settings.at(0), ServerConditionalSettingData());
        QCOMPARE(settings.at(1), ServerConditionalSettingData());
        QCOMPARE(settings.at(2).id, 2);
    }

    void defaultWritesFourKeys()
    {
        // Comparing exact text works because QJsonObject keeps its keys sorted. The empty
        // condition and setting are written as empty objects, not left out.
        QCOMPARE(QJsonDocument(ServerConditionalSettingData().toJson()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"color":"","condition":{},"id":0,"setting":{}})"));
    }

    // Only id, condition, setting and colour survive. The question component id goes from 9 to 0,
    // the execution id from 31 to 0, and the type and both image texts become empty.
    void writtenFormReadsBackWithoutTheUnwrittenFields()
    {
        const ServerConditionalSettingData setting(7, 9, parse(R"({"a":1})"), parse(R"({"b":2})"),
                                                   "color_settings", 31, "#00ff7F", "img", "code");
        const ServerConditionalSettingData back =
            ServerConditionalSettingData::fromJson(setting.toJson());
        QCOMPARE(back, ServerConditionalSettingData(7, 0, parse(R"({"a":1})"), parse(R"({"b":2})"),
                                                    "", 0, "#00ff7F", "", ""));
    }

    void producedChainSettingsCarryTheEntryIdsAndUncheckedColours()
    {
        // The ids 5, 8 and 31 come from the outer entry and are repeated in each setting; the
        // inner id 99 is ignored. This path reads execution_id in snake case and sets the type to
        // "color_settings" itself.
        const QList<ServerConditionalSettingData> settings = projectParamColorSettingsFromJson(parse(
            R"({"id":5,"question_component_id":8,"execution_id":31,
                "params":{"produced_chain":{"color_settings":[
                    {"id":99,"condition":{"x":1},"color":"red","image":"i.png","image_code":"c1"},
                    7]}}})"));
        QCOMPARE(settings.size(), 2);
        QCOMPARE(settings.at(0), ServerConditionalSettingData(5, 8, parse(R"({"x":1})"), QJsonObject(),
                                                              "color_settings", 31, "red", "i.png",
                                                              "c1"));
        // The element 7 still gives a setting with the outer ids and the fixed type, but with
        // empty content.
        QCOMPARE(settings.at(1), ServerConditionalSettingData(5, 8, QJsonObject(), QJsonObject(),
                                                              "color_settings", 31, "", "", ""));
    }

    void convertsToCompactRow()
    {
        // The extra spaces and the order of the keys check the normalising: the row must hold
        // compact text with "operand" before "operator", as sorted keys demand.
        QJsonObject condition = parse(R"({ "operator" : "==",
                                           "operand" : { "type" : "value", "value" : 1 } })");
        ServerConditionalSettingData setting(3, 9, condition, QJsonObject(), "color_settings", 31,
                                             "red", "i.png", "c1");
        // The argument order changes between the types: the setting takes component 9 before
        // execution 31, whereas the row takes 31 before 9. Both are ints, so the compiler would
        // not notice a swap.
        QCOMPARE(toComponentConditionData(setting),
                 ComponentConditionData(3, 31, 9, R"({"operand":{"type":"value","value":1},"operator":"=="})",
                                        "{}", "color_settings", "red", "i.png", "c1", ""));
        // An empty condition is stored as "{}" and not as an empty text.
        QCOMPARE(toComponentConditionData(ServerConditionalSettingData()).conditionString,
                 QStringLiteral("{}"));
    }

    // The rows break the path params, produced_chain, color_settings at successive levels. The
    // last one gives params as an array, which must read like a missing object.
    void producedChainSettingsMissingAtAnyLevelGiveNothing_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no params") << QByteArray(R"({"id":5})");
        QTest::newRow("no produced chain") << QByteArray(R"({"params":{}})");
        QTest::newRow("no colour settings") << QByteArray(R"({"params":{"produced_chain":{}}})");
        QTest::newRow("params not an object") << QByteArray(R"({"params":[1]})");
    }

    void producedChainSettingsMissingAtAnyLevelGiveNothing()
    {
        QFETCH(QByteArray, json);
        QVERIFY(projectParamColorSettingsFromJson(parse(json)).isEmpty());
    }
};

TELVARION_TEST(ConditionalSettingTest)
#include "ConditionalSettingTest.moc"
