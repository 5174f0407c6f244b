/*
 * Exercises the planning records: request bodies, the conversion of server events into display
 * items, and the reading of version information. An event's planned times go from seconds to
 * milliseconds, and its second detail text can be replaced by that of a link with the same link
 * id. Events and links arrive side by side in one response, and toEventItems joins them. Optional
 * values matter throughout, since unset has to stay different from zero.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/planning/LatestVersionInfo.h"
#include "api/planning/RejectionReasonRequest.h"
#include "api/planning/ServerPlanningEventsResponse.h"
#include "api/planning/ServerPlanningTimeRequest.h"

#include <QTest>

// Columns of these types need a declaration. The list has its own because Qt declares QList<T> by
// itself only when T is already a declared meta-type.
Q_DECLARE_METATYPE(boost::optional<int>)
Q_DECLARE_METATYPE(boost::optional<qint64>)
Q_DECLARE_METATYPE(QList<ServerPlanningLink>)
Q_DECLARE_METATYPE(LatestVersionInfo)

namespace {

using Links = QList<ServerPlanningLink>;

// Builds a link with just the two members the join is tested on; passing an unset optional gives a
// link without an id.
ServerPlanningLink linkTo(boost::optional<int> id, const char *secondText)
{
    ServerPlanningLink record;
    record.linkId = id;
    record.secondText = QString::fromUtf8(secondText);
    return record;
}

} // namespace

class PlanningRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void bodiesWriteEveryKey()
    {
        // Zeros are written out, not left out. The constructor takes start before finish, but the
        // sorted map puts finish first in the text.
        QCOMPARE(bodyText(ServerPlanningTimeRequest(0, 0).toVariantMap()), QByteArray(R"({"finish":0,"start":0})"));
        // 5000000000 does not fit 32 bits, so the body must carry the seconds as 64-bit numbers.
        QCOMPARE(bodyText(ServerPlanningTimeRequest(1700000000, Q_INT64_C(5000000000)).toVariantMap()),
                 QByteArray(R"({"finish":5000000000,"start":1700000000})"));
        // A null QString still produces the comment key, with an empty text.
        QCOMPARE(bodyText(RejectionReasonRequest(QString(), 3).toVariantMap()),
                 QByteArray(R"({"comment":"","rejection_reason_id":3})"));
    }

    void plannedTimesBecomeMilliseconds_data()
    {
        QTest::addColumn<boost::optional<int>>("seconds");
        QTest::addColumn<boost::optional<qint64>>("milliseconds");

        QTest::newRow("one day") << boost::optional<int>(86400) << boost::optional<qint64>(86400000);
        QTest::newRow("before the epoch") << boost::optional<int>(-60) << boost::optional<qint64>(-60000);
        // 2147483647 * 1000 = 2147483647000 overflows int, so the seconds must be widened to 64
        // bits before the multiplication, not after it.
        QTest::newRow("beyond 32 bits once multiplied")
            << boost::optional<int>(2147483647) << boost::optional<qint64>(Q_INT64_C(2147483647000));
        // An unset time must not turn into 0, which would read as the epoch.
        QTest::newRow("unset") << boost::optional<int>() << boost::optional<qint64>();
    }

    void plannedTimesBecomeMilliseconds()
    {
        QFETCH(boost::optional<int>, seconds);
        QFETCH(boost::optional<qint64>, milliseconds);
        ServerPlanningEvent event;
        event.plannedStart = seconds;
        // Start and finish get the same input, so one expected column checks both conversions.
        event.plannedFinish = seconds;
        const EventItem item = toEventItem(event);
        QCOMPARE(item.plannedStartTime, milliseconds);
        QCOMPARE(item.plannedFinishTime, milliseconds);
    }

    void eventCarriesItsOwnMembers()
    {
        ServerPlanningEvent event;
        event.eventId = 4;
        event.name = QStringLiteral("Visit");
        event.type = QStringLiteral("execution");
        event.executionId = 77;
        event.firstDetailText = QStringLiteral("first");
        event.secondDetailText = QStringLiteral("second");
        // This value has no counterpart in the expected item: the conversion does not carry it
        // over.
        event.reservedLong = 9;
        QCOMPARE(toEventItem(event),
                 EventItem(4, QStringLiteral("Visit"), 77, boost::none, boost::none, QStringLiteral("execution"),
                           boost::none, QStringLiteral("first"), QStringLiteral("second"), boost::none, {}, {}));
        // An event with nothing set gives 0 for both ids.
        QCOMPARE(toEventItem(ServerPlanningEvent()).id, 0);
        QCOMPARE(toEventItem(ServerPlanningEvent()).executionId, 0);
    }

    void eventTakesTextOfFirstMatchingLink_data()
    {
        QTest::addColumn<boost::optional<int>>("linkId");
        QTest::addColumn<QList<ServerPlanningLink>>("links");
        QTest::addColumn<QString>("secondDetailText");

        const boost::optional<int> five(5);
        const boost::optional<int> unset;
        const QString own = QStringLiteral("own");
        // With equal ids the earlier link wins, so the order of links in the response matters.
        QTest::newRow("first of two equal") << five << Links{linkTo(5, "a"), linkTo(5, "b")} << QStringLiteral("a");
        QTest::newRow("no equal id") << five << Links{linkTo(4, "a"), linkTo(6, "b")} << own;
        QTest::newRow("set id skips unset link")
            << five << Links{linkTo(unset, "a"), linkTo(5, "b")} << QStringLiteral("b");
        // Two unset ids count as equal. The set link 1 is passed over and the first unset link
        // gives "b".
        QTest::newRow("unset matches first unset")
            << unset << Links{linkTo(1, "a"), linkTo(unset, "b"), linkTo(unset, "c")} << QStringLiteral("b");
        // An unset id is not the same as 0, so no link matches and the event keeps its own text.
        QTest::newRow("unset with every link set") << unset << Links{linkTo(0, "a")} << own;
    }

    void eventTakesTextOfFirstMatchingLink()
    {
        QFETCH(boost::optional<int>, linkId);
        QFETCH(QList<ServerPlanningLink>, links);
        ServerPlanningEvent event;
        event.linkId = linkId;
        event.secondDetailText = QStringLiteral("own");
        // No row has a link with id 99, so this event must keep its text whatever the first one
        // matches. It shows that the join is made per event and that the order is kept.
        ServerPlanningEvent other;
        other.linkId = 99;
        other.secondDetailText = QStringLiteral("other");
        const QList<EventItem> items = toEventItems({{event, other}, links});
        QCOMPARE(items.size(), 2);
        QTEST(items.at(0).secondDetailText, "secondDetailText");
        // The join replaces the text only; the item keeps the event's link id, set or unset.
        QCOMPARE(items.at(0).linkId, linkId);
        QCOMPARE(items.at(1).secondDetailText, QStringLiteral("other"));
    }

    void emptyResponseGivesNoEvents() { QVERIFY(toEventItems(ServerPlanningEventsResponse()).isEmpty()); }

    void latestVersionReadsOnlyTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<LatestVersionInfo>("expected");

        QTest::newRow("full") << QByteArray(R"({"latest_version_name":"2.4.1","latest_version_code":"241",)"
                                            R"("url":"u","release_notes":["a","b"],"release_date":"2026-01-02"})")
                              << LatestVersionInfo(QStringLiteral("2.4.1"), QStringLiteral("241"), QStringLiteral("u"),
                                                   {QStringLiteral("a"), QStringLiteral("b")},
                                                   QStringLiteral("2026-01-02"));
        // A numeric code is not converted to text, so the result equals an empty record.
        QTest::newRow("code as number") << QByteArray(R"({"latest_version_code":12})") << LatestVersionInfo();
        // A note that is no text keeps its place as an empty string, so the list still has two
        // entries. A release_notes value that is no array gives no entries at all, as the next row
        // shows.
        QTest::newRow("note of another type")
            << QByteArray(R"({"release_notes":["a",1]})")
            << LatestVersionInfo({}, {}, {}, {QStringLiteral("a"), QString()}, {});
        QTest::newRow("notes as one text") << QByteArray(R"({"release_notes":"a"})") << LatestVersionInfo();
    }

    void latestVersionReadsOnlyTexts()
    {
        QFETCH(QByteArray, json);
        QTEST(LatestVersionInfo::fromJson(replyObject(json)), "expected");
    }
};

TELVARION_TEST(PlanningRecordsTest)
#include "PlanningRecordsTest.moc"
