/*
 * Checks how the payment identifier field makes, keeps and refuses its number. UinFixture puts
 * component 18 on question 101 and builds further view models from its item with other kbk, urn
 * and stored values. Creating such a view model already generates and saves, so the tests read its
 * properties right afterwards and compare them with storage through stored(18). checkDigit is
 * tested on its own first and then used to verify the generated numbers.
 */
#include "ComponentFixture.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "engine/answers/text/GeneratorUinAnswer.h"
#include "viewmodels/components/GeneratorUinComponentViewModel.h"

#include <QTest>

/** The progress fixture's question 101 with a payment identifier component (18). */
struct UinFixture : ComponentFixture
{
    UinFixture()
    {
        ReserveData reserve = numbers();
        reserve.components << ExecutionFixture::component(18, ComponentType::Uin, 1, 101, 8);
        show(reserve);
    }

    /** A new view model of component 18 with these parameters and stored number. */
    std::unique_ptr<BaseComponentViewModel> uin(const boost::optional<QString> &kbk,
                                                const boost::optional<QString> &urn, const QString &stored = {})
    {
        ComponentItem item = shown(18)->componentItem();
        item.kbk = kbk;
        item.urn = urn;
        // The copied item can carry the number made when the fixture showed the component, so the
        // answer is replaced. With the default empty text the view model has to generate one
        // itself.
        item.answer = QSharedPointer<Answer>(new GeneratorUinAnswer(stored, item.validation));
        return create(item);
    }
};

class GeneratorUinComponentViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void checkDigitTakesTheSecondPassOnTen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("digit");
        // Weights 1 to 10 give the sum 285, which is 10 modulo 11. Weights starting at 3 and going
        // back to 1 after 10 give 285 again, and a second ten becomes 0.
        QTest::newRow("both passes ten") << QStringLiteral("1234567890") << 0;
        // The letter adds 0 and 5 * 2 = 10, so the second pass decides: 5 * 4 = 20, and 20 mod 11
        // = 9.
        QTest::newRow("letter counts zero") << QStringLiteral("A5") << 9;
        QTest::newRow("first pass") << QStringLiteral("12") << 5;
        // Long enough for the weights to start over after 10: the first pass sums to 120, which is
        // 10 modulo 11, the second to 128, which is 7.
        QTest::newRow("second pass") << QString(24, QLatin1Char('1')) << 7;
    }

    void checkDigitTakesTheSecondPassOnTen()
    {
        QFETCH(QString, text);
        QFETCH(int, digit);
        QCOMPARE(GeneratorUinComponentViewModel::checkDigit(text), digit);
    }

    void prefixComesFromKbkOrUrn_data()
    {
        QTest::addColumn<QString>("kbk");
        QTest::addColumn<QString>("urn");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("length");
        // Hex 5F5E100 is decimal 100000000. The length is the prefix plus 17 characters, the check
        // digit included: 9 + 17 = 26 here, 8 + 17 = 25 for a padded urn and 5 + 17 = 22 for the
        // kbk.
        QTest::newRow("long urn") << QString() << QStringLiteral("5F5E100") << QStringLiteral("100000000") << 26;
        QTest::newRow("short urn padded") << QString() << QStringLiteral("FF") << QStringLiteral("25500000") << 25;
        QTest::newRow("urn not hex") << QString() << QStringLiteral("xyz") << QStringLiteral("00000000") << 25;
        QTest::newRow("kbk wins") << QStringLiteral("KBK-1") << QStringLiteral("FF") << QStringLiteral("KBK-1") << 22;
    }

    void prefixComesFromKbkOrUrn()
    {
        QFETCH(QString, kbk);
        QFETCH(QString, urn);
        QFETCH(QString, prefix);
        QFETCH(int, length);
        UinFixture fixture;
        // A null string in the table stands for an absent kbk; an empty but non-null one would be
        // passed on as a present kbk.
        const auto viewModel = fixture.uin(kbk.isNull() ? boost::none : boost::make_optional(kbk),
                                           boost::make_optional(urn));
        const QString number = viewModel->property("answerLiveData").toString();
        QVERIFY2(number.startsWith(prefix), qPrintable(number));
        QCOMPARE(number.size(), length);
        QCOMPARE(GeneratorUinComponentViewModel::checkDigit(number.chopped(1)), number.right(1).toInt());
    }

    void newNumberIsStoredAtOnce()
    {
        UinFixture fixture;
        const auto viewModel = fixture.uin(boost::none, QStringLiteral("5F5E100"));
        const QString number = viewModel->property("answerLiveData").toString();
        QVERIFY(!number.isEmpty());
        QCOMPARE(fixture.stored(18).stringAnswer, number);
        QCOMPARE(viewModel->property("state").toString(), QStringLiteral("Выполнено"));

        // A stored number is kept.
        const auto again = fixture.uin(boost::none, QStringLiteral("5F5E100"), number);
        QCOMPARE(again->property("answerLiveData").toString(), number);
    }

    void withoutKbkAndUrnAnEmptyAnswerIsStored()
    {
        UinFixture fixture;
        // Stores a number first, so that the empty answer found later proves it was overwritten
        // and not just never written.
        fixture.uin(boost::none, QStringLiteral("FF"));
        QVERIFY(!fixture.stored(18).stringAnswer.isEmpty());
        const auto viewModel = fixture.uin(boost::none, boost::none);
        QCOMPARE(viewModel->property("showErrorLiveData").toString(), QStringLiteral("Ошибка"));
        QCOMPARE(viewModel->property("answerLiveData").toString(), QString());
        QCOMPARE(fixture.stored(18).stringAnswer, QString());
        QCOMPARE(viewModel->property("state").toString(), QStringLiteral("К выполнению"));

        // A number typed in without kbk and urn is not saved, and the field says why.
        MessageCatcher catcher;
        QVERIFY(!call(viewModel.get(), "validate", {QStringLiteral("123")}).toBool());
        QCOMPARE(viewModel->property("showErrorLiveData").toString(), GeneratorUinComponentViewModel::noPrefixText());
        call(viewModel.get(), "onlySaveToDb");
        QCOMPARE(viewModel->property("showErrorLiveData").toString(), GeneratorUinComponentViewModel::noPrefixText());
        QCOMPARE(fixture.stored(18).stringAnswer, QString());
    }

    void numbersOfOneMillisecondDiffer()
    {
        UinFixture fixture;
        const auto viewModel = fixture.uin(QStringLiteral("1"), boost::none);
        auto *uin = static_cast<GeneratorUinComponentViewModel *>(viewModel.get());
        QSet<QString> numbers;
        // The loop can finish within one tick of the clock, so time alone could not keep the
        // twenty numbers apart.
        for (int i = 0; i < 20; ++i)
            numbers.insert(uin->buildUin());
        QCOMPARE(numbers.size(), 20);

        const QString before = uin->answerLiveData();
        call(uin, "generateNewUin");
        QVERIFY(uin->answerLiveData() != before);
        QCOMPARE(fixture.stored(18).stringAnswer, uin->answerLiveData());
    }
};

TELVARION_TEST(GeneratorUinComponentViewModelTest)

#include "GeneratorUinComponentViewModelTest.moc"
