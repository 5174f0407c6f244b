/*
 * Checks the JSON that the outgoing task filters turn into and who owns the filter objects. The
 * helpers build a set from one filter and render its map as compact text, which is compared with
 * the whole expected body. A table covers the shapes of the set, a separate test covers the
 * entries of an issue type, and the last one counts destructions to follow ownership through the
 * move into the set.
 */
#include "TestRegistry.h"

#include "network/filters/OutgoingDistanceFilter.h"
#include "network/filters/OutgoingListFilter.h"
#include "network/filters/OutgoingTaskFilters.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

namespace {

// Keys come out in alphabetical order, whatever order they were inserted in, so the expected texts
// can be compared byte for byte: actualities, filters, issue_type_filters.
QByteArray compact(const QVariantMap &map)
{
    return QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact);
}

FilterItem item(int id, const QString &name, const QString &typeWord, int attribute = 0)
{
    return FilterItem(id, name, typeWord, attribute, {});
}

// The filter is move-only, so the list is filled by push_back and then moved; an initializer list
// would need copies.
OutgoingTaskFilters setOf(std::unique_ptr<OutgoingFilter> filter, const QList<int> &actualities = {})
{
    OutgoingTaskFilters::Filters filters;
    filters.push_back(std::move(filter));
    return OutgoingTaskFilters(std::move(filters), {}, actualities);
}

/** Counts its destructions, to show that the set deletes what it owns exactly once. */
class CountingFilter : public OutgoingFilter
{
public:
    // The counter belongs to the caller and must outlive the filter, since the destructor writes
    // to it.
    explicit CountingFilter(int *destroyed) : m_destroyed(destroyed) {}
    // The override compiles only if the base destructor is virtual. Deleting through a pointer to
    // the base needs that to reach this counter.
    ~CountingFilter() override { ++*m_destroyed; }

private:
    int *m_destroyed;
};

} // namespace

class OutgoingTaskFiltersTest : public QObject
{
    Q_OBJECT

private slots:
    void writesTheBody()
    {
        struct Case
        {
            const char *name;
            // A function instead of a finished set: a QList copies its entries, and a container of
            // unique_ptr cannot be copied. The set is made when the row is checked.
            std::function<OutgoingTaskFilters()> build;
            QByteArray expected;
        };
        const QList<Case> cases = {
            {"empty set", [] { return OutgoingTaskFilters(); },
             R"({"actualities":[],"filters":[],"issue_type_filters":[]})"},
            {"list filter with actualities",
             [] {
                 // Here id 3 and attribute 2 go to "id" and "filter_attribute", the ids to
                 // value.ids as [5,9], the true to "check_all", and 10 to the set's own
                 // "actualities".
                 return setOf(std::make_unique<OutgoingListFilter>(item(3, "stage_type", "list", 2),
                                                                   QList<int>{5, 9}, true),
                              {10});
             },
             R"({"actualities":[10],"filters":[{"check_all":true,"filter_attribute":2,"id":3,)"
             R"("name":"stage_type","type":"list","value":{"ids":[5,9]}}],"issue_type_filters":[]})"},
            {"list filter without ids",
             [] { return setOf(std::make_unique<OutgoingListFilter>(item(4, "n", "list"), QList<int>{}, false)); },
             R"({"actualities":[],"filters":[{"check_all":false,"filter_attribute":0,"id":4,)"
             R"("name":"n","type":"list","value":{"ids":[]}}],"issue_type_filters":[]})"},
            {"distance filter: radius as text, centre as numbers",
             [] {
                 // 55.75 and 37.625 are exact in binary, so they print without rounding digits.
                 // The radius "1220.7" stays a quoted string.
                 return setOf(std::make_unique<OutgoingDistanceFilter>(
                     item(7, "", "distance"), OutgoingDistanceValue{55.75, 37.625, "1220.7"}));
             },
             R"({"actualities":[],"filters":[{"filter_attribute":0,"id":7,"name":"","type":"distance",)"
             R"("value":{"distance":"1220.7","lat":55.75,"lon":37.625}}],"issue_type_filters":[]})"},
            {"range filter has the base keys only",
             [] { return setOf(std::make_unique<OutgoingFilter>(item(8, "r", "range", 5))); },
             R"({"actualities":[],"filters":[{"filter_attribute":5,"id":8,"name":"r","type":"range"}],)"
             R"("issue_type_filters":[]})"},
            {"filter without a kind writes an empty word",
             [] { return setOf(std::make_unique<OutgoingFilter>(item(9, "x", "nonsense"))); },
             R"({"actualities":[],"filters":[{"filter_attribute":0,"id":9,"name":"x","type":""}],)"
             R"("issue_type_filters":[]})"},
            {"issue-type entries in order",
             [] {
                 // The actualities 3, 1 are not sorted, which shows that the given order is kept;
                 // the entries also stay as 1, then 2.
                 return OutgoingTaskFilters({}, {IssueTypeOutgoingFilter{1, "a", {}},
                                                 IssueTypeOutgoingFilter{2, "b", {}}},
                                            {3, 1});
             },
             R"({"actualities":[3,1],"filters":[],"issue_type_filters":[{"filters":[],"id":1,"name":"a"},)"
             R"({"filters":[],"id":2,"name":"b"}]})"},
        };
        // QVERIFY2 prints the name of the failing case, which a plain comparison inside a loop
        // would not show.
        for (const Case &c : cases)
            QVERIFY2(compact(c.build().toVariantMap()) == c.expected, c.name);
    }

    void issueTypeEntryKeepsBaseKeysOnly()
    {
        // The same kinds of filter that write "value" and "check_all" in a set's own list are
        // expected here with the four base keys alone: filter_attribute, id, name and type.
        const IssueTypeOutgoingFilter entry{
            1, "t",
            {OutgoingDistanceFilter(item(7, "d", "distance"), OutgoingDistanceValue{1.0, 2.0, "50000"}),
             OutgoingListFilter(item(3, "l", "list", 2), {5}, true)}};
        QCOMPARE(compact(entry.toVariantMap()),
                 QByteArray(R"({"filters":[{"filter_attribute":0,"id":7,"name":"d","type":"distance"},)"
                            R"({"filter_attribute":2,"id":3,"name":"l","type":"list"}],"id":1,"name":"t"})"));
    }

    void setOwnsItsFilters()
    {
        int destroyed = 0;
        {
            OutgoingTaskFilters::Filters filters;
            filters.push_back(std::make_unique<CountingFilter>(&destroyed));
            filters.push_back(std::make_unique<CountingFilter>(&destroyed));
            const OutgoingTaskFilters set(std::move(filters), {}, {});
            // After the move the source list is empty, so the set is the sole owner.
            QVERIFY(filters.empty());
            QCOMPARE(set.filters().size(), size_t(2));
            QCOMPARE(destroyed, 0);
        }
        // The inner scope has ended the set. A count below 2 would mean a leak, a higher one a
        // double deletion.
        QCOMPARE(destroyed, 2);
    }
};

TELVARION_TEST(OutgoingTaskFiltersTest)

#include "OutgoingTaskFiltersTest.moc"
