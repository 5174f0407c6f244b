/*
 * Builds the table rows for list replies: support issues and their dimensions, notifications,
 * address suggestions and pages of a collection. Most scenes first bring a page to a known state
 * from replies set on the fixture's server and start counting after that; press() then asks again
 * or asks for more, successes() tells whether a result arrived, and page() gives what is held as
 * text. Small helpers put one raw id or name into an otherwise fixed reply, and listRoad joins
 * these replies to a scene in a row.
 */
#include "ChoiceFixture.h"
#include "EventWait.h"
#include "KeptReplyAccountScene.h"
#include "KeptReplyScenes.h"
#include "MetaCall.h"

#include "api/dimensions/DimensionsRequest.h"
#include "api/dimensions/VaskDimensionData.h"
#include "api/notifications/PagingResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString issuesPath = QStringLiteral("/api/v1/support/issues");
const QString supportDimensionsPath = QStringLiteral("/api/v1/support/dimensions");
const QString notificationsPath = QStringLiteral("/api/v1/actor/notifications");

// Project 1 and its topic 10 are the ones the issues below refer to, so the numbers in the two
// replies have to change together.
const QByteArray supportProjects =
    R"([{"id":1,"name":"Мобильное приложение","support_topics":[{"id":10,"name":"Вход"}]}])";
const QByteArray threeIssues = R"([{"id":5,"ticket":"T-5","support_project_id":1,"support_topic_id":10},
                                   {"id":6,"ticket":"T-6","support_project_id":1,"support_topic_id":10},
                                   {"id":7,"ticket":"T-7","support_project_id":1,"support_topic_id":10}])";

/** Inspector 7 signed in with a list page shown; the list shown anew counts as a success. */
class SignedInScene : public SignedInAccountScene
{
public:
    int successes() const override { return m_shown; }

protected:
    // Nothing here raises it: a derived scene connects its own page's signal, and does so after
    // the first load, so that load is not counted.
    int m_shown = 0;
};

/** The support list shown with the issues 5, 6 and 7 of the one project, loaded again. */
class SupportListScene : public SignedInScene
{
public:
    // One press serves two rows, getSupportIssues and getDimensions, so both paths need a good
    // reply; a row that varies one of them still relies on the other.
    SupportListScene()
    {
        server().setReply(QStringLiteral("GET"), supportDimensionsPath, 200, supportProjects);
        server().setReply(QStringLiteral("GET"), issuesPath, 200, threeIssues);
        f->supportListModel.loadIssues();
        step(QTest::qWaitFor([this] { return f->supportListModel.rowCount() == 3 && !f->info.isBlockInput(); },
                             EventWait::limitMs));
        QObject::connect(&f->supportListModel, &QAbstractItemModel::modelReset, [this] { ++m_shown; });
    }

    void press() override { invoke(&f->supportListModel, "loadIssues"); }
    QString page() const override
    {
        // The interactor's two sizes are added to the model's snapshot, so stored issues or
        // dimensions that were lost or doubled show up even where the model looks the same.
        return QStringList{ReplyRoadSnapshots::object(&f->supportListModel),
                           QString::number(f->supportInteractor.issues().size()),
                           QString::number(f->supportInteractor.dimensions().size())}
            .join(QLatin1Char('\n'));
    }
};

// The id is a QJsonValue so that a row can pass a number or a text; the other fields stay good.
QJsonObject notification(const QJsonValue &id)
{
    return QJsonObject{{"id", id}, {"title", "Новое задание"}, {"body", "Задание 5"}, {"updated_at", 1700000000},
                       {"is_new", true}, {"notification_group_name", QString()}, {"dimensions", QJsonArray()}};
}

QByteArray historyOf(const QJsonArray &notifications)
{
    // The totals follow from the array, so the reply never contradicts itself: two notifications
    // give total_elements 2 and unread_count 2, on one page numbered 0.
    return QJsonDocument(QJsonObject{{"notifications", notifications},
                                     {"total_elements", notifications.size()},
                                     {"total_pages", 1},
                                     {"page", 0},
                                     {"unread_count", notifications.size()}})
        .toJson(QJsonDocument::Compact);
}

