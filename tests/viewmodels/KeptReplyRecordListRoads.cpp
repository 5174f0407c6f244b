/*
 * Sets up the pages that list injunctions, violations, activities and signers, and pairs the
 * request each sends with replies to take and replies to refuse. A scene first fills its page with
 * known records, then starts recording messages and successes, so that a press is judged against a
 * page that already shows something. Successes are counted in the way each page offers: a
 * callback, a model reset or a load that ends without an error. The helpers after the scenes build
 * replies that differ in the record's id, and the final list joins them to the scenes.
 */
#include "ActivityFixture.h"
#include "EventWait.h"
#include "InjunctionScreens.h"
#include "KeptReplyRoads.h"
#include "SignersFixture.h"

#include "viewmodels/lists/ActivitiesListModel.h"

#include <QDate>
#include <QSignalSpy>

namespace {

const QString injunctionsPath = QStringLiteral("/api/v1/injunctions");
// The id in this path is that of the injunction the scene selects, and violationsWithId() names
// the same one unless told otherwise.
const QString violationsPath = QStringLiteral("/api/v1/injunctions/I1/violations");

/** The injunctions "I1" and "I2" listed, and the card of "I1" open with its violation "v1". */
class InjunctionsScene : public ReplyRoadScene
{
public:
    // With card false the press reloads the list; with card true it reloads the violations of the
    // opened card.
    explicit InjunctionsScene(bool card)
        : m_card(card)
    {
        const QDate fix(2025, 6, 1);
        step(m_screens.loadList({injunctionJson(QStringLiteral("I1"), fix, true),
                                 injunctionJson(QStringLiteral("I2"), fix, true)}));
        if (m_card) {
            // Set before the injunction is selected, so that the opening card finds its violation.
            m_screens.reply(QStringLiteral("GET"), violationsPath,
                            R"({"results":[{"id":"v1","injunction_id":"I1","description":"Первое"}]})");
            m_screens.list.selectInjunction(QStringLiteral("I1"));
            // Both conditions are needed: a page alone may come while loading still runs, and an
            // idle indicator alone may be seen before loading has begun.
            step(QTest::qWaitFor([this] { return !m_screens.pages.isEmpty() && !m_screens.info.isBlockInput(); },
                                 EventWait::limitMs));
        }
        // Comes last, so that messages shown while the list and card load are not recorded.
        watch(&m_screens.info);
    }

