/*
 * Checks reading JSON text into objects and arrays, and turning JSON values into texts, whole
 * numbers and lists of doubles. The readers never report failure through their result alone: bad
 * text gives an empty value and one warning, which a MessageCatcher alive during the call picks
 * up. Number cases sit around the points where doubles, qint64 and decimal text stop agreeing.
 * Rows from the _data slots feed the slots of the matching names.
 */
#include "TestRegistry.h"
#include "MessageCatcher.h"

#include "common/utils/JsonUtils.h"
#include "common/utils/NumberUtils.h"

#include <QJsonDocument>
#include <QTest>

#include <cmath>

class JsonUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void badTextGivesEmptyValueAndWarning_data()
    {
        QTest::addColumn<QString>("text");
        // Picks the reader under test, since the same text can be right for one and wrong for the
        // other: "[1,2]" fails only as an object.
        QTest::addColumn<bool>("asObject");
        QTest::addColumn<QString>("warning");

        QTest::newRow("empty text as object") << QString() << true << "Wrong JSON";
        QTest::newRow("broken text as array") << "[1," << false << "Wrong JSON";
        // A check-in's place or a list's names, cut short: only the size of the text is logged.
        QTest::newRow("broken text with a place") << "{\"coord\":[55.7558261,37.6173289],\"name\":\"Ефросинья" << true
                                                  << "Wrong JSON of 50 characters";
        // The text parses, but its top level has the other type, so the warning differs from the
        // one for broken text.
        QTest::newRow("array read as object") << "[1,2]" << true << "Document is not an QJsonObject";
        QTest::newRow("object read as array") << "{}" << false << "Document is not an QJsonArray";
    }

    void badTextGivesEmptyValueAndWarning()
    {
        QFETCH(QString, text);
        QFETCH(bool, asObject);
        QFETCH(QString, warning);

        // The catcher has to exist before the reader runs, or the warning would be missed.
        MessageCatcher catcher;
        if (asObject)
            QVERIFY(jsonObjectFromString(text).isEmpty());
        else
            QVERIFY(jsonArrayFromString(text).isEmpty());
        // Exactly one warning is allowed, so a reader that logs both the parse error and the wrong
        // type would fail here.
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        QVERIFY(catcher.contains(warning));
        // Checked for every row, though only the row with a place holds these texts: a warning
        // that quoted its input would put someone's position or name into the log.
        QVERIFY(!catcher.contains(QStringLiteral("55.755")) && !catcher.contains(QStringLiteral("Ефросинья")));
    }

    void goodTextIsRead()
    {
        MessageCatcher catcher;
        QCOMPARE(jsonObjectFromString(QStringLiteral(R"({"a":1})")).value("a").toInt(), 1);
        QCOMPARE(jsonArrayFromString(QStringLiteral("[1,2]")).size(), 2);
        QCOMPARE(catcher.messages().size(), 0);
    }

    void valueToStringWritesNumbersExactly_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");

        // Qt's default of six significant digits would turn this into 1.23457e+06 and lose the
        // last digit.
        QTest::newRow("large integer") << QJsonValue(1234567) << "1234567";
        QTest::newRow("decimal fraction") << QJsonValue(0.1) << "0.1";
        QTest::newRow("whole double") << QJsonValue(3.0) << "3";
        QTest::newRow("negative") << QJsonValue(-42.5) << "-42.5";
        QTest::newRow("many digits") << QJsonValue(55.12345678901) << "55.12345678901";
        // Above 2^53 a double no longer holds every whole number, and the expected text takes the
        // exponent form. 2^40 in the next row lies below that point and is written digit by digit.
        QTest::newRow("beyond 2^53") << QJsonValue(1e20) << "1e+20";
        QTest::newRow("2^40") << QJsonValue(double(1LL << 40)) << "1099511627776";
        QTest::newRow("string") << QJsonValue("text") << "text";
        QTest::newRow("bool") << QJsonValue(false) << "false";
        QTest::newRow("object compact") << QJsonValue(QJsonObject{{"a", 1}}) << R"({"a":1})";
        QTest::newRow("array compact") << QJsonValue(QJsonArray{1, "b"}) << R"([1,"b"])";
    }

    void valueToStringWritesNumbersExactly()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QCOMPARE(jsonValueToString(value), expected);
    }

    void valueToStringOfNullIsNullText()
    {
        // isNull is stricter than isEmpty: a null or undefined value must stay distinguishable
        // from an empty JSON string.
        QVERIFY(jsonValueToString(QJsonValue()).isNull());
        QVERIFY(jsonValueToString(QJsonValue(QJsonValue::Undefined)).isNull());
    }

    void exactNumberTextReadsBackUnchanged()
    {
        // A fixed count of decimals would fail on these: with six of them -1e-7 becomes zero, and
        // 1.0 / 3.0 has no finite decimal form.
        for (double value : {0.1, 1.0 / 3.0, 55.123456, 37.654321, -1e-7, 6.02214076e23}) {
            const QString text = exactNumberString(value);
            QCOMPARE(text.toDouble(), value);
        }
    }

    void int64ValueAcceptsNumbersAndTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("number text") << QByteArray(R"({"v":"17"})") << qint64(17);
        QTest::newRow("number") << QByteArray(R"({"v":17})") << qint64(17);
        QTest::newRow("2^40 as number") << QByteArray(R"({"v":1099511627776})") << (qint64(1) << 40);
        QTest::newRow("2^40 as text") << QByteArray(R"({"v":"1099511627776"})") << (qint64(1) << 40);
        // A whole number stays acceptable as text when it is written with a fraction or an
        // exponent; "5.0" is 5 and "1e+06" is 1000000.
        QTest::newRow("whole number with fraction") << QByteArray(R"({"v":"5.0"})") << qint64(5);
        QTest::newRow("whole number in exponent form") << QByteArray(R"({"v":"1e+06"})") << qint64(1000000);
        QTest::newRow("missing") << QByteArray(R"({})") << qint64(0);
        QTest::newRow("null") << QByteArray(R"({"v":null})") << qint64(0);
        QTest::newRow("array") << QByteArray(R"({"v":[1]})") << qint64(0);
        QTest::newRow("word") << QByteArray(R"({"v":"abc"})") << qint64(0);
        QTest::newRow("bool") << QByteArray(R"({"v":true})") << qint64(1);
        // Halves round up here, so 2.5 gives 3, while jsonTruncatedInt64 would cut it to 2.
        QTest::newRow("fraction rounds") << QByteArray(R"({"v":2.5})") << qint64(3);
        // This is 2^63 - 1024, the largest double below 2^63, so it passes through a double
        // unchanged and still fits qint64.
        QTest::newRow("largest below 2^63") << QByteArray(R"({"v":9223372036854774784})")
                                            << qint64(9223372036854774784LL);
        // qint64 ends at 2^63 - 1, so 2^63 is the first value out of range; it gives 0 and does
        // not wrap to a negative number.
        QTest::newRow("2^63 as number") << QByteArray(R"({"v":9223372036854775808})") << qint64(0);
        QTest::newRow("huge number") << QByteArray(R"({"v":1e300})") << qint64(0);
        QTest::newRow("huge negative number") << QByteArray(R"({"v":-1e300})") << qint64(0);
    }

    void int64ValueAcceptsNumbersAndTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        QCOMPARE(jsonInt64Value(QJsonDocument::fromJson(json).object(), QStringLiteral("v")), expected);
    }

    void wholeNumberFromTextRefusesFractionsAndOverflow()
    {
        // Starting from true, a false afterwards can only come from the call. The last case works
        // the other way round: ok is still false from "1e30", so the call has to set it to true.
        bool ok = true;
        QCOMPARE(wholeNumberFromString(QStringLiteral("2.5"), &ok), qint64(0));
        QVERIFY(!ok);
        QCOMPARE(wholeNumberFromString(QStringLiteral("1e30"), &ok), qint64(0));
        QVERIFY(!ok);
        QCOMPARE(wholeNumberFromString(QStringLiteral("-3"), &ok), qint64(-3));
        QVERIFY(ok);
    }

    void doubleListsFollowTheArray()
    {
        // The bare 5 is no array, yet it keeps its place as an empty list, so index 3 still
        // belongs to the fourth element. The result does not tell it from a real [].
        const auto lists = jsonArrayToDoubleLists(jsonArrayFromString(QStringLiteral("[[55.7, 37.6], [1], 5, []]")));
        QCOMPARE(lists.size(), 4);
        QCOMPARE(lists.at(0), (QList<double>{55.7, 37.6}));
        QCOMPARE(lists.at(1), QList<double>{1});
        QVERIFY(lists.at(2).isEmpty());
        QVERIFY(lists.at(3).isEmpty());
    }
};

TELVARION_TEST(JsonUtilsTest)
#include "JsonUtilsTest.moc"
