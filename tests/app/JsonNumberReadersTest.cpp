/*
 * Pins down what two JSON readers give for values that are not plain numbers. The list reader
 * converts text and booleans where it can, while the integer reader answers 0 for both.
 */
#include "TestRegistry.h"

#include "app/utils/JsonUtils.h"

#include <QJsonDocument>
#include <QTest>

class JsonNumberReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void doubleListTakesEveryElement()
    {
        const QJsonArray array =
            QJsonDocument::fromJson(R"([55.75, "37.6", null, true, "abc", {"a":1}, [2], "nan", false])")
                .array();
        // One result for each element, in order: "37.6" gives 37.6, true gives 1.0, and null,
        // "abc", the object, the array and "nan" hold their places as 0.0.
        QCOMPARE(jsonArrayToDoubleList(array),
                 QList<double>({55.75, 37.6, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
        QVERIFY(jsonArrayToDoubleList(QJsonArray()).isEmpty());
    }

    void truncatedInt64_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("fraction") << QJsonValue(12.9) << qint64(12);
        QTest::newRow("negative fraction") << QJsonValue(-12.9) << qint64(-12);
        QTest::newRow("beyond int") << QJsonValue(1e12) << qint64(1000000000000LL);
        // The largest qint64 is about 9.22e18, so 1e19 has no whole value to return and 0 is
        // expected.
        QTest::newRow("beyond 64 bits") << QJsonValue(1e19) << qint64(0);
        QTest::newRow("text") << QJsonValue("12") << qint64(0);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("bool") << QJsonValue(true) << qint64(0);
    }

    void truncatedInt64()
    {
        QFETCH(QJsonValue, value);
        QTEST(jsonTruncatedInt64(value), "expected");
    }
};

TELVARION_TEST(JsonNumberReadersTest)
#include "JsonNumberReadersTest.moc"
