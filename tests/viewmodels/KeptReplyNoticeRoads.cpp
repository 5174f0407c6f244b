/*
 * Builds the table rows for replies to notice requests; a row joins one server operation to a
 * usable reply, several refused ones and the scene that makes the request. A scene first gives the
 * fixture's server its replies, loads the list of notice "K", waits until the page takes input
 * again and then starts counting, so that what it counts comes from press(). The other two scenes
 * derive from SubmissionsScene and start from that same list. One function returns the rows for a
 * single submission, the other those for lists, and a row's factory makes a new scene on each
 * call.
 */
#include "../interactors/TaskDetailsFixture.h"
#include "EventWait.h"
#include "KeptReplyRoads.h"
#include "MetaCall.h"

#include "common/pages/GlobalRouter.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "api/notices/ServerNoticeData.h"
#include "interactors/notices/NoticesInteractor.h"
#include "viewmodels/lists/NoticeSubmissionsListModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString submissionsPath = QStringLiteral("/api/v3/notices/K/submissions");

/** What the user does on the submissions page. */
enum class SubmissionsPress
{
    Open,
    Create,
    NextPage,
};

/** The submissions of notice "K", "s0" and "s1", listed on their page. */
class SubmissionsScene : public ReplyRoadScene
{
public:
    // The replies are set before loadSubmissions, since the request it starts is answered from
    // them. The wait asks for two rows and for unblocked input, because a press made while input
    // is still blocked would not be the press of a settled page.
    explicit SubmissionsScene(SubmissionsPress press)
        : m_press(press)
    {
        server().setReply(QStringLiteral("GET"), submissionsPath, 200,
                          R"([{"id":"s0","status":"in_process"},{"id":"s1","status":"in_process"}])");
        // Creating a submission asks for the forms before its POST, so this reply must be in place
        // before the Create press; the one form "f1" is then the first one.
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/forms"), 200, R"([{"id":"f1"}])");
        m_model.loadSubmissions(QStringLiteral("K"));
        step(QTest::qWaitFor([this] { return m_model.rowCount() == 2 && !m_info.isBlockInput(); }, EventWait::limitMs));
        watch(&m_info);
        // Connected after the wait, so a signal sent while the page was being set up is not in
        // m_loaded.
        QObject::connect(&m_model, &NoticeSubmissionsListModel::submissionDataLoaded, [this] { ++m_loaded; });
        // The next page's press hands m_loaded to countQuietEnds as well; opening and creating are
        // counted by submissionDataLoaded alone.
        if (m_press == SubmissionsPress::NextPage)
            countQuietEnds(&m_info, &m_loaded);
    }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override
    {
        // Inside a const method m_fixture is const too; the cast lets settings() be called on it,
        // and only the file's path is read.
        return const_cast<TaskDetailsFixture &>(m_fixture).settings()->userFilePath();
    }
    void press() override
    {
        switch (m_press) {
        case SubmissionsPress::Open:
            // Row 0 is "s0", so the request goes to submissionsPath + "/s0", the path of the
            // getSubmissionAnswers row.
            invoke(&m_model, "selectSubmission", {0});
            break;
        case SubmissionsPress::Create:
            invoke(&m_model, "onAddSubmissionClicked");
            break;
        case SubmissionsPress::NextPage:
            invoke(&m_model, "loadSubmissionsNextPage");
            break;
        }
    }
    int successes() const override { return m_loaded; }
    QString page() const override { return ReplyRoadSnapshots::object(&m_model); }

protected:
    SubmissionsPress m_press;
    // Stands before the interactors and the model because they take raw pointers into it: members
    // are built from top to bottom and destroyed in reverse, so the fixture outlives its users.
    // The same holds for m_info, m_networkState and m_router, which must stay above m_model.
    TaskDetailsFixture m_fixture;
    NoticesInteractor m_noticesInteractor{m_fixture.client.repository.get(), &m_fixture.paths, m_fixture.interactor.get(),
                                m_fixture.tasks.get()};
    CDBNetworkManager m_networkManager;
    NetworkStateInteractor m_networkState{m_fixture.client.repository.get(), &m_networkManager};
    InfoConnectionsModel m_info;
    GlobalRouter m_router;
    NoticeSubmissionsListModel m_model{&m_info, &m_networkState, &m_router, &m_noticesInteractor, m_fixture.settings()};
    int m_loaded = 0;
};