/** The notification history shown with notifications 1 and 2, loaded again. */
class NotificationsScene : public SignedInScene
{
public:
    // The usable reply of its row, historyWithId(3), again holds two unread notifications. The
    // press therefore counts as a success only if unseenCountChanged comes even though the number
    // is the same as before.
    NotificationsScene()
    {
        server().setReply(QStringLiteral("GET"), notificationsPath, 200,
                          historyOf({notification(1), notification(2)}));
        invoke(&f->notificationsModel, "loadNotifications");
        step(QTest::qWaitFor(
            [this] { return f->notificationsModel.rowCount() == 2 && !f->info.isBlockInput(); }, EventWait::limitMs));
        // A failed load shows the stored history again: only a load that went through counts what is unread.
        QObject::connect(&f->notificationsModel, &NotificationsModel::unseenCountChanged, [this] { ++m_shown; });
    }

    void press() override { invoke(&f->notificationsModel, "loadNotifications"); }
    QString page() const override { return ReplyRoadSnapshots::object(&f->notificationsModel); }
};

/** The address component of a shown question, its suggestions those of an earlier search. */
class AddressScene : public ReplyRoadScene
{
public:
    explicit AddressScene(bool byPart)
        : m_fixture(std::make_unique<ComponentFixture>())
        , m_byPart(byPart)
    {
        ReserveData reserve = ComponentFixture::numbers();
        // Number 31 is used again to look the component up, so the two must agree.
        reserve.components << ExecutionFixture::component(31, ComponentType::Address, 1, 101, 8);
        m_fixture->show(reserve);
        m_address = m_fixture->shown(31);
        step(m_address != nullptr);
        watch(&m_fixture->info);
        // path() depends on m_byPart, which the initializer list has already set, so the reply
        // lands on the path that press() will ask.
        server().setReply(QStringLiteral("GET"), path(), 200, R"([{"full_address":"г Тверь, ул Советская, д 3"}])");
        // The spy has to exist before the press, or an early signal would be missed. The signal is
        // named as text because m_address is a plain QObject pointer.
        QSignalSpy updated(m_address, SIGNAL(filterResultUpdated()));
        // A virtual call in a constructor reaches this class's own press(), not an override in a
        // class derived from it.
        press();
        step(updated.wait(EventWait::limitMs));
        // A second spy, made once the first search has been answered, starts at zero and so leaves
        // that search out of successes().
        m_shown = std::make_unique<QSignalSpy>(m_address, SIGNAL(filterResultUpdated()));
    }

    QString path() const
    {
        return m_byPart ? QStringLiteral("/api/v3/addresses/components/") : QStringLiteral("/api/v3/addresses/");
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    void press() override
    {
        if (m_byPart)
            invoke(m_address, "searchByComponentsRequest", {QStringLiteral("city"), QStringLiteral("Тв")});
        else
            invoke(m_address, "searchBySearchFieldRequest", {QStringLiteral("ул")});
    }
    // Until the constructor has made the spy there is nothing to count, and the answer is 0.
    int successes() const override { return m_shown ? m_shown->count() : 0; }
    QString page() const override
    {
        QStringList text{ReplyRoadSnapshots::object(m_address)};
        // The suggestions are reached through calls by index, from 0 to size - 1, so they are
        // added to the snapshot one by one; with none, the snapshot stands alone.
        const int size = invoke(m_address, "filterSearchResultSize").toInt();
        for (int i = 0; i < size; ++i)
            text << invoke(m_address, "filterSearchResultAtFullName", {i}).toString();
        return text.join(QLatin1Char('\n'));
    }

private:
    std::unique_ptr<ComponentFixture> m_fixture;
    bool m_byPart;
    // Points to what the fixture shows; the scene does not delete it.
    QObject *m_address = nullptr;
    /** The suggestions shown anew. */
    std::unique_ptr<QSignalSpy> m_shown;
};

/** The external list of a shown question with its first page of the collection, asked for its next one. */
class CollectionScene : public ReplyRoadScene
{
public:
    CollectionScene()
        : m_fixture(std::make_unique<ChoiceFixture>())
    {
        m_fixture->show(ChoiceFixture::choices());
        m_list = m_fixture->shown(33);
        step(m_list != nullptr);
        watch(&m_fixture->info);
        server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                          ChoiceFixture::page({{"a1", "Растениеводство"}}));
        m_list->setProperty("isEditing", true);
        invoke(m_list, "loadStartPageValues");
        // The order matters: settled() runs the event loop until the load ends, and rows read
        // before that would lack the reply's value. One row, "a1", is the state that successes()
        // compares with.
        step(settled() && ChoiceFixture::rows(m_list).size() == 1);
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    void press() override { invoke(m_list, "loadMoreValues"); }
    /** The page's rows grew by the next page's values. */
    int successes() const override { return settled() && ChoiceFixture::rows(m_list).size() > 1 ? 1 : 0; }
    QString page() const override { return ChoiceFixture::rows(m_list).join(QLatin1Char('\n')); }

private:
    bool settled() const
    {
        // A load that outlasts the limit gives false, which successes() turns into 0. A property
        // name the object does not have would read as false and look settled at once, so the name
        // must match the component's.
        return QTest::qWaitFor([this] { return !m_list->property("loadingIsOngoing").toBool(); }, EventWait::limitMs);
    }

