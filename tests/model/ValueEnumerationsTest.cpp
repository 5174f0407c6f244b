/*
 * Checks three enumerations that translate between words and numbers, in both directions and
 * through JSON and QVariant. They share one pattern: a known word gives a number from 1 upwards,
 * an unrecognised one gives 0, and a number without a word writes an empty text. Matching is
 * case-sensitive, so the spelling in the tables below is part of the contract.
 */
#include "TestRegistry.h"

#include "model/kinds/ComponentPermission.h"
#include "model/kinds/ShuffleType.h"
#include "model/kinds/ValidationType.h"

#include <QJsonValue>
#include <QTest>

/** Words of validation operators, permissions and question orders, as the server and the tables spell them. */
class ValueEnumerationsTest : public QObject
{
    Q_OBJECT

private slots:
    void validationWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("value");
        const char *words[] = {"inclusion", "exclusion", "between", "regexp", "eq", "ne",
                               "gt",        "gteq",      "lt",      "lteq",   "NONE"};
        // The value is the position in the list, from inclusion at 1 through gt at 7 to NONE at
        // 11. Inserting a word in the middle shifts the expected number of those after it, so the
        // order here must follow the numbers of the enumeration.
        int value = 1;
        for (const char *word : words) {
            QTest::newRow(word) << QString::fromLatin1(word) << value;
            ++value;
        }
    }

    void validationWords()
    {
        QFETCH(QString, word);
        QFETCH(int, value);
        QCOMPARE(ValidationType::fromString(word).value(), value);
        QCOMPARE(ValidationType::fromJson(QJsonValue(word)).value(), value);
        QCOMPARE(ValidationType::fromVariant(QVariant(word)).value(), value);
        QCOMPARE(ValidationType(value).toString(), word);
        QCOMPARE(ValidationType(value).toVariant(), QVariant(word));
    }

    void validationWordsOutsideTheTable()
    {
        // Upper-case NONE has value 11, so lower-case none must not be confused with it.
        QCOMPARE(ValidationType::fromString(QStringLiteral("none")).value(), 0);
        QCOMPARE(ValidationType::fromString(QStringLiteral("GT")).value(), 0);
        // A JSON number is not taken as a value: 7 gives 0 even though ValidationType(7) is gt.
        QCOMPARE(ValidationType::fromJson(QJsonValue(7)).value(), 0);
        QVERIFY(!ValidationType::fromJson(QJsonValue()).isValid());
        QCOMPARE(ValidationType().toString(), QString());
        QCOMPARE(ValidationType(12).toString(), QString());
    }

    void permissionWords_data()
    {
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("r") << QJsonValue(QStringLiteral("r")) << 1 << QStringLiteral("r");
        QTest::newRow("ro") << QJsonValue(QStringLiteral("ro")) << 2 << QStringLiteral("ro");
        QTest::newRow("upper-case R") << QJsonValue(QStringLiteral("R")) << 0 << QString();
        QTest::newRow("upper-case RO") << QJsonValue(QStringLiteral("RO")) << 0 << QString();
        QTest::newRow("empty") << QJsonValue(QString()) << 0 << QString();
        QTest::newRow("number") << QJsonValue(1) << 0 << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0 << QString();
    }

    void permissionWords()
    {
        QFETCH(QJsonValue, json);
        QFETCH(int, value);
        QFETCH(QString, written);
        const ComponentPermission permission = ComponentPermission::fromJson(json);
        QCOMPARE(permission.value(), value);
        QCOMPARE(permission.isValid(), value != 0);
        QCOMPARE(permission.toString(), written);
        // Unrecognised input becomes 0 and must still be 0 after a trip through the variant, just
        // as r and ro keep their values.
        QCOMPARE(ComponentPermission::fromVariant(permission.toVariant()), permission);
    }

    void permissionOutsideTheTableWritesNothing()
    {
        QCOMPARE(ComponentPermission(3).toString(), QString());
        // A valid permission is not proof of a known word: 3 is valid yet writes an empty text, so
        // a caller that needs a word has to look at toString.
        QVERIFY(ComponentPermission(3).isValid());
    }

    void shuffleWords()
    {
        QCOMPARE(ShuffleType::fromString(QStringLiteral("default")).value(), 1);
        QCOMPARE(ShuffleType::fromString(QStringLiteral("randsort")).value(), 2);
        QCOMPARE(ShuffleType::fromVariant(QStringLiteral("shiftrand")).value(), 3);
        QCOMPARE(ShuffleType::fromString(QStringLiteral("RandSort")).value(), 0);
        QCOMPARE(ShuffleType(3).toString(), QStringLiteral("shiftrand"));
        QCOMPARE(ShuffleType(7).toString(), QString());
        QVERIFY(!ShuffleType().isValid());
        QCOMPARE(ShuffleType(2).toVariant(), QVariant(QStringLiteral("randsort")));
    }
};

TELVARION_TEST(ValueEnumerationsTest)
#include "ValueEnumerationsTest.moc"
