/*
 * Runs the choice view models the way a page would: tap rows, search, save or clear, then read the
 * live answer, the stored answer and the chain's colour. Methods take the index of a row as shown
 * at that moment, while answers hold value ids, so the same index can mean another value after a
 * search. Ticks live in answerLiveData until onSaveButtonClicked stores them; clearComponentItem
 * stores the empty answer by itself. The content comes from ChoiceFixture::choices().
 */
#include "ChoiceFixture.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "engine/answers/choice/MultiChoiceAnswer.h"
#include "engine/answers/choice/MultiChoicePhotoAnswer.h"
#include "engine/answers/choice/SingleChoiceAnswer.h"
#include "viewmodels/components/BaseChoiceViewModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The names by position, not by id: rows 0, 1 and 2 are the values 2, 3 and 1. The checks below
// turn rows into ids by this order.
const QStringList allRows{QStringLiteral("водопровод"), QStringLiteral("Газ"), QStringLiteral("Вода")};

} // namespace

class ChoiceComponentsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so the private bus is there when the first fixture is built.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The kinds are told apart by objectName, so a view model that changes its object name breaks
    // this check.
    void theFactoryGivesEachChoiceKindItsViewModel()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        QCOMPARE(fixture.shown(30)->objectName(), QStringLiteral("SingleChoiceViewModel"));
        QCOMPARE(fixture.shown(31)->objectName(), QStringLiteral("MultiChoiceViewModel"));
        QCOMPARE(fixture.shown(32)->objectName(), QStringLiteral("MultiChoicePhotoViewModel"));
        QCOMPARE(fixture.shown(33)->objectName(), QStringLiteral("ExternalListViewModel"));
        QCOMPARE(fixture.shown(34)->objectName(), QStringLiteral("ExternalCheckBoxViewModel"));
    }

    void rowsFollowPositionSearchAndTheChoice()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        QObject *multi = fixture.shown(31);
        QCOMPARE(ChoiceFixture::rows(multi), allRows);
        QCOMPARE(call(multi, "isSearchAndShowAllButtonVisible").toBool(), false);

        // The search matches part of a name and ignores case, so "ВОД" finds both "водопровод" and
        // "Вода" but not "Газ".
        call(multi, "onQuerySearch", {QStringLiteral("ВОД")});
        QCOMPARE(ChoiceFixture::rows(multi), (QStringList{QStringLiteral("водопровод"), QStringLiteral("Вода")}));

        // "Вода" is the second row of the search.
        call(multi, "setAnswerLiveData", {1});
        // This 1 is the id of "Вода", not the tapped row. Row 1 of the full list would have given
        // 3, for "Газ".
        QCOMPARE(multi->property("answerLiveData").toList(), QVariantList{1});
        // Narrows the rows to the chosen values; showAllChooserObjects then brings back the full
        // list, dropping the search too, with the tick still on its row.
        call(multi, "updateVisibleLists");
        QCOMPARE(ChoiceFixture::rows(multi), QStringList{QStringLiteral("Вода")});
        call(multi, "showAllChooserObjects");
        QCOMPARE(ChoiceFixture::rows(multi), allRows);
        QCOMPARE(ChoiceFixture::marks(multi), (QList<bool>{false, false, true}));
    }

    void clearingAnnouncesTheEmptyAnswerFirstStoresItAndShowsAllValues()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        auto *multi = qobject_cast<BaseChoiceViewModel *>(fixture.shown(31));
        call(multi, "setAnswerLiveData", {0});
        call(multi, "onSaveButtonClicked");
        QCOMPARE(fixture.stored(31).listAnswer, QVector<QVariant>{2});
        // Leaves a search active, so the clear has narrowed rows to undo as well as an answer.
        call(multi, "onQuerySearch", {QStringLiteral("газ")});

        // Records the signals by name as they arrive, because two separate spies could not tell
        // which came first.
        SignalOrder order;
        order.record(multi, &BaseChoiceViewModel::answerLiveDataChanged, QStringLiteral("answerLiveDataChanged"));
        order.record(multi, &BaseChoiceViewModel::clearSearchField, QStringLiteral("clearSearchField"));
        // Called through the base type, as code that knows only BaseComponentViewModel would. No
        // save follows: the empty answer checked in storage below was written by the clear.
        static_cast<BaseComponentViewModel *>(multi)->clearComponentItem();
        QCOMPARE(order.names, (QStringList{QStringLiteral("answerLiveDataChanged"), QStringLiteral("clearSearchField")}));
        QCOMPARE(multi->answerLiveData(), QVariantList());
        QCOMPARE(fixture.stored(31).listAnswer, QVector<QVariant>());
        QCOMPARE(ChoiceFixture::rows(multi), allRows);
        QCOMPARE(ChoiceFixture::marks(multi), (QList<bool>{false, false, false}));
    }

    // A second tap on a row takes its value out again, and the remaining ids keep the order in
    // which they were tapped, not the order of the rows.
    void multipleChoiceKeepsTheOrderOfFirstTaps()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        QObject *multi = fixture.shown(31);
        call(multi, "showAllChooserObjects");
        // Rows 2, 0, 2, 1 of the full list: "Вода" comes and goes, "водопровод" and "Газ" stay.
        for (int row : {2, 0}) {
            // The full list is shown again after each tap, so row numbers keep meaning the same
            // values: after rows 2 and 0 the answer is 1, 2, and tapping row 2 again leaves 2.
            call(multi, "setAnswerLiveData", {row});
            call(multi, "showAllChooserObjects");
        }
        call(multi, "setAnswerLiveData", {2});
        call(multi, "showAllChooserObjects");
        // Counts the live ticks, not the stored ones: it reaches 2 below while the stored answer
        // is still empty.
        QCOMPARE(call(multi, "savedAnswerLiveDataSize").toInt(), 1);
        call(multi, "setAnswerLiveData", {1});
        QCOMPARE(multi->property("answerLiveData").toList(), (QVariantList{2, 3}));
        QCOMPARE(call(multi, "savedAnswerLiveDataSize").toInt(), 2);
        QCOMPARE(fixture.stored(31).listAnswer, QVector<QVariant>());
    }

    // Both colour rules of the fixture hold, green before red, so red on the value and on the
    // chain shows that the later one wins.
    void singleChoiceColoursTheValueAndTheChainWithTheLaterRule()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        auto *single = qobject_cast<BaseChoiceViewModel *>(fixture.shown(30));
        QSignalSpy colours(single, &BaseChoiceViewModel::setAnswerColor);
        // The answer and the mark are set by separate calls, both by row: row 1 is "Газ", id 3.
        call(single, "setAnswerLiveData", {1});
        call(single, "onCheckedChooser", {1});
        QCOMPARE(ChoiceFixture::marks(single), (QList<bool>{false, true, false}));
        call(single, "onSaveButtonClicked");
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>{3});
        QCOMPARE(colours.size(), 1);
        // The signal carries the id of the value, not its row, and then the colour.
        QCOMPARE(colours.first().at(0).toInt(), 3);
        QCOMPARE(colours.first().at(1).toString(), QStringLiteral("#FF0000"));
        QCOMPARE(ChoiceFixture::chainColor(), QStringLiteral("#FF0000"));

        // The field is fetched again after the save, so the pointer from before is not relied on.
        // Clearing must take the chain's colour away together with the answer.
        single = qobject_cast<BaseChoiceViewModel *>(fixture.shown(30));
        static_cast<BaseComponentViewModel *>(single)->clearComponentItem();
        QCOMPARE(ChoiceFixture::chainColor(), QStringLiteral("NULL"));
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>());
    }

    void singleChoiceSavedWithoutAChoiceStoresItWithoutColouring()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        QObject *single = fixture.shown(30);
        // Stores a choice first, so the chain has a colour that the empty save must then lose.
        call(single, "setAnswerLiveData", {0});
        call(single, "onSaveButtonClicked");
        QCOMPARE(ChoiceFixture::chainColor(), QStringLiteral("#FF0000"));

        // The page's own way back to nothing chosen, without the clear.
        auto *viewModel = qobject_cast<BaseChoiceViewModel *>(fixture.shown(30));
        ComponentItem item = viewModel->componentItem();
        item.answer = QSharedPointer<Answer>(new SingleChoiceAnswer({}, {}, {}));
        // After the save no tick is waiting, so the record handed in replaces the live answer.
        // With unsaved ticks it would not, as aRefreshedRecordGivesTheLiveAnswer shows.
        viewModel->setComponentItem(item);
        // The spy starts after the first save, so the colour sent for that one is not counted.
        QSignalSpy colours(viewModel, &BaseChoiceViewModel::setAnswerColor);
        call(viewModel, "onSaveButtonClicked");
        QCOMPARE(fixture.stored(30).listAnswer, QVector<QVariant>());
        QCOMPARE(colours.size(), 0);
        // The view model writes no colour; the answered chains rebuilt after the save derive the chain's
        // colour from the stored answers again, and an empty answer gives none.
        QCOMPARE(ChoiceFixture::chainColor(), QStringLiteral("NULL"));
    }

    void aRefreshedRecordGivesTheLiveAnswer()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        auto *multi = qobject_cast<BaseChoiceViewModel *>(fixture.shown(31));
        call(multi, "setAnswerLiveData", {0});
        call(multi, "setAnswerLiveData", {1});
        QCOMPARE(multi->answerLiveData(), (QVariantList{2, 3}));

        // The ticks are not stored: a refreshed record with another answer leaves them shown and waiting.
        ComponentItem item = multi->componentItem();
        // The record says 3 alone while the ticks say 2 and 3, so the check can tell which of the
        // two the view model keeps.
        item.answer = QSharedPointer<Answer>(new MultiChoiceAnswer({3}, {}));
        multi->setComponentItem(item);
        QCOMPARE(multi->answerLiveData(), (QVariantList{2, 3}));
        QVERIFY(multi->hasUnstoredValue());

        // A filter that no longer offers "водопровод" (2) takes its tick with its row.
        item.enabledElements = {3};
        multi->setComponentItem(item);
        QCOMPARE(multi->answerLiveData(), QVariantList{3});
        // The record's answer is 3 as well, yet the value still counts as unstored: the flag does
        // not come from comparing the two.
        QVERIFY(multi->hasUnstoredValue());
    }

    void rowsOutOfRangeWarnAndChangeNothing_data()
    {
        // The column name must match the one fetched in the test. The methods listed take one row
        // and differ in what they return.
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("tap") << QByteArray("setAnswerLiveData");
        QTest::newRow("mark") << QByteArray("onCheckedChooser");
        QTest::newRow("name") << QByteArray("screenValuesName");
        QTest::newRow("id") << QByteArray("screenValuesId");
        QTest::newRow("photos") << QByteArray("attachmentCount");
    }

    void rowsOutOfRangeWarnAndChangeNothing()
    {
        QFETCH(QByteArray, method);
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        QObject *photo = fixture.shown(32);
        MessageCatcher catcher;
        // One index lies past the end and one before the start, so exactly two warnings are
        // expected, one for each call.
        for (int index : {99, -1}) {
            QVariant result = call(photo, method.constData(), {index});
            // A method that itself returns a QVariant comes back wrapped in a second one. It is
            // unwrapped here so that an empty inner value is judged, not its wrapper.
            if (result.userType() == qMetaTypeId<QVariant>())
                result = result.value<QVariant>();
            QVERIFY(!result.isValid() || result == QVariant(QString()) || result == QVariant(0));
        }
        QCOMPARE(catcher.count(QtWarningMsg), 2);
        QVERIFY(catcher.contains(QStringLiteral("no row 99")));
        QCOMPARE(photo->property("answerLiveData").toList(), QVariantList());
        QCOMPARE(ChoiceFixture::marks(photo), (QList<bool>{false, false, false}));
    }

    void photoRowsGiveTheirPhotosAndTapsFollowTheAnswer()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        QObject *photo = fixture.shown(32);
        // Row 1 is "Газ", the value the three photos belong to. Row 0 has none and gives 0.
        QCOMPARE(call(photo, "attachmentCount", {1}).toInt(), 3);
        QStringList urls;
        for (int number = 0; number < 3; ++number)
            urls << call(photo, "attachmentPath", {1, number}).toString();
        QCOMPARE(urls, (QStringList{QStringLiteral("file:///photos/gas-1.jpg"), QStringLiteral("file:///photos/gas-2.jpg"),
                                    QStringLiteral("file:///photos/gas-3.jpg")}));
        QCOMPARE(call(photo, "attachmentCount", {0}).toInt(), 0);
        MessageCatcher catcher;
        // Photos are numbered from 0, so 3 is one past the last of three.
        QCOMPARE(call(photo, "attachmentPath", {1, 3}).toString(), QString());
        QVERIFY(catcher.contains(QStringLiteral("no photo 3")));

        call(photo, "setAnswerLiveData", {1});
        QCOMPARE(photo->property("answerLiveData").toList(), QVariantList{3});
        QCOMPARE(call(photo, "savedAnswerLiveDataSize").toInt(), 1);
        // Shows the full list again so that row 1 is still "Газ" for the second tap, which removes
        // it.
        call(photo, "showAllChooserObjects");
        call(photo, "setAnswerLiveData", {1});
        QCOMPARE(photo->property("answerLiveData").toList(), QVariantList());
        QCOMPARE(call(photo, "savedAnswerLiveDataSize").toInt(), 0);
    }

    void photoIdsStoredAsTextStartAsNumbers()
    {
        ChoiceFixture fixture;
        fixture.show(ChoiceFixture::choices());
        auto *photo = qobject_cast<BaseChoiceViewModel *>(fixture.shown(32));
        ComponentItem item = photo->componentItem();
        // The photo answer keeps its ids as text, while the live answer is expected to hold
        // numbers in the same order.
        item.answer = QSharedPointer<Answer>(new MultiChoicePhotoAnswer({QStringLiteral("3"), QStringLiteral("1")}, {}));
        const std::unique_ptr<BaseComponentViewModel> created = fixture.create(item);
        QCOMPARE(created->property("answerLiveData").toList(), (QVariantList{3, 1}));
        // The type is checked apart from the values because comparing variants may convert text to
        // a number.
        QCOMPARE(created->property("answerLiveData").toList().first().userType(), int(QMetaType::Int));
        // A field built with an answer starts with the chosen rows alone, so "водопровод" is
        // missing.
        QCOMPARE(ChoiceFixture::rows(created.get()), (QStringList{QStringLiteral("Газ"), QStringLiteral("Вода")}));
    }
};

TELVARION_TEST(ChoiceComponentsTest)

#include "ChoiceComponentsTest.moc"
