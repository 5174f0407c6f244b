/*
 * Checks how filter settings arrive as JSON, become data records and are then turned into items.
 * TaskFiltersData::fromJson sorts a reply into distance, list and issue type filters, and
 * FiltersItem is built from that record in the same three groups. The kind of a filter travels as
 * a word and becomes a number in FilterType, where 0 means no known kind. The small tests cover
 * single records, wholeReply runs the full path, and textForms pins the text form of the result.
 */
#include "TestRegistry.h"

#include "model/tasks/filters/FiltersItem.h"
#include "model/tasks/filters/TaskFiltersData.h"

#include <QJsonDocument>
#include <QTest>

// QFETCH and QTEST find a column by its meta-type, so FilterItem needs this declaration before its
// first use as a column.
Q_DECLARE_METATYPE(FilterItem)

namespace {

QJsonObject object(const QByteArray &json)
{
    // Text that does not parse, or whose root is not an object, yields an empty object here, so a
    // typo in a test literal reads as missing keys instead of stopping the test.
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TaskFiltersTest : public QObject
{
    Q_OBJECT

private slots:
    void filterKinds_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");

        QTest::newRow("list") << "list" << 1 << "list";
        QTest::newRow("distance") << "distance" << 2 << "distance";
        QTest::newRow("range") << "range" << 3 << "range";
        // UNKNOWN is a word of the table with its own value 4, unlike an unrecognised word, which
        // gives 0.
        QTest::newRow("unknown") << "UNKNOWN" << 4 << "UNKNOWN";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("other case") << "List" << 0 << "";
    }

    void filterKinds()
    {
        QFETCH(QString, word);
        QFETCH(int, value);
        const FilterType type = FilterType::fromString(word);
        QCOMPARE(type.value(), value);
        QCOMPARE(type.isValid(), value != 0);
        QTEST(type.toString(), "written");
        // The round trip must hold for value 0 too: the variant written for List has to read back
        // as 0.
        QCOMPARE(FilterType::fromVariant(type.toVariant()), type);
    }

    void valueOutsideTheTableWritesNoWord()
    {
        QCOMPARE(FilterType(9).toString(), QString());
    }

    void distanceFilter()
    {
        const DistanceFilterData filter = DistanceFilterData::fromJson(object(R"({
            "id":4,"name":"Рядом","issue_type_id":6,"visible":true,"type":"distance",
            "filter_attribute":8,"position":2,
            "value":{"distance":500,"lat":55.75,"lon":37.61}})"));
        QCOMPARE(filter.issueTypeId, 6);
        QCOMPARE(filter.visible, true);
        QCOMPARE(filter.position, 2);
        QCOMPARE(filter.value.lat, 55.75);
        QCOMPARE(filter.value.lon, 37.61);
        // The distance is a text field: the JSON number 500 reads as empty, while the text "500"
        // below is kept.
        QCOMPARE(filter.value.distance, QString());
        QCOMPARE(filter.toDistanceFilterItem(),
                 DistanceFilterItem(4, QStringLiteral("Рядом"), FilterType(2), 8));

        QCOMPARE(DistanceFilterData::fromJson(object(R"({"value":{"distance":"500"}})")).value.distance,
                 QStringLiteral("500"));
        QCOMPARE(DistanceFilterData::fromJson(object(R"({"value":[1]})")).value,
                 DistanceFilterValueData());
    }

    void listFilter_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<FilterItem>("expected");

        // Positions 2, 1, 3 stay in the order received; the conversion does not sort by position.
        QTest::newRow("values in order")
            << QByteArray(R"({"id":1,"name":"Важность","type":"list","filter_attribute":5,
                              "value":{"items":[{"id":3,"name":"b","position":2},
                                                {"id":1,"name":"a","position":1},
                                                {"id":2,"name":"c","position":3}]}})")
            << FilterItem(1, QStringLiteral("Важность"), QStringLiteral("list"), 5,
                          {FilterItemValue(3, QStringLiteral("b"), 2),
                           FilterItemValue(1, QStringLiteral("a"), 1),
                           FilterItemValue(2, QStringLiteral("c"), 3)});
        QTest::newRow("other case of the kind word converts to 0")
            << QByteArray(R"({"id":1,"type":"LIST"})")
            << FilterItem(1, QString(), QString(), 0, {});
        QTest::newRow("items outside value are ignored")
            << QByteArray(R"({"id":1,"type":"list","items":[{"id":3}],"value":{}})")
            << FilterItem(1, QString(), QStringLiteral("list"), 0, {});
        // A bad entry is not skipped: 7 becomes one default value, so the list keeps its length of
        // 1.
        QTest::newRow("non-object item reads as defaults")
            << QByteArray(R"({"type":"list","value":{"items":[7]}})")
            << FilterItem(0, QString(), QStringLiteral("list"), 0, {FilterItemValue()});
    }

    void listFilter()
    {
        QFETCH(QByteArray, json);
        QTEST(ListFilterData::fromJson(object(json)).toFilterItem(), "expected");
    }

    void listFilterKeepsItsKindWord()
    {
        // The record keeps the raw word, and the case-sensitive match shows after toFilterItem, so
        // LIST survives here and turns into kind 0 there.
        const ListFilterData filter = ListFilterData::fromJson(object(R"({"type":"LIST"})"));
        QCOMPARE(filter.type, QStringLiteral("LIST"));
        QCOMPARE(filter.toFilterItem().type.value(), 0);
    }

    void excludedValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QSet<int>>("expected");

        QTest::newRow("duplicates collapse") << QByteArray(R"({"exclude_values":[3,3,5]})") << QSet<int>{3, 5};
        // Text is not converted to a number, so "3" puts 0 into the set and not 3; a missing array
        // in contrast gives an empty set.
        QTest::newRow("text counts as 0") << QByteArray(R"({"exclude_values":["3"]})") << QSet<int>{0};
        QTest::newRow("fraction counts as 0") << QByteArray(R"({"exclude_values":[2.5]})") << QSet<int>{0};
        QTest::newRow("missing") << QByteArray("{}") << QSet<int>();
    }

    void excludedValues()
    {
        QFETCH(QByteArray, json);
        QTEST(IssueTypeSubFilterData::fromJson(object(json)).excludeValues, "expected");
    }

    void wholeReply()
    {
        // Entry 1 goes to the distance filters and entry 2 to the list filters. The range, the
        // miscased List, the entry without a kind and the bare string are dropped. Both global
        // filters land in the list filters whatever their kind, so the distance filter 6 is among
        // them, which makes 1 distance filter and 3 list filters.
        const TaskFiltersData data = TaskFiltersData::fromJson(object(R"({
            "filters":[
                {"id":1,"name":"Рядом","type":"distance","filter_attribute":2,"value":{"distance":"5"}},
                {"id":2,"name":"Статус","type":"list","value":{"items":[{"id":20,"name":"s","position":1}]}},
                {"id":3,"name":"Срок","type":"range"},
                {"id":4,"name":"Этап","type":"List"},
                {"id":5,"name":"Без вида"},
                "not an object"
            ],
            "global_filters":[
                {"id":6,"name":"Где","type":"distance"},
                {"id":7,"name":"Фильтр","type":"list"}
            ],
            "issue_type_filters":[
                {"id":8,"name":"Проверка","position":1,"filters":[{"id":2,"exclude_values":[20]}]}
            ]})"));

        QCOMPARE(data.distanceFilters.size(), 1);
        QCOMPARE(data.listFilters.size(), 3);
        QCOMPARE(data.issueTypeFilters.size(), 1);
        QCOMPARE(data.issueTypeFilters.first().filters.first().excludeValues, QSet<int>{20});

        const FiltersItem expected(
            {DistanceFilterItem(1, QStringLiteral("Рядом"), FilterType(FilterType::Distance), 2)},
            {IssueTypeFilterItem(8, QStringLiteral("Проверка"))},
            {FilterItem(2, QStringLiteral("Статус"), QStringLiteral("list"), 0,
                        {FilterItemValue(20, QStringLiteral("s"), 1)}),
             FilterItem(6, QStringLiteral("Где"), QStringLiteral("distance"), 0, {}),
             FilterItem(7, QStringLiteral("Фильтр"), QStringLiteral("list"), 0, {})});
        // The issue type item is built from the id and name; the excluded value 20 stays in the
        // data record.
        QCOMPARE(FiltersItem(data), expected);
        QCOMPARE(FiltersItem(TaskFiltersData::fromJson(QJsonObject())), FiltersItem());
    }

    void textForms()
    {
        const FiltersItem onlyList(
            {}, {},
            {FilterItem(1, QStringLiteral("a"), QStringLiteral("list"), 2,
                        {FilterItemValue(3, QStringLiteral("b"), 4)})});
        QCOMPARE(onlyList.toString(), QStringLiteral("{[],\n[],\n[{1, \"a\", \"list\", 2, [{3, \"b\", 4}]}]}"));

        // The name %1 must come out unchanged, which chained QString::arg calls could break, and
        // kind 0 prints as an empty quoted text.
        const FiltersItem full(
            {DistanceFilterItem(1, QStringLiteral("d"), FilterType(2), 3),
             DistanceFilterItem(2, QStringLiteral("%1"), FilterType(), 0)},
            {IssueTypeFilterItem(5, QStringLiteral("i"))},
            {FilterItem(6, QStringLiteral("f"), QStringLiteral("list"), 0,
                        {FilterItemValue(7, QStringLiteral("x"), 1), FilterItemValue(8, QStringLiteral("y"), 2)})});
        QCOMPARE(full.toString(),
                 QStringLiteral("{[{1, \"d\", \"distance\", 3}, {2, \"%1\", \"\", 0}],\n"
                                "[{5, \"i\"}],\n"
                                "[{6, \"f\", \"list\", 0, [{7, \"x\", 1}, {8, \"y\", 2}]}]}"));
    }
};

TELVARION_TEST(TaskFiltersTest)
#include "TaskFiltersTest.moc"
