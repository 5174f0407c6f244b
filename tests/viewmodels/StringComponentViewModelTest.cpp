/*
 * Drives the text component's view model through its invokable methods and properties, and reads
 * back what reached storage for component 11. A fixture first writes the quick-input code lists
 * into the deployment text, then builds view models carrying chosen codes. The tests cover when
 * quick input is offered, which saved texts it returns and in what order, when change signals
 * come, and how a failed rule keeps the earlier stored answer. View models built from component 11
 * write to that component's stored answer, so each test uses its own fixture.
 */
#include "ComponentFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Each key holds one list of codes; the second has two, org and inn, and a component needs both.
// The text opens with its own section header because it is appended to the backend section. The
// doubled backslash puts a single one in the file.
const QByteArray quickInputCodes = "[US-249]\nquick_input\\TEXT_COMPONENT_CODE_FULLNAME=fio\n"
                                   "quick_input\\TEXT_COMPONENT_CODE_OTHERNAME=org, inn\n";

} // namespace

/** The text component over the progress fixture, with quick input set up in the deployment file. */
struct QuickInputFixture : ComponentFixture
{
    QuickInputFixture()
    {
        // The code lists go in before the view models are built. show() must also precede
        // withCodes(), which copies the shown component 11.
        client.transport.settings.writeDeployment(backendSection(server().port(), "false") + quickInputCodes);
        show();
        storeActivityTask();
    }

    /** A text component like A with these codes, built while the execution is (or is not) an activity's. */
    std::unique_ptr<BaseComponentViewModel> withCodes(const QStringList &codes, bool inActivity = true)
    {
        // The copy keeps the id of component 11, so saves through the new view model are read back
        // with stored(11).
        ComponentItem item = shown(11)->componentItem();
        item.code = codes;
        setActivityExecution(inActivity);
        std::unique_ptr<BaseComponentViewModel> viewModel = create(item);
        // The flag is dropped before the caller asks anything, yet the activity rows still expect
        // quick input, so its value during create() is what counts.
        setActivityExecution(false);
        return viewModel;
    }
};

class StringComponentViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void quickInputNeedsAllCodesOfOneListAndAnActivityExecution_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("inActivity");
        QTest::addColumn<bool>("available");
        QTest::newRow("foreign code") << QStringList{QStringLiteral("x")} << true << false;
        // A code outside the lists does no harm: fio alone completes the first list, and x is
        // ignored.
        QTest::newRow("full name") << QStringList{QStringLiteral("fio"), QStringLiteral("x")} << true << true;
        QTest::newRow("other name") << QStringList{QStringLiteral("inn"), QStringLiteral("org")} << true << true;
        // org without inn leaves the second list incomplete, so nothing is offered; the row above
        // has both, in reverse order.
        QTest::newRow("half of other") << QStringList{QStringLiteral("org")} << true << false;
        QTest::newRow("case differs") << QStringList{QStringLiteral("FIO")} << true << false;
        QTest::newRow("own task") << QStringList{QStringLiteral("fio")} << false << false;
    }

    void quickInputNeedsAllCodesOfOneListAndAnActivityExecution()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, inActivity);
        QFETCH(bool, available);
        QuickInputFixture fixture;
        const std::unique_ptr<BaseComponentViewModel> viewModel = fixture.withCodes(codes, inActivity);
        QCOMPARE(call(viewModel.get(), "quickInputAvailable").toBool(), available);
        if (!available)
            QCOMPARE(call(viewModel.get(), "quickInputComponentData").toList(), QVariantList());
    }

    void savedTextsAreOfferedOldestFirstOnceEach()
    {
        QuickInputFixture fixture;
        const std::unique_ptr<BaseComponentViewModel> viewModel =
            fixture.withCodes({QStringLiteral("fio"), QStringLiteral("x")});
        // A second view model with the same codes shows that saved texts are shared through
        // storage, not kept in the instance that saved them.
        const std::unique_ptr<BaseComponentViewModel> other =
            fixture.withCodes({QStringLiteral("fio"), QStringLiteral("x")});
        for (const QString &text : {QStringLiteral("Петров"), QStringLiteral("Сидоров"), QStringLiteral("Петров")}) {
            ComponentFixture::typeAndSave(viewModel.get(), text);
            // Times in milliseconds order the texts: two saves never share one.
            QTest::qWait(5);
        }
        // The repeated Петров appears once and takes the place of its latest save, so it moves
        // behind Сидоров.
        const QVariantList expected{QStringLiteral("Сидоров"), QStringLiteral("Петров")};
        QCOMPARE(call(viewModel.get(), "quickInputComponentData").toList(), expected);
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("Петров"));

        // An empty save stores the empty answer and no quick-input text; a storage-only save none either.
        ComponentFixture::typeAndSave(viewModel.get(), QString());
        QCOMPARE(fixture.stored(11).stringAnswer, QString());
        // validate() puts the text into the answer, and onlySaveToDb() then stores it without
        // adding Иванов to the quick-input texts.
        QVERIFY(call(viewModel.get(), "validate", {QStringLiteral("Иванов")}).toBool());
        call(viewModel.get(), "onlySaveToDb");
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("Иванов"));
        QCOMPARE(call(other.get(), "quickInputComponentData").toList(), expected);
    }

    void theTextIsAnnouncedOnlyWhenItChanges()
    {
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *a = fixture.shown(11);
        QSignalSpy text(a, SIGNAL(answerLiveDataChanged()));
        QSignalSpy errors(a, &BaseComponentViewModel::showErrorLiveDataChanged);
        a->setProperty("answerLiveData", QStringLiteral("abc"));
        a->setProperty("answerLiveData", QStringLiteral("abc"));
        QCOMPARE(text.count(), 1);
        // The check with the same text still rebuilds and checks the answer.
        QVERIFY(call(a, "validate", {QStringLiteral("abc")}).toBool());
        QCOMPARE(text.count(), 1);
        // Three calls carry the same text, yet the text signal comes once and the error signal
        // twice.
        QCOMPARE(errors.count(), 2);
        QCOMPARE(a->componentItem().answer->stringAnswer(), QStringLiteral("abc"));
    }

    void aTextThatFailsItsRuleIsShownAndNotStored()
    {
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *a = fixture.shown(11);
        // A valid answer is stored first, so the rejected text can be seen to leave it in place.
        ComponentFixture::typeAndSave(a, QStringLiteral("kept"));
        ComponentItem item = a->componentItem();
        item.validation = ValidationItem(ValidationType(ValidationType::Regexp), QStringLiteral("^[0-9]+$"),
                                         QStringLiteral("Только цифры"), QString());
        a->setComponentItem(item);

        QSignalSpy saved(a, &BaseComponentViewModel::saved);
        ComponentFixture::typeAndSave(a, QStringLiteral("abc"));
        QCOMPARE(a->property("showErrorLiveData").toString(), QStringLiteral("Только цифры"));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("kept"));
        // "42" matches ^[0-9]+$, so the message is cleared and the answer replaces "kept".
        ComponentFixture::typeAndSave(a, QStringLiteral("42"));
        QCOMPARE(a->property("showErrorLiveData").toString(), QString());
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("42"));
    }
};

TELVARION_TEST(StringComponentViewModelTest)

#include "StringComponentViewModelTest.moc"
