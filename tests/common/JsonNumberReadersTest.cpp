/*
 * Checks how JSON numbers of doubtful form become doubles, 64-bit integers and ints. The two list
 * readers keep one result for each array element, with 0 for what they cannot use, so places in
 * the result match places in the array. The tables come from the _data slots; Qt Test runs the
 * slot of the matching name once for each row.
 */
#include "TestRegistry.h"

#include "common/utils/JsonUtils.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

class JsonNumberReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void doubleListTakesEveryElement()
    {
        const QJsonArray array =
            QJsonDocument::fromJson(R"([55.75, "37.6", null, true, "abc", {"a":1}, [2], "nan", false])")
                .array();
        QCOMPARE(jsonArrayToDoubleList(array),
                 QList<double>({55.75, 37.6, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
        QVERIFY(jsonArrayToDoubleList(QJsonArray()).isEmpty());
    }

    void truncatedInt64_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("expected");

        // The fraction is cut toward zero: -12.9 gives -12, where rounding down would give -13.
        QTest::newRow("fraction") << QJsonValue(12.9) << qint64(12);
        QTest::newRow("negative fraction") << QJsonValue(-12.9) << qint64(-12);
        QTest::newRow("beyond int") << QJsonValue(1e12) << qint64(1000000000000LL);
        // 1e19 is above the largest qint64, about 9.22e18, and C++ leaves such a cast undefined,
        // so the range must be tested before converting.
        QTest::newRow("beyond 64 bits") << QJsonValue(1e19) << qint64(0);
        // Texts and booleans count as 0 here, though the list readers take 12 from " 12 " and 1
        // from true.
        QTest::newRow("text") << QJsonValue("12") << qint64(0);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("bool") << QJsonValue(true) << qint64(0);
    }

    void truncatedInt64()
    {
        QFETCH(QJsonValue, value);
        QTEST(jsonTruncatedInt64(value), "expected");
    }

    void intVectorGivesOneEntryPerElement_data()
    {
        QTest::addColumn<QByteArray>("array");
        QTest::addColumn<QVector<int>>("expected");

        QTest::newRow("numbers round to the nearest whole value")
            << QByteArray("[3, 4.6, -2.4, 7.0]") << QVector<int>{3, 5, -2, 7};
        QTest::newRow("texts of whole numbers, booleans")
            << QByteArray(R"(["5", true, false, " 12 "])") << QVector<int>{5, 1, 0, 12};
        QTest::newRow("whole numbers written with a fraction or exponent")
            << QByteArray(R"(["5.0", "1e+06"])") << QVector<int>{5, 1000000};
        QTest::newRow("null, letters, fractions in text, arrays, objects")
            << QByteArray(R"([null, "a", "2.5", [1], {}])") << QVector<int>{0, 0, 0, 0, 0};
        // Both ends of int survive, while 2147483648, one past the upper end, gives 0 and is
        // neither clamped nor wrapped.
        QTest::newRow("beyond int")
            << QByteArray(R"([2147483647, 2147483648, -2147483648, 1e300, "9999999999"])")
            << QVector<int>{std::numeric_limits<int>::max(), 0, std::numeric_limits<int>::min(), 0, 0};
        QTest::newRow("mixed, in order")
            << QByteArray(R"([3, 4.6, "5", true, null, "x", {}])") << QVector<int>{3, 5, 5, 1, 0, 0, 0};
        QTest::newRow("empty") << QByteArray("[]") << QVector<int>{};
    }

    void intVectorGivesOneEntryPerElement()
    {
        QFETCH(QByteArray, array);
        QFETCH(QVector<int>, expected);
        QCOMPARE(jsonArrayToIntVector(QJsonDocument::fromJson(array).array()), expected);
    }
};

TELVARION_TEST(JsonNumberReadersTest)
#include "JsonNumberReadersTest.moc"
