/*
 * Exercises the filter view models of a list by calling their methods by name through
 * MetaCall::invoke and then comparing the selection, the titles and isSet(). Signal spies count
 * the announcements, so a change that should stay silent is told apart from one that should be
 * announced. Each test builds its own filter, and nothing is carried from one test to the next.
 */
#include "MetaCall.h"
#include "TestRegistry.h"

#include "viewmodels/lists/filters/MultiChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceButtonsFilterViewModel.h"
#include "viewmodels/lists/filters/SingleChoiceFilterViewModel.h"
#include "viewmodels/lists/filters/SliderFilterViewModel.h"

#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {
// The data of an item is its index plus 10, so a mix-up of index and data shows: "c" has index 2
// and data 12.
QList<SelectableFilterItem> items(const QStringList &titles)
{
    QList<SelectableFilterItem> list;
    for (int i = 0; i < titles.size(); ++i)
        list.append(SelectableFilterItem(titles.at(i), false, QVariant(i + 10)));
    return list;
}

// A result of another type would also come back as an empty list, because QVariant::value()
// returns a default value when it cannot convert.
QList<int> selected(QObject *filter)
{
    return invoke(filter, "selectedIndexes").value<QList<int>>();
}

const QStringList fourTitles = {"a", "b", "c", "d"};
} // namespace

class FilterViewModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void radioGroupKeepsExactlyOneSelected()
    {
        // The last argument turns the radio group mode on. Index 0 is then selected from the
        // start, although items() hands over every item unselected.
        SingleChoiceFilterViewModel radio(3, "radio", items(fourTitles), true);
        QCOMPARE(radio.property("m_isRadioGroupMode").toBool(), true);
        QCOMPARE(selected(&radio), QList<int>{0});
        QVERIFY(radio.isSet());

        QSignalSpy changed(&radio, &SingleChoiceFilterViewModel::isSelectedChanged);
        // Neither call changes anything: a radio group refuses to deselect its selected item, and
        // selecting it again is no change. So no signal is due.
        invoke(&radio, "setIsSelected", {0, false});
        invoke(&radio, "setIsSelected", {0, true});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(selected(&radio), QList<int>{0});

        // Index 0 goes off and index 2 goes on, yet the move is announced once.
        invoke(&radio, "setIsSelected", {2, true});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(selected(&radio), QList<int>{2});
    }

    void singleChoiceOutsideARadioGroupCanBeEmptied()
    {
        SingleChoiceFilterViewModel single(3, "single", items(fourTitles), false);
        QVERIFY(selected(&single).isEmpty());
        invoke(&single, "setIsSelected", {3, true});
        invoke(&single, "setIsSelected", {0, true});
        QCOMPARE(selected(&single), QList<int>{0});

        // Index 1 is not the selected one, which is 0. Outside a radio group a deselect empties
        // the selection whatever index it names.
        invoke(&single, "setIsSelected", {1, false});
        QVERIFY(selected(&single).isEmpty());
        QVERIFY(!single.isSet());

        // With four items the valid indexes are 0 to 3. Index 4 is ignored on selection and has an
        // empty title, -1 reads as not selected, and no signal is sent.
        QSignalSpy changed(&single, &SingleChoiceFilterViewModel::isSelectedChanged);
        invoke(&single, "setIsSelected", {4, true});
        QCOMPARE(invoke(&single, "isSelected", {-1}).toBool(), false);
        QCOMPARE(invoke(&single, "titleElement", {4}).toString(), QString());
        QCOMPARE(changed.count(), 0);
    }

    void multipleChoiceSelectsByIndexAndSilentlyByData()
    {
        MultiChoiceFilterViewModel multi(1, "multi", items(fourTitles));
        QSignalSpy changed(&multi, &MultiChoiceFilterViewModel::isSelectedChanged);
        invoke(&multi, "setIsSelected", {1, true});
        invoke(&multi, "setIsSelected", {3, true});
        QCOMPARE(selected(&multi), (QList<int>{1, 3}));
        QCOMPARE(changed.count(), 2);

        // Data 12 belongs to index 2, and 99 belongs to no item and is ignored. Selection by data
        // sends no signal, so the count stays at the 2 of the calls by index.
        invoke(&multi, "setIsSelectedByData", {QVariant(12), true});
        invoke(&multi, "setIsSelectedByData", {QVariant(99), true});
        QCOMPARE(selected(&multi), (QList<int>{1, 2, 3}));
        QCOMPARE(changed.count(), 2);

        // Index 2 was selected by data and is removed the same way. If that removal did nothing,
        // isSet() would still be true after the first two calls.
        invoke(&multi, "setIsSelected", {1, false});
        invoke(&multi, "setIsSelected", {3, false});
        invoke(&multi, "setIsSelectedByData", {QVariant(12), false});
        QVERIFY(!multi.isSet());
    }

    void elementDataOutsideTheListIsNull()
    {
        MultiChoiceFilterViewModel multi(1, "multi", items(fourTitles));
        QCOMPARE(multi.dataElement(2), QVariant(12));
        // The expected warning has to be registered before the call that prints it, and the test
        // fails if it never comes.
        QTest::ignoreMessage(QtWarningMsg, "Invalid index: 4");
        QVERIFY(multi.dataElement(4).isNull());
    }

    void onlyOneSortButtonIsActive()
    {
        SingleChoiceButtonsFilterViewModel buttons(nullptr, 0, "sort",
                                                   {{"a"}, {"b"}, {"c"}, {"d"}});
        QSignalSpy changed(&buttons, &SingleChoiceButtonsFilterViewModel::buttonStateChanged);
        // Activating button 2 puts button 1 back to state 0, so one button at most holds a sort
        // order.
        invoke(&buttons, "setButtonState", {1, int(SingleChoiceButtonsFilterViewModel::ASC)});
        invoke(&buttons, "setButtonState", {2, int(SingleChoiceButtonsFilterViewModel::DESC)});
        QCOMPARE(MetaCall::enumValue(invoke(&buttons, "buttonState", {1})), 0);
        QCOMPARE(MetaCall::enumValue(invoke(&buttons, "buttonState", {2})),
                 int(SingleChoiceButtonsFilterViewModel::DESC));
        QCOMPARE(buttons.selectedIndex(), 2);
        QVERIFY(buttons.isSet());

        invoke(&buttons, "setButtonState", {2, int(SingleChoiceButtonsFilterViewModel::Unselected)});
        QVERIFY(!buttons.isSet());
        QCOMPARE(buttons.selectedIndex(), -1);
        // One signal for each of the three calls so far: the reset of button 1 that came with the
        // second call adds none of its own.
        QCOMPARE(changed.count(), 3);

        invoke(&buttons, "setButtonState", {0, int(SingleChoiceButtonsFilterViewModel::ASC)});
        changed.clear();
        // Index 7 is past the four buttons. No signal is sent, but the active button 0 loses its
        // state, so nothing is selected afterwards.
        invoke(&buttons, "setButtonState", {7, int(SingleChoiceButtonsFilterViewModel::ASC)});
        QCOMPARE(changed.count(), 0);
        QVERIFY(!buttons.isSet());
        QCOMPARE(buttons.selectedIndex(), -1);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(MetaCall::enumValue(invoke(&buttons, "buttonState", {i})), 0);
        QCOMPARE(invoke(&buttons, "isGpsActual").toBool(), false);
    }

    // Values are in metres whatever unit the title uses: "12.5 км" is 12500. Position 56 is the
    // last one, as the scale has 57 points counted from 0.
    void sliderTakesItsTitleOnlyWhenMoved_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("isSet");

        // Position 0 has a title of its own, but its value is -1 and the filter counts as not set.
        QTest::newRow("no limit") << 0 << "Не учитывать" << -1 << false;
        QTest::newRow("metres") << 5 << "50 м" << 50 << true;
        QTest::newRow("last metre step") << 31 << "1000 м" << 1000 << true;
        QTest::newRow("kilometres") << 36 << "6 км" << 6000 << true;
        QTest::newRow("fraction") << 41 << "12.5 км" << 12500 << true;
        QTest::newRow("last") << 56 << "50 км" << 50000 << true;
    }

    void sliderTakesItsTitleOnlyWhenMoved()
    {
        QFETCH(int, position);
        QFETCH(QString, title);
        QFETCH(int, value);
        QFETCH(bool, isSet);

        // The start position is taken over at once, while the title stays empty and the filter
        // unset until setCurrentPosition() is called.
        SliderFilterViewModel slider(nullptr, 2, "distance", 5);
        QCOMPARE(invoke(&slider, "currentPosition").toInt(), 5);
        QCOMPARE(invoke(&slider, "currentTitle").toString(), QString());
        QVERIFY(!slider.isSet());
        QCOMPARE(invoke(&slider, "sliderPointsCount").toInt(), 57);

        QSignalSpy moved(&slider, &SliderFilterViewModel::startPositionChanged);
        // The "metres" row moves to 5, where the slider already stands, and still expects one
        // signal: the setter must not skip an equal position, or the title would stay empty.
        invoke(&slider, "setCurrentPosition", {position});
        QCOMPARE(moved.count(), 1);
        QCOMPARE(invoke(&slider, "currentTitle").toString(), title);
        QCOMPARE(slider.currentValue(), value);
        QCOMPARE(slider.isSet(), isSet);
    }

    void sliderRefusesAPositionOffTheScale()
    {
        SliderFilterViewModel slider(nullptr, 2, "distance", 0);
        invoke(&slider, "setCurrentPosition", {5});
        QSignalSpy moved(&slider, &SliderFilterViewModel::startPositionChanged);
        QTest::ignoreMessage(QtWarningMsg, "Invalid slider index");
        // 57 is the first position past the scale. The slider was put at 5 beforehand, so a kept
        // position and title can be told from the initial ones.
        invoke(&slider, "setCurrentPosition", {57});
        QCOMPARE(moved.count(), 0);
        QCOMPARE(invoke(&slider, "currentPosition").toInt(), 5);
        QCOMPARE(invoke(&slider, "currentTitle").toString(), QStringLiteral("50 м"));
    }

    void periodTitleIsRewrittenWhole()
    {
        SingleChoiceFilterViewModel period(7, "period", items({"За сегодня", "Задать период"}), false);
        QSignalSpy dates(&period, &SingleChoiceFilterViewModel::isSetDatesChanged);
        period.updatePeriodTitle("01.02.2024", "10.02.2024");
        QCOMPARE(invoke(&period, "titleElement", {1}).toString(),
                 QStringLiteral("Задать период (01.02.2024 - 10.02.2024)"));
        // The second call starts again from the bare title. Appending to the current one would
        // leave both periods in it.
        period.updatePeriodTitle("03.03.2024", "04.03.2024");
        QCOMPARE(invoke(&period, "titleElement", {1}).toString(),
                 QStringLiteral("Задать период (03.03.2024 - 04.03.2024)"));
        QCOMPARE(invoke(&period, "titleElement", {0}).toString(), QStringLiteral("За сегодня"));

        // Setting the dates announces and keeps them but selects no item, so the filter is still
        // not set.
        invoke(&period, "setDatesForFilter", {"03.03.2024", "04.03.2024"});
        QCOMPARE(dates.count(), 1);
        QCOMPARE(dates.at(0), (QVariantList{"03.03.2024", "04.03.2024"}));
        QCOMPARE(period.fromDate(), QStringLiteral("03.03.2024"));
        QVERIFY(!period.isSet());
    }
};

TELVARION_TEST(FilterViewModelsTest)

#include "FilterViewModelsTest.moc"
