/*
 * Checks that ComponentIdItem works as a key in both kinds of Qt container: QMap needs its
 * ordering, QSet its equality and hash. If the text id were left out of the ordering or the
 * equality, two keys that differ only there would collapse into one entry. The data rows then fix
 * the order in which the members are compared.
 */
#include "TestRegistry.h"

#include "model/content/attachments/ComponentIdItem.h"

#include <QMap>
#include <QSet>
#include <QTest>

class ComponentIdItemTest : public QObject
{
    Q_OBJECT

private slots:
    void keysDifferingOnlyInTheTextIdAreDifferent()
    {
        const ComponentIdItem plain(1, 2, 0, 3, 4);
        const ComponentIdItem activity(1, 2, 0, 3, 4, QStringLiteral("s-4"));
        QVERIFY(plain != activity);
        QVERIFY(plain == ComponentIdItem(1, 2, 0, 3, 4, QString()));

        QMap<ComponentIdItem, int> map;
        map.insert(plain, 1);
        map.insert(activity, 2);
        // This key equals plain, so the insert replaces the value 1 with 3 and the map stays at
        // two entries.
        map.insert(ComponentIdItem(1, 2, 0, 3, 4), 3);
        QCOMPARE(map.size(), 2);
        QCOMPARE(map.value(plain), 3);

        QSet<ComponentIdItem> set{plain, activity, ComponentIdItem(1, 2, 0, 3, 4)};
        QCOMPARE(set.size(), 2);
    }

    void ordersByExecutionFirst_data()
    {
        QTest::addColumn<ComponentIdItem>("smaller");
        QTest::addColumn<ComponentIdItem>("larger");

        // Execution is the fifth argument but is compared first: 1 sorts before 2 although the
        // other four numbers are 9 against 1. The next three rows likewise make the later numbers
        // larger on the smaller side, so a wrong precedence fails.
        QTest::newRow("execution beats everything") << ComponentIdItem(9, 9, 9, 9, 1) << ComponentIdItem(1, 1, 1, 1, 2);
        QTest::newRow("then component") << ComponentIdItem(1, 9, 9, 9, 1) << ComponentIdItem(2, 1, 1, 1, 1);
        QTest::newRow("then chain") << ComponentIdItem(1, 1, 9, 9, 1) << ComponentIdItem(1, 2, 1, 1, 1);
        QTest::newRow("then answered position") << ComponentIdItem(1, 1, 1, 9, 1) << ComponentIdItem(1, 1, 2, 1, 1);
        QTest::newRow("then question") << ComponentIdItem(1, 1, 1, 1, 1) << ComponentIdItem(1, 1, 1, 2, 1);
        QTest::newRow("then the text id") << ComponentIdItem(1, 1, 1, 1, 1, "a") << ComponentIdItem(1, 1, 1, 1, 1, "b");
    }

    void ordersByExecutionFirst()
    {
        QFETCH(ComponentIdItem, smaller);
        QFETCH(ComponentIdItem, larger);
        QVERIFY(smaller < larger);
        QVERIFY(!(larger < smaller));
        // A key must not sort before itself, since QMap treats two keys as equal when neither is
        // less than the other.
        QVERIFY(!(smaller < smaller));
    }
};

TELVARION_TEST(ComponentIdItemTest)
#include "ComponentIdItemTest.moc"
