/*
 * Checks when a ComponentItem counts as valid and when it hands over its position. The table pairs
 * an answer with the required flag, and the slot puts both into a fresh item and compares
 * isValid(). Together the rows show that being optional excuses an empty answer but not a wrong
 * one.
 */
#include "TestRegistry.h"

#include "engine/answers/AddressAnswer.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "engine/answers/ComponentItem.h"
#include "engine/answers/text/IntAnswer.h"
#include "engine/answers/text/StringAnswer.h"

#include <QTest>

Q_DECLARE_METATYPE(QSharedPointer<Answer>)

namespace {

// Only the position and the two flags matter to the rows. Both flags are bools, so swapping them
// would compile without a word.
ProducedChainItem producedChain(int position, bool isValid, bool isChecked)
{
    return ProducedChainItem(7, position, 4, {}, {}, isValid, isChecked, QString(), QString(), QString(), QString());
}

QSharedPointer<Answer> chainManager(const QList<ProducedChainItem> &chains)
{
    return QSharedPointer<ChainManagerAnswer>::create(7, chains);
}

QSharedPointer<Answer> address(const QString &fullAddress)
{
    ServerAddressResponse record;
    record.fullAddress = fullAddress;
    return QSharedPointer<AddressAnswer>::create(record, ValidationItem());
}

} // namespace

/** Whether a loaded component counts as done. */
class ComponentItemTest : public QObject
{
    Q_OBJECT

private slots:
    void decidesValidity_data()
    {
        QTest::addColumn<QSharedPointer<Answer>>("answer");
        QTest::addColumn<bool>("required");
        QTest::addColumn<bool>("valid");

        // A single space counts as empty. The outer pointer converts to the base type, which the
        // column's type has to match exactly.
        const auto empty = QSharedPointer<Answer>(QSharedPointer<StringAnswer>::create(QStringLiteral(" "), ValidationItem()));
        QTest::newRow("required and empty") << empty << true << false;
        QTest::newRow("optional and empty") << empty << false << true;
        const ValidationItem aboveTen(ValidationType(ValidationType::Gt), 10, QString(), QJsonValue());
        // An optional answer that is given still has to meet its rule: 3 is not above 10.
        QTest::newRow("optional, given and invalid")
            << QSharedPointer<Answer>(QSharedPointer<IntAnswer>::create(3, aboveTen)) << false << false;
        QTest::newRow("required, given and valid")
            << QSharedPointer<Answer>(QSharedPointer<IntAnswer>::create(11, aboveTen)) << true << true;
        // A null pointer is not the same as an empty answer: the item is invalid although it is
        // optional.
        QTest::newRow("no answer") << QSharedPointer<Answer>() << false << false;

        // The two lists differ only in whether the invalid chain at position 1 is checked, so that
        // flag alone decides between the next two rows.
        const QList<ProducedChainItem> uncheckedInvalid{producedChain(1, false, false), producedChain(2, true, true)};
        const QList<ProducedChainItem> checkedInvalid{producedChain(1, false, true), producedChain(2, true, true)};
        QTest::newRow("manager, invalid chain unchecked") << chainManager(uncheckedInvalid) << true << true;
        QTest::newRow("manager, invalid chain checked") << chainManager(checkedInvalid) << false << false;
        QTest::newRow("manager, optional without chains") << chainManager({}) << false << true;
        QTest::newRow("manager, required without chains") << chainManager({}) << true << false;

        QTest::newRow("required address left blank") << address(QStringLiteral("  ")) << true << false;
        QTest::newRow("optional address left blank") << address(QString()) << false << true;
        QTest::newRow("required address given") << address(QStringLiteral("Москва")) << true << true;
    }

    void decidesValidity()
    {
        QFETCH(QSharedPointer<Answer>, answer);
        QFETCH(bool, required);
        QFETCH(bool, valid);

        ComponentItem item;
        item.answer = answer;
        item.isRequired = required;
        QCOMPARE(item.isValid(), valid);
    }

    void sendsThePositionOnlyWhenNeeded()
    {
        ComponentItem item;
        item.geoValue = AnswerGeoData({55.75, 37.62}, 1700000000, 5, 0, GeoStatus(GeoStatus::Valid));
        // A new item does not need a position, so an empty one is sent even though geoValue is
        // filled.
        QCOMPARE(item.sentGeoValue(), AnswerGeoData());
        item.isNeedGeo = true;
        QCOMPARE(item.sentGeoValue(), item.geoValue);
    }
};

TELVARION_TEST(ComponentItemTest)
#include "ComponentItemTest.moc"
