#include "../interactors/TaskDetailsFixture.h"
#include "KeptReplyRoads.h"
#include "MetaCall.h"

#include "common/pages/GlobalRouter.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/notices/NoticesInteractor.h"
#include "viewmodels/lists/NoticeSubmissionsListModel.h"

#include <QJsonDocument>
#include <QJsonObject>

using MetaCall::invoke;

namespace {

const QString submissionsPath = QStringLiteral("/api/v3/notices/K/submissions");

/** The submissions of notice "K", "s0" and "s1", listed on their page. */
class SubmissionsScene : public ReplyRoadScene
{
public:
    explicit SubmissionsScene(bool create)
        : m_create(create)
    {
        server().setReply(QStringLiteral("GET"), submissionsPath, 200,
                          R"([{"id":"s0","status":"in_process"},{"id":"s1","status":"in_process"}])");
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/forms"), 200, R"([{"id":"f1"}])");
        m_model.loadSubmissions(QStringLiteral("K"));
        step(QTest::qWaitFor([this] { return m_model.rowCount() == 2 && !m_info.isBlockInput(); }, 5000));
        watch(&m_info);
        QObject::connect(&m_model, &NoticeSubmissionsListModel::submissionDataLoaded, [this] { ++m_loaded; });
    }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override
    {
        return const_cast<TaskDetailsFixture &>(m_fixture).settings()->userFilePath();
    }
    void press() override
    {
        if (m_create)
            invoke(&m_model, "onAddSubmissionClicked");
        else
            invoke(&m_model, "selectSubmission", {0});
    }
    int successes() const override { return m_loaded; }
    QString page() const override { return ReplyRoadSnapshots::object(&m_model); }

private:
    bool m_create;
    TaskDetailsFixture m_fixture;
    NoticesInteractor m_notices{m_fixture.client.repository.get(), &m_fixture.paths, m_fixture.interactor.get(),
                                m_fixture.tasks.get()};
    CDBNetworkManager m_networkManager;
    NetworkStateInteractor m_networkState{m_fixture.client.repository.get(), &m_networkManager};
    InfoConnectionsModel m_info;
    GlobalRouter m_router;
    NoticeSubmissionsListModel m_model{&m_info, &m_networkState, &m_router, &m_notices, m_fixture.settings()};
    int m_loaded = 0;
};

/** The submission reply with the id of its execution written as given. */
QByteArray submissionWithId(const QJsonValue &id)
{
    QJsonObject reply = QJsonDocument::fromJson(noticeSubmissionReply()).object();
    QJsonObject execution = reply.value(QStringLiteral("execution")).toObject();
    execution.insert(QStringLiteral("id"), id);
    reply.insert(QStringLiteral("execution"), execution);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace

QList<ReplyRoad> noticeReplyRoads()
{
    const QString failure = QStringLiteral("Сервер не передал идентификатор выполнения");
    const QList<QPair<QByteArray, QByteArray>> refused{
        {"without its execution", noticeSubmissionReply(false)},
        {"an empty execution id", submissionWithId(QStringLiteral(" "))}};
    return {
        {QStringLiteral("getSubmissionAnswers"), QStringLiteral("GET"), submissionsPath + QStringLiteral("/s0"),
         submissionWithId(QStringLiteral("exec-7f3a")), submissionWithId(QJsonObject{{"value", "exec-7f3a"}}),
         submissionWithId(0), submissionWithId(-1), failure,
         [] { return std::unique_ptr<ReplyRoadScene>(new SubmissionsScene(false)); }, refused},
        {QStringLiteral("createNewSubmission"), QStringLiteral("POST"), submissionsPath,
         submissionWithId(QStringLiteral("exec-7f3a")), submissionWithId(QJsonObject{{"value", "exec-7f3a"}}),
         submissionWithId(0), submissionWithId(-1), failure,
         [] { return std::unique_ptr<ReplyRoadScene>(new SubmissionsScene(true)); }, refused},
    };
}
