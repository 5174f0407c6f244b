/*
 * Exercises the proxy that filters, sorts and searches the list of injunctions. A test builds its
 * screens and a proxy over their list, loads rows made from JSON where it needs them, changes
 * filter choices or date periods, and calls acceptFilters before comparing the visible ids.
 * Choices and periods take effect on that call, while the search text applies at once. Most proxy
 * methods are called by name through invoke, so the compiler does not notice when one of them is
 * renamed.
 */
#include "EventWait.h"
#include "FakeDBusService.h"
#include "InjunctionScreens.h"
#include "TestRegistry.h"

#include "common/constants/DisplayFormats.h"
#include "viewmodels/lists/InjunctionsFilterModel.h"
#include "viewmodels/lists/filters/SelectableFilterViewModel.h"

#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

// Bits that are combined in one int, so a row can carry several violation states: Awaiting | Fixed
// is 6 and describes an injunction with one part fixed and another still awaiting evaluation.
enum Flag { NotFixed = 1, Awaiting = 2, Fixed = 4, Appealed = 8 };

// Builds the JSON of one row. NotFixed travels through injunctionJson, while the other three flags
// are written here as fields of their own. The defaults give the same planned date to rows that do
// not care about order, and no issue date.
QJsonObject injunction(const QString &id, int flags, const QDate &planned = QDate(2024, 3, 1),
                       const QString &subject = QString(), const QDate &issued = QDate())
{
    QJsonObject json = injunctionJson(id, planned, true, flags & NotFixed);
    json.insert(QStringLiteral("have_awaiting_evaluation_violation"), bool(flags & Awaiting));
    json.insert(QStringLiteral("have_fixed_violation"), bool(flags & Fixed));
    json.insert(QStringLiteral("have_successfully_appealed_violation"), bool(flags & Appealed));
    json.insert(QStringLiteral("federal_subject_name"), subject);
    // The id is part of this text, so a search can tell rows apart by it: the row "second" gets
    // "КНО second".
    json.insert(QStringLiteral("kno_name"), QStringLiteral("КНО ") + id);
    // The key is left out altogether when no date is given, which is how a test gets a row without
    // an issue date.
    if (issued.isValid())
        json.insert(QStringLiteral("issue_date"), issued.toString(Qt::ISODate));
    return json;
}

// Reads the ids in the proxy's own row order, so comparing the result with a list checks both
// which rows pass and how they are sorted.
QStringList visibleIds(const QAbstractItemModel &proxy)
{
    QStringList ids;
    for (const QVariant &id : MetaCall::column(&proxy, "erknmKnmId"))
        ids.append(id.toString());
    return ids;
}

// Position 0 is the status filter and position 1 the subject filter. The result is null when there
// is no filter at the position or it is of another type, so callers that pass it on need a valid
// position.
SelectableFilterViewModel *filterAt(InjunctionsFilterModel &proxy, int pos)
{
    return qobject_cast<SelectableFilterViewModel *>(
        invoke(&proxy, "getFilterModel", {pos}).value<BaseFilterViewModel *>());
}

/** Selects exactly these elements of a choice filter. */
void selectOnly(SelectableFilterViewModel *filter, const QList<int> &elements)
{
    // Every element is set, not just the wanted ones, because the status filter starts with
    // elements already selected. An index outside the filter, such as -1, is never reached and
    // selects nothing.
    for (int i = 0; i < filter->titleElementsSize(); ++i)
        filter->setIsSelected(i, elements.contains(i));
}

// The index in Regions::names serves as the element index of the subject filter, since both keep
// the same order. An unknown name gives -1, which selectOnly passes over, so a misspelt name
// leaves its subject unselected.
int subjectIndex(const QString &name)
{
    for (int i = 0; i < Regions::names.size(); ++i) {
        if (Regions::names.at(i).second == name)
            return i;
    }
    return -1;
}

} // namespace

class InjunctionsFilterModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before all the others, so the bus is replaced before any screens are
    // built.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void freshProxyOffersTheDefaults()
    {
        InjunctionScreens screens;
        InjunctionsFilterModel proxy(&screens.list);
        // Three status elements are selected from the start, yet the count is 0: the default
        // choice does not count as a filter.
        QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), 0);
        QCOMPARE(proxy.property("filtersModelsCount").toInt(), 2);

        SelectableFilterViewModel *state = filterAt(proxy, 0);
        QVERIFY(state);
        QCOMPARE(state->filterId(), 5);
        QCOMPARE(state->title(), QStringLiteral("Статус исполнения предписания"));
        QCOMPARE(state->selectedIndexes(), (QList<int>{0, 1, 2}));
        QCOMPARE(state->titleElement(3), QStringLiteral("Все нарушения устранены"));
        QCOMPARE(invoke(&proxy, "getStateFilterModel").value<BaseFilterViewModel *>(), state);

        SelectableFilterViewModel *subjects = filterAt(proxy, 1);
        QVERIFY(subjects);
        QCOMPARE(subjects->filterId(), 13);
        QCOMPARE(subjects->titleElementsSize(), 90);
        // subjectIndex relies on this order; if the filter sorted its elements differently, the
        // subject tests would select the wrong regions.
        for (int i = 0; i < Regions::names.size(); ++i)
            QCOMPARE(subjects->titleElement(i), Regions::names.at(i).second);
        QVERIFY(subjects->selectedIndexes().isEmpty());
        QCOMPARE(invoke(&proxy, "getSubjectFilterModel").value<BaseFilterViewModel *>(), subjects);

        // Outside the list: a warning and no filter.
        QTest::ignoreMessage(QtWarningMsg, "No filter at position 2");
        // An expected message that does not arrive fails the test, so the warning is checked along
        // with the null result.
        QVERIFY(!invoke(&proxy, "getFilterModel", {2}).value<BaseFilterViewModel *>());
        QTest::ignoreMessage(QtWarningMsg, "No filter at position -1");
        QVERIFY(!invoke(&proxy, "getFilterModel", {-1}).value<BaseFilterViewModel *>());
    }

    // The count tells whether the choice differs from the default, not how many elements are
    // selected: only the default row gives 0, and selecting four elements or none gives 1.
    void statusElementsPickTheirRows_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<int>("count");

        // Rows, in the order the proxy sorts them.
        QTest::newRow("defaults") << QList<int>{0, 1, 2} << QStringList{"open", "partial", "awaiting"} << 0;
        QTest::newRow("all fixed or appealed") << QList<int>{3} << QStringList{"fixed", "appealed"} << 1;
        QTest::newRow("some fixed") << QList<int>{2} << QStringList{"partial"} << 1;
        // "untouched" has no flag set, so it stays hidden even with every element selected.
        QTest::newRow("every element") << QList<int>{0, 1, 2, 3}
                                       << QStringList{"open", "partial", "awaiting", "fixed", "appealed"} << 1;
        // An empty status choice hides every row, unlike an empty subject choice, which lets all
        // rows through.
        QTest::newRow("none") << QList<int>{} << QStringList{} << 1;
    }

    void statusElementsPickTheirRows()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, visible);
        QFETCH(int, count);

        InjunctionScreens screens;
        InjunctionsFilterModel proxy(&screens.list);
        // "awaiting" is loaded before "partial" but planned a day later, so the expected order
        // comes from sorting and not from the order of loading.
        QVERIFY(screens.loadList({injunction("open", NotFixed, QDate(2024, 3, 1)),
                                  injunction("awaiting", Awaiting, QDate(2024, 3, 3)),
                                  injunction("partial", Awaiting | Fixed, QDate(2024, 3, 2)),
                                  injunction("fixed", Fixed, QDate(2024, 3, 4)),
                                  injunction("appealed", Appealed, QDate(2024, 3, 5)),
                                  injunction("untouched", 0, QDate(2024, 3, 6))}));
        selectOnly(filterAt(proxy, 0), selected);
        // The spy is attached after the selection, so the single signal it counts belongs to
        // acceptFilters.
        QSignalSpy accepted(&proxy, &InjunctionsFilterModel::filtersAccepted);
        invoke(&proxy, "acceptFilters");
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(visibleIds(proxy), visible);
        QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), count);
    }

    // The NotFixed flag outweighs the date: "openLater", planned for 1 May, still precedes
    // "awaitingEarlier", planned for 1 January. Within each group the earlier planned date wins.
    void rowsWithViolationsToFixComeFirstEarliestPlannedFirst()
    {
        InjunctionScreens screens;
        InjunctionsFilterModel proxy(&screens.list);
        QVERIFY(screens.loadList({injunction("awaitingLater", Awaiting | Fixed, QDate(2024, 2, 1)),
                                  injunction("openLater", NotFixed | Fixed, QDate(2024, 5, 1)),
                                  injunction("awaitingEarlier", Awaiting, QDate(2024, 1, 1)),
                                  injunction("openEarlier", NotFixed | Awaiting, QDate(2024, 4, 1))}));
        invoke(&proxy, "acceptFilters");
        QCOMPARE(visibleIds(proxy),
                 (QStringList{"openEarlier", "openLater", "awaitingEarlier", "awaitingLater"}));
    }

    void periodsNarrowTheRowsFromTheNextFiltering()
    {
        InjunctionScreens screens;
        InjunctionsFilterModel proxy(&screens.list);
        QVERIFY(screens.loadList({injunction("4th", NotFixed, QDate(2024, 3, 4), {}, QDate(2024, 1, 10)),
                                  injunction("5th", NotFixed, QDate(2024, 3, 5), {}, QDate(2024, 1, 20)),
                                  injunction("6th", NotFixed, QDate(2024, 3, 6))}));
        invoke(&proxy, "acceptFilters");
        QCOMPARE(visibleIds(proxy), (QStringList{"4th", "5th", "6th"}));

        // A start alone keeps the rows planned that day, once the rows are filtered again.
        invoke(&proxy, "setExecutionPeriodFromDate", {QDate(2024, 3, 5)});
        // The getter returns the new date immediately, but the rows and the count still reflect
        // the last accepted state: three rows and 0 filters.
        QCOMPARE(proxy.rowCount(), 3);
        QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), 0);
        QCOMPARE(invoke(&proxy, "executionPeriodFromDate").toDate(), QDate(2024, 3, 5));
        invoke(&proxy, "acceptFilters");
        QCOMPARE(visibleIds(proxy), QStringList{"5th"});
        QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), 1);

        // Both ends count, and the end date adds nothing to the count.
        invoke(&proxy, "setExecutionPeriodToDate", {QDate(2024, 3, 6)});
        invoke(&proxy, "acceptFilters");
        QCOMPARE(visibleIds(proxy), (QStringList{"5th", "6th"}));
        QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), 1);

        // The issue-date period; a row without an issue date fails it.
        invoke(&proxy, "resetDatePeriodFilters");
        QCOMPARE(invoke(&proxy, "executionPeriodFromDate").toDate(), QDate());
        invoke(&proxy, "setInjunctionPeriodFromDate", {QDate(2024, 1, 1)});
        invoke(&proxy, "setInjunctionPeriodToDate", {QDate(2024, 1, 15)});
        invoke(&proxy, "acceptFilters");
        // Of the issue dates, 10 January lies within 1 to 15 January and 20 January does not.
        // "4th" is planned before the former execution period of 5 to 6 March, so its presence
        // also shows that the reset removed that period.
        QCOMPARE(visibleIds(proxy), QStringList{"4th"});
        QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), 1);

        // An invalid start counts as unset.
        invoke(&proxy, "resetDatePeriodFilters");
        // February 2024 has 29 days, so this QDate is invalid.
        invoke(&proxy, "setExecutionPeriodFromDate", {QDate(2024, 2, 30)});
        invoke(&proxy, "acceptFilters");
        QCOMPARE(proxy.rowCount(), 3);
        QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), 0);
    }

    void subjectsMatchByAllTheirCapitalisedWords_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("visible");

        // Every capitalised word has to be found: "Республика Коми" shares the first word but
        // lacks "Алтай", and "Алтайский край" lacks "Республика".
        QTest::newRow("a republic keeps its own rows only")
            << QStringList{"Республика Алтай"} << QStringList{"altai"};
        QTest::newRow("a city of federal importance by its name")
            << QStringList{"город федерального значения Москва"} << QStringList{"moscow"};
        // A row passes when either subject matches, and the result follows the planned dates, not
        // the order of selection.
        QTest::newRow("two subjects") << QStringList{"Республика Коми", "Алтайский край"}
                                      << QStringList{"komi", "krai"};
        QTest::newRow("a compound name by its capitalised words")
            << QStringList{"Кемеровская область — Кузбасс"} << QStringList{"kuzbass"};
        QTest::newRow("none selected") << QStringList{}
                                       << QStringList{"altai", "komi", "krai", "moscow", "kuzbass", "blank"};
    }

    void subjectsMatchByAllTheirCapitalisedWords()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, visible);

        InjunctionScreens screens;
        InjunctionsFilterModel proxy(&screens.list);
        QVERIFY(screens.loadList({injunction("altai", NotFixed, QDate(2024, 3, 1), "Республика Алтай"),
                                  injunction("komi", NotFixed, QDate(2024, 3, 2), "Республика Коми"),
                                  injunction("krai", NotFixed, QDate(2024, 3, 3), "Алтайский край"),
                                  injunction("moscow", NotFixed, QDate(2024, 3, 4), "Москва"),
                                  injunction("kuzbass", NotFixed, QDate(2024, 3, 5), "Кемеровская область Кузбасс"),
                                  injunction("blank", NotFixed, QDate(2024, 3, 6), "")}));
        QList<int> elements;
        for (const QString &name : selected)
            elements.append(subjectIndex(name));
        selectOnly(filterAt(proxy, 1), elements);
        invoke(&proxy, "acceptFilters");
        QCOMPARE(visibleIds(proxy), visible);
        // The subject filter counts once however many subjects are selected: two subjects still
        // give 1.
        QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), selected.isEmpty() ? 0 : 1);

        invoke(&proxy, "resetSubjectFilterModel");
        QVERIFY(filterAt(proxy, 1)->selectedIndexes().isEmpty());
    }

    void capitalisedWordsSkipLowerCaseDigitsBracketsAndDashes()
    {
        QCOMPARE(InjunctionsFilterModel::capitalisedWords(QStringLiteral("Кемеровская область — Кузбасс")),
                 (QStringList{"Кемеровская", "Кузбасс"}));
        // "Якутия" is capitalised but dropped because it stands in brackets, and 14 is dropped as
        // digits; a capitalised Latin word is kept.
        QCOMPARE(InjunctionsFilterModel::capitalisedWords(QStringLiteral("  Республика Саха (Якутия) 14 Sakha ")),
                 (QStringList{"Республика", "Саха", "Sakha"}));
        QVERIFY(InjunctionsFilterModel::capitalisedWords(QStringLiteral("город федерального значения")).isEmpty());
    }

    void searchTextLooksThroughTheTextRoles()
    {
        InjunctionScreens screens;
        InjunctionsFilterModel proxy(&screens.list);
        QVERIFY(screens.loadList({injunction("first", NotFixed), injunction("second", NotFixed)}));
        QSignalSpy accepted(&proxy, &InjunctionsFilterModel::filtersAccepted);
        // Setting the text filters at once and emits filtersAccepted without a call to
        // acceptFilters. The lower-case "кно sec" finds "КНО second", so case is ignored.
        invoke(&proxy, "setInjunctionFilter", {QStringLiteral("кно sec")});
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(invoke(&proxy, "searchFilter").toString(), QStringLiteral("кно sec"));
        QCOMPARE(visibleIds(proxy), QStringList{"second"});
        invoke(&proxy, "setInjunctionFilter", {QString()});
        QCOMPARE(proxy.rowCount(), 2);
    }

    void initRestoresTheAcceptedChoiceOnly()
    {
        InjunctionScreens screens;
        {
            InjunctionsFilterModel proxy(&screens.list);
            selectOnly(filterAt(proxy, 0), {3});
            selectOnly(filterAt(proxy, 1), {4});
            invoke(&proxy, "acceptFilters");
            // A choice made after the last accept is not held.
            selectOnly(filterAt(proxy, 0), {0});
            invoke(&proxy, "initFilterModels");
            QCOMPARE(filterAt(proxy, 0)->selectedIndexes(), QList<int>{3});
            QCOMPARE(filterAt(proxy, 1)->selectedIndexes(), QList<int>{4});
            QCOMPARE(invoke(&proxy, "selectedFiltersCount").toInt(), 2);

            QSignalSpy counts(&proxy, &InjunctionsFilterModel::filtersModelsCountChanged);
            invoke(&proxy, "resetFilterModels");
            QCOMPARE(counts.count(), 2);
            QCOMPARE(counts.last().at(0).toInt(), 2);
            QCOMPARE(filterAt(proxy, 0)->selectedIndexes(), (QList<int>{0, 1, 2}));
            // The reset restores the defaults in the filters but is not an accept, so initialising
            // again brings back the choice accepted earlier.
            invoke(&proxy, "initFilterModels");
            QCOMPARE(filterAt(proxy, 0)->selectedIndexes(), QList<int>{3});
        }
        // Held in memory only: a new proxy starts from the defaults.
        InjunctionsFilterModel restarted(&screens.list);
        QCOMPARE(filterAt(restarted, 0)->selectedIndexes(), (QList<int>{0, 1, 2}));
        QCOMPARE(invoke(&restarted, "selectedFiltersCount").toInt(), 0);
    }

    void selectInjunctionOpensTheSourceRowOfTheShownRow()
    {
        InjunctionScreens screens;
        InjunctionsFilterModel proxy(&screens.list);
        QVERIFY(screens.loadList({injunction("later", NotFixed, QDate(2024, 5, 1)),
                                  injunction("fixed", Fixed, QDate(2024, 1, 1)),
                                  injunction("earlier", NotFixed, QDate(2024, 4, 1))}));
        invoke(&proxy, "acceptFilters");
        QCOMPARE(visibleIds(proxy), (QStringList{"earlier", "later"}));
        // The empty list of violations is prepared before the selection, so that it is ready when
        // the card opens.
        screens.reply(QStringLiteral("GET"), QStringLiteral("/api/v1/injunctions/earlier/violations"), results({}));

        // Shown row 0 is "earlier", which was loaded third. Using the proxy's row number directly
        // on the source list would open "later" instead.
        invoke(&proxy, "selectInjunction", {0});
        QVERIFY(screens.card.injunction());
        QCOMPARE(screens.card.injunction()->id, QStringLiteral("earlier"));
        TRY_COMPARE(screens.pages, QStringList{"injunctionCardPage"});

        // Past the last shown row (the hidden third row included): a warning and nothing opened.
        QTest::ignoreMessage(QtWarningMsg, "Injunctions List Model index -1 is not valid");
        invoke(&proxy, "selectInjunction", {2});
        QTest::ignoreMessage(QtWarningMsg, "Injunctions List Model index -1 is not valid");
        invoke(&proxy, "selectInjunction", {-1});
        QCOMPARE(screens.card.injunction()->id, QStringLiteral("earlier"));
        // The page may open only after the event loop has run, so the wait gives a wrongly opened
        // second page time to appear before the list is compared.
        QTest::qWait(50);
        QCOMPARE(screens.pages, QStringList{"injunctionCardPage"});
    }
};

TELVARION_TEST(InjunctionsFilterModelTest)
#include "InjunctionsFilterModelTest.moc"
