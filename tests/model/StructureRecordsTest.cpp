/*
 * Checks how a notification label joins its prefix, fill value and postfix, and what the label and
 * component records hold right after construction. Qt Test runs the private slots and feeds
 * notificationLabelText one row at a time from the slot of the same name ending in _data. Each
 * test builds its own records, so none depends on the order of the slots.
 */
#include "TestRegistry.h"

#include "model/structure/ComponentData.h"
#include "model/structure/NotificationLabelData.h"

#include <QTest>

class StructureRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void notificationLabelText_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("fillValue");
        QTest::addColumn<QString>("postfix");
        QTest::addColumn<QString>("expected");

        QTest::newRow("all three") << QStringLiteral("No. ") << QStringLiteral("42") << QStringLiteral(" m")
                                   << QStringLiteral("No. 42 m");
        QTest::newRow("no prefix") << QString() << QStringLiteral("42") << QStringLiteral(" m")
                                   << QStringLiteral("42 m");
        // The value must be inserted literally. Chained QString::arg calls would first give P%1
        // and %2%3, and the last call would then put S at the %1 that came from the value.
        QTest::newRow("placeholder in the value")
            << QStringLiteral("P") << QStringLiteral("%1 and %2") << QStringLiteral("S")
            << QStringLiteral("P%1 and %2S");
        QTest::newRow("placeholder in the value, no prefix")
            << QString() << QStringLiteral("%1") << QStringLiteral("%2") << QStringLiteral("%1%2");
        QTest::newRow("only a postfix") << QString() << QString() << QStringLiteral("S") << QStringLiteral("S");
    }

    void notificationLabelText()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, fillValue);
        QFETCH(QString, postfix);
        QFETCH(QString, expected);

        NotificationLabelData label;
        label.prefix = prefix;
        label.fillValue = fillValue;
        label.postfix = postfix;
        QCOMPARE(label.text(), expected);
    }

    void notificationLabelTakesTheServerIdLast()
    {
        // The strings are adjacent arguments of one type, so a swapped pair would compile;
        // distinct texts make a swap show up in the checked members.
        const NotificationLabelData label(1, 2, 3, 4, QStringLiteral("type"), QStringLiteral("pre"),
                                          QStringLiteral("post"), QStringLiteral("constant"),
                                          QStringLiteral("value"), QStringLiteral("s-9"));
        QCOMPARE(label.fillType, QStringLiteral("constant"));
        QCOMPARE(label.fillValue, QStringLiteral("value"));
        QCOMPARE(label.sExecutionId, QStringLiteral("s-9"));
        QCOMPARE(label.postfix, QStringLiteral("post"));
    }

    void defaultComponentFillsNoLabel()
    {
        const ComponentData component;
        // The starting position is -1 rather than 0, and a fresh component has neither a kind nor
        // a permission set.
        QCOMPARE(component.notificationLabelPosition, -1);
        QVERIFY(!component.componentType.isValid());
        QVERIFY(!component.permission.isValid());
    }
};

TELVARION_TEST(StructureRecordsTest)
#include "StructureRecordsTest.moc"