    TestHttpServer &server() override { return m_screens.server(); }
    QString settingsFile() const override { return m_screens.client.transport.settings.store->userFilePath(); }
    void press() override
    {
        // The callback is the only thing that raises m_loaded, so successes() stays 0 until a load
        // started here calls it.
        if (m_card)
            m_screens.card.loadViolations([this] { ++m_loaded; });
        else
            m_screens.list.loadInjunctions(true, [this] { ++m_loaded; });
    }
    int successes() const override { return m_loaded; }
    QString page() const override
    {
        // The violations' texts are added to the snapshots of both models. The setup gives
        // "Первое" and the table's replies give "Второе", so the text tells which reply the card
        // shows.
        QStringList violations;
        for (int row = 0; row < m_screens.card.violationsCount(); ++row)
            violations << m_screens.card.violationDescription(row);
        return QStringList{ReplyRoadSnapshots::object(&m_screens.list), ReplyRoadSnapshots::object(&m_screens.card),
                           violations.join(QLatin1Char(','))}
            .join(QLatin1Char('\n'));
    }

private:
    bool m_card;
    InjunctionScreens m_screens;
    int m_loaded = 0;
};

// The 5 in the path is the activity type the scene passes to openActivities.
const QString activitiesPath = QStringLiteral("/api/v1/actor/activity_type/5/appeals");

/** The activities of type 5 listed from the server with "P1" alone, searched again from the list page. */
class ActivitiesScene : public ReplyRoadScene
{
public:
    ActivitiesScene()
    {
        m_fixture.server().setReply(QStringLiteral("GET"), activitiesPath, 200,
                                    R"({"content":[{"id":"P1","vask_id":"P1","short_name":"Проверка P1"}]})");
        // The spy has to exist before the call, or a page pushed during it would be missed. wait()
        // sees only signals sent after it starts, so the count is checked too.
        QSignalSpy pushed(&m_fixture.router, &GlobalRouter::pushActivitiesList);
        MetaCall::invoke(&m_list, "openActivities", {5, 0});
        step(pushed.wait(EventWait::limitMs) || pushed.count() > 0);
        step(QTest::qWaitFor([this] { return m_fixture.busyBalanced(); }, EventWait::limitMs));
        watch(&m_fixture.info);
        // Connected after the first load, so the reset that brought in "P1" is not counted.
        QObject::connect(&m_list, &QAbstractItemModel::modelReset, [this] { ++m_listed; });
    }
    // The view type is put back in the destructor's body, which runs while the list and the
    // fixture it points to still exist.
    ~ActivitiesScene() override { m_list.setIsCompletedViewType(false); }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override { return m_fixture.settings()->userFilePath(); }
    void press() override { MetaCall::invoke(&m_list, "searchActivitiesPage", {QStringLiteral("Проверка")}); }
    int successes() const override { return m_listed; }
    QString page() const override { return ReplyRoadSnapshots::object(&m_list); }

private:
    mutable ActivityFixture m_fixture;
    // Declared after the fixture because it is built from the fixture's parts. Members are
    // destroyed in reverse order, so the list goes before the objects it points to.
    ActivitiesListModel m_list{&m_fixture.info,       &m_fixture.networkState, &m_fixture.router,
                               &m_fixture.activities, &m_fixture.model,        m_fixture.settings()};
    int m_listed = 0;
};

const QString signersPath = QStringLiteral("/api/v1/actor/sign_requests/signers");

/**
 * The signers dialog of execution 5 with the user and a stored signer listed, the organisation's persons
 * asked again by its registration number.
 */
class SignersScene : public ReplyRoadScene
{
public:
    SignersScene()
    {
        m_fixture.storeSigner(1111, 222222, 500, QStringLiteral("Петров Пётр Петрович"), 0, 9);
        m_fixture.eds.setForComponent(5, QString(), {});
        MetaCall::invoke(&m_fixture.eds, "getSignRequestSigners", {QString()});
        // Checked without waiting, so the user and the stored signer have to be listed by the time
        // the call returns.
        step(MetaCall::invoke(&m_fixture.eds, "getSignSignersListSize").toInt() == 2);
        watch(&m_fixture.info);
        // Needs the watch() above: without recorded errors, a load that failed would count as a
        // quiet end.
        countQuietEnds(&m_fixture.info, &m_listed);
    }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override { return m_fixture.settings()->userFilePath(); }
    void press() override { MetaCall::invoke(&m_fixture.eds, "getSignRequestSigners", {QStringLiteral("1027700132195")}); }
    int successes() const override { return m_listed; }
    QString page() const override
    {
        // Gives one line for each candidate, its name and state parted by "|", in the order of the
        // list. A changed state shows here as much as an added or lost person.
        QStringList candidates;
        const int count = MetaCall::invoke(&m_fixture.eds, "getSignSignersListSize").toInt();
        for (int index = 0; index < count; ++index)
            candidates << MetaCall::invoke(&m_fixture.eds, "getSignSignerName", {index}).toString() + QLatin1Char('|')
                    + MetaCall::invoke(&m_fixture.eds, "getSignSignerState", {index}).toString();
        return candidates.join(QLatin1Char('\n'));
    }

private:
    mutable SignersFixture m_fixture;
    int m_listed = 0;
};

// The id is pasted in as raw JSON: 31 gives a number, and "31" with its quotes gives text, which
// is this road's wrong type.
QByteArray signersWithId(const QByteArray &id)
{
    return R"([{"id":)" + id + R"(,"label":"Орлов А. А.","esia_oid":"700"}])";
}

QByteArray activitiesWithId(const QByteArray &id)
{
    return R"({"total_pages":1,"content":[{"id":)" + id + R"(,"vask_id":"P2","short_name":"Проверка P2"}]})";
}

// Only the id varies; the other members stay valid, so a refusal can be put down to the id alone.
QByteArray injunctionsWithId(const QByteArray &id)
{
    return R"({"results":[{"id":)" + id + R"(,"erknm_knm_id":"I3","planned_fix_date":"2025-06-01"}]})";
}

// The injunction is pasted in as raw JSON too and defaults to the open card's "I1". Passing "I2"
// gives a well-formed list that belongs to another card.
QByteArray violationsWithId(const QByteArray &id, const QByteArray &injunction = "\"I1\"")
{
    return R"({"results":[{"id":)" + id + R"(,"injunction_id":)" + injunction + R"(,"description":"Второе"}]})";
}

} // namespace

