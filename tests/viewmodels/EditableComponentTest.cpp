/*
 * Drives editable component view models through a fixture that holds the list, the progress engine
 * and the storage, and checks what one action does to all of them. A test takes a view model by
 * component id, sets properties or calls methods by name, and then compares the signals, the
 * stored row, the state text and the components still shown. Component 12 (B) is shown while
 * component 11 (A) holds "yes", so A's answer is the lever for list changes. Signal recorders are
 * attached after the setup steps, because the counts have to belong to the action under test.
 */
#include "ComponentFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "model/common/GeoStamp.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Gives null when the view model is not an editing one, so a test can use the cast itself as a
// type check before it relies on the result.
BaseEditComponentViewModel *editable(BaseComponentViewModel *viewModel)
{
    return qobject_cast<BaseEditComponentViewModel *>(viewModel);
}

} // namespace

// Each test function builds its own ComponentFixture, so rows and view models do not carry over
// from one to the next.
class EditableComponentTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots and skips them all if it fails, so no fixture is
    // built without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Follows one save from the edit flag to the list: the row is stored, the state recomputed, B
    // brought in, and "saved" emitted at the end.
    void savingWhileEditingStoresRecomputesTellsTheListAndAnnouncesLast()
    {
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *a = fixture.shown(11);
        QVERIFY(editable(a));
        QCOMPARE(a->objectName(), QStringLiteral("StringComponentViewModel"));
        a->setProperty("isEditing", true);
        QCOMPARE(a->property("state").toString(), QStringLiteral("В процессе"));
        a->setProperty("answerLiveData", QStringLiteral("yes"));

        // Recording starts after the edit flag and the text are set, otherwise their own
        // stateChanged and isEditingChanged would mix with those of the save.
        SignalOrder order(editable(a));
        QSignalSpy countSpy(&fixture.components, &ComponentsViewModel::componentModelsCountChanged);
        call(a, "save");
        // "saved" has to close the sequence: whoever reacts to it must find editing ended and the
        // state already recomputed. The signals before these five are left open.
        QCOMPARE(order.last(5), (QStringList{QStringLiteral("stateChanged"), QStringLiteral("isEditingChanged"),
                                             QStringLiteral("showErrorLiveDataChanged"), QStringLiteral("stateChanged"),
                                             QStringLiteral("saved")}));
        // The tail above cannot show an earlier "saved", so the whole record is counted as well.
        QCOMPARE(order.names.count(QStringLiteral("saved")), 1);
        QCOMPARE(a->property("isEditing").toBool(), false);
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("yes"));
        QCOMPARE(a->property("state").toString(), QStringLiteral("Выполнено"));
        // The list was told once: B, which waits for A's "yes", is shown now.
        QCOMPARE(countSpy.count(), 1);
        QVERIFY(fixture.shown(12));
        // The list changed around A but kept its view model, so a pointer held by the page stays
        // usable after the save.
        QCOMPARE(fixture.shown(11), a);
        // The graph's rebuild loaded every question; the saved one is the loaded one again.
        QCOMPARE(fixture.progressInteractor.getCurrentChainComponents().first().key.questionId, 101);
    }

    void theAnswersConditionsReadStayWhatStorageHolds()
    {
        // The engine keeps the stored answers in memory between saves; whatever the saves, the other
        // writers and the checks do, that copy must be what reading the execution again gives.
        ComponentFixture fixture;
        fixture.show();
        // Reads the execution afresh and compares it with the engine's copy. The result is
        // returned for the caller to verify, because a QVERIFY in here would leave the lambda and
        // not the test; the warning names the step that broke the match.
        const auto inStep = [&fixture](const char *step) {
            const AnsweredExecutionData read = fixture.storage()->getExecutionAnswers(5);
            if (fixture.progress.state()->storedAnswers != read)
                qWarning("after %s the answers in memory differ from the stored ones", step);
            return fixture.progress.state()->storedAnswers == read;
        };
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("yes"));
        QVERIFY(inStep("an answer that shows B"));
        QVERIFY(fixture.shown(12));
        ComponentFixture::typeAndSave(fixture.shown(12), QStringLiteral("b"));
        QVERIFY(inStep("B's answer"));

        // Another writer changes a row of the other chain (opened after the first, at position 1) behind
        // the engine's back.
        QCOMPARE(fixture.storage()->getAnsweredComponent(5, 2, 1, 21).size(), 1);
        // value(0) would quietly give a default row for an empty list, which is why the size is
        // checked first.
        AnsweredComponentData other = fixture.storage()->getAnsweredComponent(5, 2, 1, 21).value(0);
        other.stringAnswer = QStringLiteral("from elsewhere");
        // Writing through the storage leaves the engine's copy behind on purpose. The next save
        // has to pick this row up too, although it belongs to another chain than the answer being
        // saved.
        QVERIFY(fixture.storage()->saveAnsweredComponents({other}));
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("no"));
        QVERIFY(inStep("an answer that hides B, after another writer"));
        QVERIFY(!fixture.shown(12));
        // Component 21 belongs to chain 2 at position 1, so the position moves there before the
        // conditions' answer is looked up.
        fixture.progress.setCurrentPosition(2, 1);
        QCOMPARE(fixture.progress.state()->findConditionAnswer(21)->stringAnswer, QStringLiteral("from elsewhere"));

        // Clearing and loading a question reach the stored answers by other ways than typing and
        // saving, so the copy is compared after both.
        fixture.shown(16)->clearComponentItem();
        QVERIFY(inStep("a cleared number"));
        fixture.progressInteractor.loadQuestionComponents(5, 1, 101, 0);
        QVERIFY(inStep("a question loaded with its conditions"));
    }

    // onlySaveToDb does the storing half of a save: the row, the state and the task state are
    // written and editing ends, but neither "saved" nor a list change follows.
    void onlySavingToTheDatabaseAnnouncesNothingAndWritesTheTaskState()
    {
        ComponentFixture fixture;
        fixture.show();
        // With the table emptied first, the single row found at the end can come from nothing but
        // the calls below.
        QSqlQuery(QStringLiteral("DELETE FROM TaskState")).exec();
        QCOMPARE(ComponentFixture::taskStateRows(5), 0);
        BaseComponentViewModel *a = fixture.shown(11);
        a->setProperty("isEditing", true);
        // The record's answer is stored as it is: the check builds it.
        QVERIFY(call(a, "validate", {QStringLiteral("yes")}).toBool());

        QSignalSpy saved(a, &BaseComponentViewModel::saved);
        QSignalSpy editing(a, SIGNAL(isEditingChanged()));
        QSignalSpy countSpy(&fixture.components, &ComponentsViewModel::componentModelsCountChanged);
        call(a, "onlySaveToDb");
        QCOMPARE(saved.count(), 0);
        QCOMPARE(editing.count(), 1);
        QCOMPARE(countSpy.count(), 0);
        // A's stored "yes" already meets B's condition, yet B stays hidden because the list was
        // not told to rebuild.
        QVERIFY(!fixture.shown(12));
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("yes"));
        QCOMPARE(a->property("state").toString(), QStringLiteral("Выполнено"));
        QCOMPARE(ComponentFixture::taskStateRows(5), 1);
    }

    void aComponentThatNeedsThePositionStoresItExactlyAndMarksAStaleOneInvalid()
    {
        ComponentFixture fixture;
        ReserveData reserve = ComponentFixture::numbers();
        reserve.components[0].isNeedGeo = true;
        fixture.show(reserve);
        BaseComponentViewModel *a = fixture.shown(11);
        // Confirms that components[0] of the reserve really is component 11, since the flag above
        // was set by index.
        QVERIFY(a->componentItem().isNeedGeo);

        // These have more decimals than a float or a text with six decimals would keep, so
        // rounding on the way to the database would show up in the comparison.
        const double latitude = 55.755814123456789;
        const double longitude = 37.617635987654321;
        // The direct connection runs the slot before invokeMethod returns, so isActual() can be
        // asked on the next line without waiting.
        QVERIFY(QMetaObject::invokeMethod(fixture.geoManager.get(), "onUpdatePositionBySource", Qt::DirectConnection,
                                          Q_ARG(GeoStamp, GeoStamp(QDateTime::currentDateTime(), latitude,
                                                                   longitude, 4.5, 1.25))));
        QVERIFY(fixture.geoManager->isActual());
        ComponentFixture::typeAndSave(a, QStringLiteral("here"));
        AnsweredComponentData row = fixture.stored(11);
        QCOMPARE(row.stringAnswer, QStringLiteral("here"));
        // QVector compares its doubles with plain equality, without the tolerance that QCOMPARE
        // gives to single doubles.
        QCOMPARE(row.geoValue.coordinates, (QVector<double>{latitude, longitude}));
        QCOMPARE(row.geoValue.status, GeoStatus(GeoStatus::Valid));

        // The fix is lost: the last position is kept, but not as a checked one.
        QVERIFY(QMetaObject::invokeMethod(fixture.geoManager.get(), "invalidateGps", Qt::DirectConnection));
        QVERIFY(!fixture.geoManager->isActual());
        // Losing the fix does not block the save: the new text is stored with the same
        // coordinates, and just the status turns from Valid to Invalid.
        ComponentFixture::typeAndSave(a, QStringLiteral("there"));
        // The row is a copy taken before this save, so it has to be read again.
        row = fixture.stored(11);
        QCOMPARE(row.stringAnswer, QStringLiteral("there"));
        QCOMPARE(row.geoValue.coordinates, (QVector<double>{latitude, longitude}));
        QCOMPARE(row.geoValue.status, GeoStatus(GeoStatus::Invalid));
    }

    void theEditingFlagWritesItsStateOnce()
    {
        ComponentFixture fixture;
        fixture.show();
        BaseEditComponentViewModel *a = editable(fixture.shown(11));
        SignalOrder order(a);
        a->setProperty("isEditing", true);
        // The repeated value must emit nothing: two assignments leave one pair of signals, with
        // the state written before the flag is announced.
        a->setProperty("isEditing", true);
        QCOMPARE(order.names, (QStringList{QStringLiteral("stateChanged"), QStringLiteral("isEditingChanged")}));
        QCOMPARE(a->property("state").toString(), QStringLiteral("В процессе"));

        // A refresh from the list ends the editing silently and lets the stored answer decide.
        order.names.clear();
        a->setComponentItem(a->componentItem());
        QCOMPARE(a->property("isEditing").toBool(), false);
        QCOMPARE(order.names, QStringList{QStringLiteral("stateChanged")});
        // No answer has been stored for A here, so the state falls back from the editing text to
        // the one for an open component.
        QCOMPARE(a->property("state").toString(), QStringLiteral("К выполнению"));

        // Saving while not editing: one state write, no editing signal, one saved.
        order.names.clear();
        ComponentFixture::typeAndSave(a, QStringLiteral("no"));
        QCOMPARE(order.names.count(QStringLiteral("stateChanged")), 1);
        QCOMPARE(order.names.count(QStringLiteral("isEditingChanged")), 0);
        QCOMPARE(order.names.count(QStringLiteral("saved")), 1);
    }

    // Readiness needs a component that may be edited and is not done yet: read-only 15 is refused
    // at once, while A is ready until its answer is saved.
    void readinessToEditFollowsReadOnlyAndState()
    {
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *a = fixture.shown(11);
        BaseComponentViewModel *readOnly = fixture.shown(15);
        QCOMPARE(call(readOnly, "isNeedShowAsReadyToEdit").toBool(), false);
        QCOMPARE(call(a, "isNeedShowAsReadyToEdit").toBool(), true);
        ComponentFixture::typeAndSave(a, QStringLiteral("no"));
        QCOMPARE(a->property("state").toString(), QStringLiteral("Выполнено"));
        QCOMPARE(call(a, "isNeedShowAsReadyToEdit").toBool(), false);
        QCOMPARE(call(a, "noConfirm").toBool(), false);

        // A component the graph does not know has no state text: ready to edit.
        ComponentItem unknown = a->componentItem();
        unknown.key.componentId = 99;
        // Built beside the list and owned by the test. It is declared after the fixture, so it is
        // destroyed before the objects it works with.
        const std::unique_ptr<BaseComponentViewModel> outside = fixture.create(unknown);
        QCOMPARE(outside->property("state").toString(), QString());
        QCOMPARE(call(outside.get(), "isNeedShowAsReadyToEdit").toBool(), true);
    }

    // Qt Test calls this before the function of the same name, then runs that function once per
    // row; QFETCH finds the columns by these names.
    void placeholderAndHintFallBackOnlyWhenEmpty_data()
    {
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QString>("hint");
        QTest::newRow("text") << 11 << QStringLiteral("Введите текст");
        QTest::newRow("integer") << 16 << QStringLiteral("Введите число");
        QTest::newRow("decimal") << 17 << QStringLiteral("Введите число");
    }

    void placeholderAndHintFallBackOnlyWhenEmpty()
    {
        QFETCH(int, componentId);
        QFETCH(QString, hint);
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *viewModel = fixture.shown(componentId);
        QVERIFY(viewModel);
        QCOMPARE(call(viewModel, "placeholder").toString(), QStringLiteral("Введите данные"));
        QCOMPARE(call(viewModel, "hintText").toString(), hint);

        ComponentItem item = viewModel->componentItem();
        // Blanks are not empty: a fallback that trimmed the text first would replace these two
        // with the default ones.
        item.placeholder = QStringLiteral("  ");
        item.hintText = QStringLiteral(" ");
        const std::unique_ptr<BaseComponentViewModel> blanks = fixture.create(item);
        QCOMPARE(call(blanks.get(), "placeholder").toString(), QStringLiteral("  "));
        QCOMPARE(call(blanks.get(), "hintText").toString(), QStringLiteral(" "));
    }

    void clearingStoresTheEmptyAnswerAndTellsTheListOnce()
    {
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *a = fixture.shown(11);
        ComponentFixture::typeAndSave(a, QStringLiteral("yes"));
        // B has to be on the page first, or its absence after the clearing would prove nothing.
        QVERIFY(fixture.shown(12));

        // Attached after the first save, so the expected single "saved" is the one from the
        // clearing.
        QSignalSpy saved(a, &BaseComponentViewModel::saved);
        QSignalSpy text(a, SIGNAL(answerLiveDataChanged()));
        call(&fixture.components, "clearAllAnsweredComponents");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(text.count(), 1);
        QCOMPARE(a->property("answerLiveData").toString(), QString());
        QCOMPARE(fixture.stored(11).stringAnswer, QString());
        QVERIFY(!fixture.shown(12));
        QCOMPARE(a->property("state").toString(), QStringLiteral("К выполнению"));
    }

    void atTheProgramsEndWhatWasTypedAndNotSavedIsSavedAsThePageWould_data()
    {
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("digitsOnly");
        QTest::addColumn<QString>("expected");

        // A null string means that the step is left out. The test asks isNull(), so an empty but
        // non-null text would still count as a step.
        const QString none;
        QTest::newRow("text typed") << 11 << none << none << QStringLiteral("набрано") << false
                                    << QStringLiteral("набрано");
        QTest::newRow("text typed over a saved one")
            << 11 << QStringLiteral("сохранено") << none << QStringLiteral("набрано") << false << QStringLiteral("набрано");
        QTest::newRow("whole number typed") << 16 << none << none << QStringLiteral("42") << false << QStringLiteral("42");
        // The comma typed as decimal separator is stored as a dot, so "2,5" is expected back as
        // "2.5".
        QTest::newRow("decimal typed") << 17 << none << none << QStringLiteral("2,5") << false << QStringLiteral("2.5");
        // The page's save refuses it, and so does the end: the saved answer stays.
        QTest::newRow("text failing its rule")
            << 11 << QStringLiteral("12") << none << QStringLiteral("abc") << true << QStringLiteral("12");
        // Nothing typed since the save: the shown text is old and must not overwrite the conference's answer.
        QTest::newRow("saved, then answered elsewhere")
            << 11 << QStringLiteral("сохранено") << QStringLiteral("с другой стороны") << none << false
            << QStringLiteral("с другой стороны");
    }

    // The steps run in a fixed order: rule, saved answer, answer from elsewhere, typed text, then
    // the save at the end. Changing it would change which text counts as unsaved.
    void atTheProgramsEndWhatWasTypedAndNotSavedIsSavedAsThePageWould()
    {
        QFETCH(int, componentId);
        QFETCH(QString, saved);
        QFETCH(QString, elsewhere);
        QFETCH(QString, typed);
        QFETCH(bool, digitsOnly);
        QFETCH(QString, expected);
        ComponentFixture fixture;
        fixture.show();
        BaseComponentViewModel *viewModel = fixture.shown(componentId);
        QVERIFY(viewModel);
        // The rule is set before anything is saved, so "12" passes ^[0-9]+$ and is stored, while
        // "abc" fails it later and leaves "12" in place.
        if (digitsOnly) {
            ComponentItem item = viewModel->componentItem();
            item.validation = ValidationItem(ValidationType(ValidationType::Regexp), QStringLiteral("^[0-9]+$"),
                                             QStringLiteral("Только цифры"), QString());
            viewModel->setComponentItem(item);
        }
        if (!saved.isNull())
            ComponentFixture::typeAndSave(viewModel, saved);
        // Goes to the engine past the view model, so what the view model took in last is still the
        // older text.
        if (!elsewhere.isNull())
            QVERIFY(fixture.progress.saveAnswer(ProgressFixture::key(componentId),
                                                QSharedPointer<Answer>(new StringAnswer(elsewhere, ValidationItem()))));
        if (!typed.isNull())
            call(viewModel, "validate", {typed});

        fixture.components.saveTypedAnswers();
        // Asks the engine for the component, since the view model's own text would look right even
        // if nothing had been stored.
        const boost::optional<ComponentItem> stored =
            fixture.progressInteractor.getComponentItem(ProgressFixture::key(componentId));
        QVERIFY(stored && stored->answer);
        QCOMPARE(stored->answer->stringAnswer(), expected);
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included in the same file,
// below the class.
TELVARION_TEST(EditableComponentTest)

#include "EditableComponentTest.moc"