    std::unique_ptr<ChoiceFixture> m_fixture;
    QObject *m_list = nullptr;
};

/**
 * A page of a collection asked without a filter, which no page asks for yet: its operation called
 * directly, its error shown as a page would show it, and what it gives kept as a page would keep it.
 */
class PlainCollectionScene : public ReplyRoadScene
{
public:
    // No first load is made, so page() is empty until a reply is taken.
    PlainCollectionScene()
        : m_fixture(std::make_unique<ChoiceFixture>())
    {
        watch(&m_fixture->info);
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    void press() override
    {
        // Copied into a local so that the error callback holds the model's address and not the
        // scene.
        InfoConnectionsModel *info = &m_fixture->info;
        m_fixture->client.repository->getVaskDimensions(
            DimensionsRequest(QStringLiteral("okved"), QString(), 0, {}),
            [this](const QList<VaskDimensionData> &values, const PagingResponse &) {
                // Values are added to those already kept, so a second usable reply would repeat
                // them. A line is the id, a blank and the name, such as "a2 Животноводство".
                for (const VaskDimensionData &value : values)
                    m_kept << value.vaskId + QLatin1Char(' ') + value.name;
                // Counts replies, not values: an empty page handed on here would still be a
                // success.
                ++m_received;
            },
            [info](const QString &message) { info->showErrorMessageUi(message); });
    }
    int successes() const override { return m_received; }
    QString page() const override { return m_kept.join(QLatin1Char('\n')); }

private:
    std::unique_ptr<ChoiceFixture> m_fixture;
    QStringList m_kept;
    int m_received = 0;
};

QByteArray issuesWithId(const QByteArray &id)
{
    // Issue 5 is always good and only the second id varies, so a bad id tests whether the good
    // issue beside it is taken alone. The id is raw JSON: 8 is a number, while "8" with quotes is
    // the wrong type.
    return R"([{"id":5,"ticket":"T-5","support_project_id":1,"support_topic_id":10},{"id":)" + id
        + R"(,"ticket":"T-8","support_project_id":1,"support_topic_id":10}])";
}

QByteArray projectsWithId(const QByteArray &id)
{
    // The varied project is the only one, so unlike the issues there is no good record beside it.
    return R"([{"id":)" + id + R"(,"name":"Портал","support_topics":[{"id":10,"name":"Вход"}]}])";
}

QByteArray historyWithId(const QJsonValue &id)
{
    // Goes through historyOf, so the totals count both notifications, the bad one included.
    return historyOf({notification(1), notification(id)});
}

QByteArray addressesNamed(const QByteArray &fullAddress)
{
    // Addresses carry no id, so the full address is what varies. It must be a text, which makes
    // the bare 2, 0 and -1 all numbers in its place.
    return R"([{"full_address":"г Москва, ул Тверская, д 1","city":"г Москва"},{"full_address":)" + fullAddress
        + R"(,"city":"г Казань"}])";
}

QByteArray collectionWithId(const QByteArray &vaskId)
{
    // Here the id is a text, the reverse of the issues: "a3" in quotes is usable and a bare 3 is
    // the wrong type.
    return R"({"content":[{"vask_id":"a2","name":"Животноводство","code":"13"},{"vask_id":)" + vaskId
        + R"(,"name":"Рыболовство","code":"14"}],"total_pages":2,"total_elements":9})";
}

/** The transport's text for a reply without the list's shape begins as the readers' texts for an unnamed item do. */
const QString listFailure = QStringLiteral("Сервер не вернул список");

ReplyRoad listRoad(const QString &operation, const QString &method, const QString &path, const QByteArray &usable,
                   const QByteArray &wrongType, const QByteArray &zero, const QByteArray &negative,
                   const std::function<std::unique_ptr<ReplyRoadScene>()> &scene, const QByteArray &another,
                   bool bareArray, const QString &variant = {})
{
    ReplyRoad road{operation, method, path, usable, wrongType, zero, negative, listFailure, scene,
                   {{"another record", another}}, variant};
    // bareArray says that the reply is an array at its top level, so that an empty list is a
    // well-formed answer. The history and the collections wrap their list in an object, and their
    // rows pass false.
    road.emptyListAnswers = bareArray;
    return road;
}

} // namespace

QList<ReplyRoad> searchAndSupportListReplyRoads()
{
    const QString collectionPath = ChoiceFixture::dimensionsPath();
    // Serves as the other record in all seven rows: it is one object, neither an array nor an
    // object with "notifications" or "content", so it has the shape of none of the lists.
    const QByteArray anIssue = R"({"id":9,"ticket":"T-9","support_project_id":1})";
    // made<>() passes its arguments on to the scene: false and true choose between the two address
    // searches, which share one class. The last two rows have the same path and replies but differ
    // in method and scene, POST for the filtered page and GET for the plain one.
    return {
        listRoad(QStringLiteral("getSupportIssues"), QStringLiteral("GET"), issuesPath, issuesWithId("8"),
                 issuesWithId("\"8\""), issuesWithId("0"), issuesWithId("-1"), made<SupportListScene>(), anIssue,
                 true),
        listRoad(QStringLiteral("getDimensions"), QStringLiteral("GET"), supportDimensionsPath, projectsWithId("2"),
                 projectsWithId("\"2\""), projectsWithId("0"), projectsWithId("-1"), made<SupportListScene>(),
                 anIssue, true),
        listRoad(QStringLiteral("getNotificationHistory"), QStringLiteral("GET"), notificationsPath,
                 historyWithId(3), historyWithId(QStringLiteral("3")), historyWithId(0), historyWithId(-1),
                 made<NotificationsScene>(), anIssue, false),
        listRoad(QStringLiteral("getAddresses"), QStringLiteral("GET"), QStringLiteral("/api/v3/addresses/"),
                 addressesNamed("\"г Казань, ул Баумана, д 2\""), addressesNamed("2"), addressesNamed("0"),
                 addressesNamed("-1"), made<AddressScene>(false), anIssue, true),
        listRoad(QStringLiteral("getAddressesByComponent"), QStringLiteral("GET"),
                 QStringLiteral("/api/v3/addresses/components/"), addressesNamed("\"г Казань\""), addressesNamed("2"),
                 addressesNamed("0"), addressesNamed("-1"), made<AddressScene>(true), anIssue, true),
        listRoad(QStringLiteral("getVaskDimensionsWithFilter"), QStringLiteral("POST"), collectionPath,
                 collectionWithId("\"a3\""), collectionWithId("3"), collectionWithId("0"), collectionWithId("-1"),
                 made<CollectionScene>(), anIssue, false),
        listRoad(QStringLiteral("getVaskDimensions"), QStringLiteral("GET"), collectionPath,
                 collectionWithId("\"a3\""), collectionWithId("3"), collectionWithId("0"), collectionWithId("-1"),
                 made<PlainCollectionScene>(), anIssue, false),
    };
}
