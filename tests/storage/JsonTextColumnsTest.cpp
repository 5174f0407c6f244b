/*
 * Checks the conversion of integer-keyed string maps and of JSON arrays to text and back. Writing
 * is compared character by character; reading runs through tables that mix the writers' own output
 * with hand-written text. Empty text, broken JSON and the wrong top-level type must all read as an
 * empty value.
 */
#include "TestRegistry.h"

#include "storage/dao/JsonTextColumns.h"

#include <QTest>

using IntStringMap = QMap<int, QString>;
// The alias is needed because a macro would split QMap<int, QString> at its comma. The declaration
// lets the type serve as a test table column.
Q_DECLARE_METATYPE(IntStringMap)

class JsonTextColumnsTest : public QObject
{
    Q_OBJECT

private slots:
    void writesIndentedText()
    {
        // Even an empty array takes two lines, and the text ends with a line break.
        QCOMPARE(jsonArrayToText(QJsonArray()), QStringLiteral("[\n]\n"));
        QCOMPARE(jsonArrayToText(QJsonArray{3, 5}), QStringLiteral("[\n    3,\n    5\n]\n"));
        // Members come in text order of their names: 10 before 2.
        QCOMPARE(intStringMapToText({{2, "b"}, {10, "a"}}),
                 QStringLiteral("{\n    \"10\": \"a\",\n    \"2\": \"b\"\n}\n"));
    }

    void mapsReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<IntStringMap>("expected");

        QTest::newRow("written map") << intStringMapToText({{1, "#ff0000"}, {2, "#00ff00"}})
                                     << IntStringMap{{1, "#ff0000"}, {2, "#00ff00"}};
        QTest::newRow("empty text") << QString() << IntStringMap();
        QTest::newRow("an array") << QStringLiteral("[1, 2]") << IntStringMap();
        QTest::newRow("not JSON") << QStringLiteral("{") << IntStringMap();
        // "a" reads as key 0 and comes after "0" in text order, so it wins.
        QTest::newRow("names that are not numbers") << QStringLiteral(R"({"0": "zero", "a": "letter"})")
                                                    << IntStringMap{{0, "letter"}};
        // Numbers and booleans turn into their text, while an object or null keeps its key with an
        // empty string.
        QTest::newRow("values of other types") << QStringLiteral(R"({"1": 3, "2": true, "3": {"x": 1}, "4": null})")
                                               << IntStringMap{{1, "3"}, {2, "true"}, {3, ""}, {4, ""}};
    }

    void mapsReadBack()
    {
        QFETCH(QString, text);
        QFETCH(IntStringMap, expected);
        QCOMPARE(textToIntStringMap(text), expected);
    }

    void arraysReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonArray>("expected");

        QTest::newRow("written array") << jsonArrayToText(intVectorToJsonArray({3, 5})) << QJsonArray{3, 5};
        // The writer does not produce this compact form, yet it must read the same way, with 1.5
        // still a number.
        QTest::newRow("compact array") << QStringLiteral("[1.5,\"a\"]") << QJsonArray{1.5, "a"};
        QTest::newRow("empty text") << QString() << QJsonArray();
        QTest::newRow("an object") << QStringLiteral(R"({"a": 1})") << QJsonArray();
        // The first element is complete, but the text breaks off after it, so not even the 1 is
        // kept.
        QTest::newRow("not JSON") << QStringLiteral("[1,") << QJsonArray();
    }

    void arraysReadBack()
    {
        QFETCH(QString, text);
        QFETCH(QJsonArray, expected);
        QCOMPARE(textToJsonArray(text), expected);
    }
};

TELVARION_TEST(JsonTextColumnsTest)
#include "JsonTextColumnsTest.moc"