/** A new submission of notice "K": its forms are asked first, then the submission of the first one. */
class NewSubmissionScene : public SubmissionsScene
{
public:
    // The row that uses this scene varies the reply with the forms, so the POST that follows needs
    // a good reply of its own, or the press could not reach submissionDataLoaded. The
    // createNewSubmission row supplies the POST's reply itself and uses the base scene.
    NewSubmissionScene()
        : SubmissionsScene(SubmissionsPress::Create)
    {
        server().setReply(QStringLiteral("POST"), submissionsPath, 200, noticeSubmissionReply());
    }
};

/**
 * The notices as their use case hands them on: no page lists them yet, so the scene holds the last
 * list it was given and tells the failure as a page would.
 */
class NoticesScene : public SubmissionsScene
{
public:
    // Open is passed to keep countQuietEnds out; press() is overridden, so no submission is
    // opened.
    NoticesScene()
        : SubmissionsScene(SubmissionsPress::Open)
    {
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices"), 200,
                          R"([{"id":1,"name":"Первое","key":"K"}])");
        load();
        step(QTest::qWaitFor([this] { return m_listed == 1; }, EventWait::limitMs));
        // The set-up load has raised the counter to 1; without the reset it would pass for a
        // success of the press.
        m_listed = 0;
    }

    void press() override { load(); }
    int successes() const override { return m_listed; }
    QString page() const override { return m_notices.join(QLatin1Char('\n')); }

private:
    void load()
    {
        // Both callbacks use this scene, so it must outlive the request. A failure leaves
        // m_notices and m_listed untouched and goes to m_info, which the base constructor watches.
        m_noticesInteractor.loadNotices(
            [this](const QList<ServerNoticeData> &notices) {
                // A new list replaces the old one, so loading the same notices twice gives the
                // same page text.
                m_notices.clear();
                for (const ServerNoticeData &notice : notices)
                    m_notices << notice.id + QLatin1Char('/') + notice.key + QLatin1Char('/') + notice.name;
                ++m_listed;
            },
            [this](const QString &message) { m_info.showErrorMessageUi(message); });
    }

    QStringList m_notices;
    int m_listed = 0;
};

