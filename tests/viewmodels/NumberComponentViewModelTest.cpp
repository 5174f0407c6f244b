/*
 * Types text into two numeric answer components, 16 for whole numbers and 17 for decimals, and
 * checks what text they keep, what they refuse and what number reaches storage. Each test builds
 * its own fixture and shows the page before it asks for a view model. Text goes in through the
 * answerLiveData property; a save then either stores a number, read back from the fixture, or
 * leaves a message in showErrorLiveData.
 */
#include "ComponentFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The message expected for any refused text, so "7.5" in a whole-number field and "abc" in a
// decimal one both give it, though neither is empty.
const QString emptyValue = QStringLiteral("Пустое значение");

} // namespace

class NumberComponentViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests and skips them all if it fails.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void anIntegerIsStoredOnlyWhenTheTextIsAWholeNumber()
    {
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *number = fixture.shown(16);
        QCOMPARE(number->objectName(), QStringLiteral("IntComponentViewModel"));
        // Leading zeros do not matter: "007" parses to 7 and leaves no error.
        ComponentFixture::typeAndSave(number, QStringLiteral("007"));
        QCOMPARE(fixture.stored(16).numericAnswer, boost::optional<double>(7));
        QCOMPARE(number->property("showErrorLiveData").toString(), QString());

        // Created after the first save, so it counts only what follows: 0 after the refused "7.5",
        // 1 after "12".
        QSignalSpy saved(number, &BaseComponentViewModel::saved);
        ComponentFixture::typeAndSave(number, QStringLiteral("7.5"));
        QCOMPARE(number->property("showErrorLiveData").toString(), emptyValue);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.stored(16).numericAnswer, boost::optional<double>(7));

        // The page writes the text first; the change saves it at once.
        number->setProperty("answerLiveData", QStringLiteral("12"));
        call(number, "onTextChanged", {QStringLiteral("12")});
        QCOMPARE(fixture.stored(16).numericAnswer, boost::optional<double>(12));
        QCOMPARE(saved.count(), 1);
    }

    void theDecimalTextIsTidiedAsItIsWritten_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("kept");
        // A comma becomes a point and a whole number gains ".0". Text that is no number is kept,
        // but its comma is still replaced, so "1,2.3" becomes "1.2.3".
        QTest::newRow("comma") << QStringLiteral("3,5") << QStringLiteral("3.5");
        QTest::newRow("whole") << QStringLiteral("12") << QStringLiteral("12.0");
        QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("separators") << QStringLiteral("1,2.3") << QStringLiteral("1.2.3");
    }

    void theDecimalTextIsTidiedAsItIsWritten()
    {
        QFETCH(QString, written);
        QFETCH(QString, kept);
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *decimal = fixture.shown(17);
        QSignalSpy text(decimal, SIGNAL(answerLiveDataChanged()));
        decimal->setProperty("answerLiveData", written);
        // The second write leaves the kept text as it was, yet it must signal too, hence the count
        // of 2.
        decimal->setProperty("answerLiveData", written);
        QCOMPARE(decimal->property("answerLiveData").toString(), kept);
        QCOMPARE(text.count(), 2);
    }

    void clearValueEmptiesTheNextWriteOnce()
    {
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *decimal = fixture.shown(17);
        QSignalSpy flag(decimal, SIGNAL(clearValueChanged()));
        // The flag works for one write: the first "42" is dropped and resets it, the second is
        // kept as "42.0". Neither setting nor resetting it emits clearValueChanged.
        decimal->setProperty("clearValue", true);
        decimal->setProperty("answerLiveData", QStringLiteral("42"));
        QCOMPARE(decimal->property("answerLiveData").toString(), QString());
        QCOMPARE(decimal->property("clearValue").toBool(), false);
        decimal->setProperty("answerLiveData", QStringLiteral("42"));
        QCOMPARE(decimal->property("answerLiveData").toString(), QStringLiteral("42.0"));
        QCOMPARE(flag.count(), 0);
    }

    void aDecimalThatIsNoNumberIsRefusedAndTheStoredValueStays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("separators") << QStringLiteral("1.2.3");
        QTest::newRow("letters") << QStringLiteral("abc");
    }

    void aDecimalThatIsNoNumberIsRefusedAndTheStoredValueStays()
    {
        QFETCH(QString, typed);
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *decimal = fixture.shown(17);
        // Gives storage a known 2.5, so that a refused save which overwrote or erased it would
        // show.
        ComponentFixture::typeAndSave(decimal, QStringLiteral("2,5"));
        QCOMPARE(fixture.stored(17).numericAnswer, boost::optional<double>(2.5));

        QSignalSpy saved(decimal, &BaseComponentViewModel::saved);
        ComponentFixture::typeAndSave(decimal, typed);
        QCOMPARE(decimal->property("answerLiveData").toString(), typed);
        QCOMPARE(decimal->property("showErrorLiveData").toString(), emptyValue);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.stored(17).numericAnswer, boost::optional<double>(2.5));
        QCOMPARE(call(decimal, "validate", {typed}).toBool(), false);
        // The check alone takes an empty text as 0; a save stores it as no value.
        QCOMPARE(call(decimal, "validate", {QString()}).toBool(), true);
        ComponentFixture::typeAndSave(decimal, QString());
        // An empty optional, not 0: saving the empty text removes the earlier 2.5.
        QCOMPARE(fixture.stored(17).numericAnswer, boost::optional<double>());
    }

    void aStoredDecimalComesBackWithEveryDigit()
    {
        ComponentFixture fixture;
        fixture.show();
        // Seven digits on purpose: formatting with Qt's default six significant digits would give
        // "1.23457e+06" and lose the last one.
        ComponentFixture::typeAndSave(fixture.shown(17), QStringLiteral("1234567"));
        QCOMPARE(fixture.stored(17).numericAnswer, boost::optional<double>(1234567));

        // A new view model, as the list builds it when the question is shown again.
        call(&fixture.components, "clearComponentViewModels");
        fixture.showChain(0);
        BaseComponentViewModel *decimal = fixture.shown(17);
        // Text restored from storage has no ".0", unlike text written through the property.
        QCOMPARE(decimal->property("answerLiveData").toString(), QStringLiteral("1234567"));
        // Saves the restored text untouched, which must parse back to the same number.
        call(decimal, "save");
        QCOMPARE(fixture.stored(17).numericAnswer, boost::optional<double>(1234567));
        QCOMPARE(decimal->property("state").toString(), QStringLiteral("Выполнено"));
        QCOMPARE(call(decimal, "hasInputDimension").toBool(), false);
    }
};

TELVARION_TEST(NumberComponentViewModelTest)

#include "NumberComponentViewModelTest.moc"
