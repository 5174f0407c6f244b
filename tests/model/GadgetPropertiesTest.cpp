/*
 * Guards the property tables through which pages and scripts reach two value records. Such access
 * goes by name at run time, so a renamed or retyped property would not stop the build. The tests
 * list the properties, write them through the meta-object, and finally read them from a script
 * engine.
 */
#include "TestRegistry.h"

#include "model/content/answers/CheckInAnswer.h"
#include "model/content/entities/EntityValueItem.h"

#include <QJSEngine>
#include <QMetaProperty>
#include <QTest>

namespace {
// Starts at propertyOffset to leave inherited properties out, and goes in declaration order, so
// reordering them changes the result as well. A property without a setter gets " ro" at the end,
// which means that a plain "int position" also asserts that it can be written.
QStringList propertySignature(const QMetaObject &meta)
{
    QStringList signature;
    for (int index = meta.propertyOffset(); index < meta.propertyCount(); ++index) {
        const QMetaProperty property = meta.property(index);
        signature << QString::fromLatin1(property.typeName()) + QLatin1Char(' ')
                + QString::fromLatin1(property.name()) + (property.isWritable() ? QString() : QStringLiteral(" ro"));
    }
    return signature;
}
} // namespace

/** The records the pages read expose the properties the pages bind to, readable and writable. */
class GadgetPropertiesTest : public QObject
{
    Q_OBJECT

private slots:
    void properties_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");

        // The radius is a float while the coordinates are doubles; the type name is part of the
        // comparison.
        QTest::newRow("CheckInAnswer") << propertySignature(CheckInAnswer::staticMetaObject)
                                       << QStringList{"bool isManual", "double latitude", "double longitude",
                                                      "float radius"};
        QTest::newRow("EntityValueItem") << propertySignature(EntityValueItem::staticMetaObject)
                                         << QStringList{"QVariant id", "QString title", "int position",
                                                        "bool isChecked", "bool readOnly"};
    }

    void properties()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    void writesReachTheMembers()
    {
        CheckInAnswer checkIn;
        const QMetaObject &meta = CheckInAnswer::staticMetaObject;
        // For an unknown name indexOfProperty gives -1, the property is invalid and the write
        // returns false, so QVERIFY also catches a rename.
        QVERIFY(meta.property(meta.indexOfProperty("latitude")).writeOnGadget(&checkIn, 55.75));
        // The double 25.5 is converted to the float member. Binary floating point holds it
        // exactly, so the comparisons below need no tolerance.
        QVERIFY(meta.property(meta.indexOfProperty("radius")).writeOnGadget(&checkIn, 25.5));
        QVERIFY(meta.property(meta.indexOfProperty("isManual")).writeOnGadget(&checkIn, true));
        // The longitude was not written and must still be 0.
        QCOMPARE(checkIn, CheckInAnswer(true, 55.75, 0, 25.5f));
        QCOMPARE(meta.property(meta.indexOfProperty("radius")).readOnGadget(&checkIn).toFloat(), 25.5f);

        EntityValueItem item;
        const QMetaObject &itemMeta = EntityValueItem::staticMetaObject;
        // The id property is a QVariant, so it takes a text here as readily as a number.
        QVERIFY(itemMeta.property(itemMeta.indexOfProperty("id")).writeOnGadget(&item, QStringLiteral("A-17")));
        QVERIFY(itemMeta.property(itemMeta.indexOfProperty("isChecked")).writeOnGadget(&item, true));
        QCOMPARE(item, EntityValueItem(QStringLiteral("A-17"), QString(), 0, true, false));
    }

    void scriptReadsTheValue()
    {
        // The pages see these records as value types: their properties read like an object's.
        QJSEngine engine;
        engine.globalObject().setProperty(
            "checkIn", engine.toScriptValue(QVariant::fromValue(CheckInAnswer(true, 55.5, 37.5, 50))));
        // A failed condition would give -1, so this single number covers all three properties. The
        // float 50 arrives as a script number and passes the strict comparison.
        QCOMPARE(engine.evaluate("checkIn.isManual && checkIn.radius === 50 ? checkIn.latitude : -1").toNumber(),
                 55.5);
        engine.globalObject().setProperty(
            "item", engine.toScriptValue(QVariant::fromValue(EntityValueItem(17, QStringLiteral("Seventeen"), 3,
                                                                             false, true))));
        // Joining with strings turns the id 17 and the flag into "17" and "true".
        QCOMPARE(engine.evaluate("item.title + ':' + item.id + ':' + item.readOnly").toString(),
                 QStringLiteral("Seventeen:17:true"));
    }
};

TELVARION_TEST(GadgetPropertiesTest)
#include "GadgetPropertiesTest.moc"