/** The submission reply with the id of its execution written as given. */
QByteArray submissionWithId(const QJsonValue &id)
{
    // Starts from the good reply and changes one nested value, so the id is the sole reason for a
    // different outcome. The id keeps its JSON type: 0 is written as a number, "exec-7f3a" as
    // text.
    QJsonObject reply = QJsonDocument::fromJson(noticeSubmissionReply()).object();
    QJsonObject execution = reply.value(QStringLiteral("execution")).toObject();
    execution.insert(QStringLiteral("id"), id);
    // toObject() gave a copy, so the changed execution has to be put back or the reply would keep
    // its old id.
    reply.insert(QStringLiteral("execution"), execution);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

QList<ReplyRoad> noticeReplyRoads()
{
    const QString failure = QStringLiteral("Сервер не передал идентификатор выполнения");
    // Cases beyond the wrong type, zero and negative replies; the second id is one blank, not a
    // text of length zero.
    const QList<QPair<QByteArray, QByteArray>> refused{
        {"without its execution", noticeSubmissionReply(false)},
        {"an empty execution id", submissionWithId(QStringLiteral(" "))}};
    // The values are positional: operation, method, path, usable reply, wrong type, zero,
    // negative, failure text, scene, further refused replies. The wrong type wraps the good id in
    // an object, {"value":"exec-7f3a"}.
    return {
        {QStringLiteral("getSubmissionAnswers"), QStringLiteral("GET"), submissionsPath + QStringLiteral("/s0"),
         submissionWithId(QStringLiteral("exec-7f3a")), submissionWithId(QJsonObject{{"value", "exec-7f3a"}}),
         submissionWithId(0), submissionWithId(-1), failure,
         [] { return std::unique_ptr<ReplyRoadScene>(new SubmissionsScene(SubmissionsPress::Open)); }, refused},
        {QStringLiteral("createNewSubmission"), QStringLiteral("POST"), submissionsPath,
         submissionWithId(QStringLiteral("exec-7f3a")), submissionWithId(QJsonObject{{"value", "exec-7f3a"}}),
         submissionWithId(0), submissionWithId(-1), failure,
         [] { return std::unique_ptr<ReplyRoadScene>(new SubmissionsScene(SubmissionsPress::Create)); }, refused},
    };
}

namespace {

QByteArray submissionPage(const QString &id)
{
    // The id is pasted in as raw JSON, so a text must bring its own quotes: "s2" with quotes gives
    // a text id, 0 without them a number.
    return QStringLiteral(R"([{"id":%1,"status":"in_process"}])").arg(id).toUtf8();
}

} // namespace

QList<ReplyRoad> noticeListReplyRoads()
{
    const QString failure = QStringLiteral("Сервер не вернул список");
    // A bare object where a list is expected, though its fields are those of a good submission.
    const QByteArray anotherRecord = R"({"id":"s2","status":"in_process"})";
    const auto notice = [](const QString &key) {
        return QStringLiteral(R"([{"id":1,"name":"Первое","key":%1}])").arg(key).toUtf8();
    };
    const auto form = [](const QString &id) { return QStringLiteral(R"([{"id":%1,"name":"Форма"}])").arg(id).toUtf8(); };
    // The key varies here, while the id stays 1. The usable key "K2" differs from the "K" already
    // listed, so page() changes when the reply is taken.
    ReplyRoad notices{QStringLiteral("getNotices"), QStringLiteral("GET"), QStringLiteral("/api/v3/notices"),
                      notice(QStringLiteral(R"("K2")")), notice(QStringLiteral(R"({"value":"K2"})")),
                      notice(QStringLiteral("0")), notice(QStringLiteral("-1")), failure,
                      [] { return std::unique_ptr<ReplyRoadScene>(new NoticesScene()); },
                      {{"another record", R"({"id":1,"name":"Первое","key":"K2"})"},
                       {"a notice without its key", R"([{"id":1,"name":"Первое"}])"},
                       {"a list of numbers", "[1,2]"}}};
    notices.emptyListAnswers = true;
    ReplyRoad forms{QStringLiteral("getNoticeForms"), QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/forms"),
                    form(QStringLiteral(R"("f2")")), form(QStringLiteral(R"({"value":"f2"})")),
                    form(QStringLiteral("0")), form(QStringLiteral("-1")), failure,
                    [] { return std::unique_ptr<ReplyRoadScene>(new NewSubmissionScene()); },
                    {{"another record", R"({"id":"f2","name":"Форма"})"},
                     {"a form without its id", R"([{"name":"Форма"}])"}}};
    forms.emptyListAnswers = true;
    // A submission is created for the first form, so an empty list leaves nothing to create, and
    // this text is expected instead of the general failure.
    forms.emptyListTold = QStringLiteral("У уведомления нет форм");
    // The last refused reply puts the good "s2" beside a record without an id: the page is to be
    // refused as a whole, not shown in part.
    ReplyRoad pages{QStringLiteral("getNoticeSubmissions"), QStringLiteral("GET"), submissionsPath,
                    submissionPage(QStringLiteral(R"("s2")")), submissionPage(QStringLiteral(R"({"value":"s2"})")),
                    submissionPage(QStringLiteral("0")), submissionPage(QStringLiteral("-1")), failure,
                    [] { return std::unique_ptr<ReplyRoadScene>(new SubmissionsScene(SubmissionsPress::NextPage)); },
                    {{"another record", anotherRecord},
                     {"a submission without its id", R"([{"status":"in_process"}])"},
                     {"one usable, one without its id", R"([{"id":"s2","status":"in_process"},{"status":"in_process"}])"}}};
    pages.emptyListAnswers = true;
    return {notices, forms, pages};
}