QList<ReplyRoad> recordListReplyRoads()
{
    // Used by the injunctions and signers roads; the violations and activities pages show texts of
    // their own.
    const QString failure = QStringLiteral("Сервер не вернул список");
    // The rows are filled by position, so the signers row has to spell out false for its own text
    // to reach the flag for an empty list. Where ids are text, the wrong type is an object such as
    // {"value":"I3"}, while 0 and -1 go in as numbers. In the rows with one usable record and one
    // without its id, the whole list is to be refused, not just the incomplete record.
    return {
        {QStringLiteral("getInjunctionsList"), QStringLiteral("GET"), injunctionsPath, injunctionsWithId("\"I3\""),
         injunctionsWithId("{\"value\":\"I3\"}"), injunctionsWithId("0"), injunctionsWithId("-1"), failure,
         [] { return std::unique_ptr<ReplyRoadScene>(new InjunctionsScene(false)); },
         {{"a bare list", R"([{"id":"I3","erknm_knm_id":"I3"}])"},
          {"another record", R"({"id":"I3","erknm_knm_id":"I3"})"},
          {"results of the wrong type", R"({"results":{"id":"I3"}})"},
          {"one usable, one without its id", R"({"results":[{"id":"I3"},{"erknm_knm_id":"I4"}]})"}}},
        // The card tells every failed load with its own text; the reason goes to the log.
        {QStringLiteral("getViolations"), QStringLiteral("GET"), violationsPath, violationsWithId("\"v2\""),
         violationsWithId("{\"value\":\"v2\"}"), violationsWithId("0"), violationsWithId("-1"),
         QStringLiteral("Не удалось загрузить список нарушений"),
         [] { return std::unique_ptr<ReplyRoadScene>(new InjunctionsScene(true)); },
         {{"a bare list", R"([{"id":"v2","injunction_id":"I1"}])"},
          {"another record", R"({"id":"v2","injunction_id":"I1"})"},
          {"another injunction's violations", violationsWithId("\"v2\"", "\"I2\"")}},
         {},
         true},
        // The list page tells every failed load with its own text; the reason goes to the log.
        {QStringLiteral("getActivitiesList"), QStringLiteral("GET"), activitiesPath, activitiesWithId("\"P2\""),
         activitiesWithId("{\"value\":\"P2\"}"), activitiesWithId("0"), activitiesWithId("-1"),
         QStringLiteral("Не удалось загрузить список мероприятий"),
         [] { return std::unique_ptr<ReplyRoadScene>(new ActivitiesScene()); },
         {{"a bare list", R"([{"id":"P2","vask_id":"P2"}])"},
          {"another record", R"({"id":"P2","vask_id":"P2"})"},
          {"one usable, one without its id", R"({"content":[{"id":"P2"},{"vask_id":"P3"}]})"}},
         {},
         true},
        // An empty list is an organisation without persons to offer: the stored signers stay listed.
        {QStringLiteral("getSignRequestSigners"), QStringLiteral("GET"), signersPath, signersWithId("31"),
         signersWithId("\"31\""), signersWithId("0"), signersWithId("-1"), failure,
         [] { return std::unique_ptr<ReplyRoadScene>(new SignersScene()); },
         {{"another record", R"({"id":31,"label":"Орлов А. А.","esia_oid":"700"})"},
          {"one usable, one without its id", R"([{"id":31,"label":"Орлов А. А."},{"label":"Белов Б. Б."}])"}},
         {},
         false,
         true},
    };
}
