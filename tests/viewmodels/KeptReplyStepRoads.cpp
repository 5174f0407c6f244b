#include "KeptReplyRoads.h"
#include "MetaCall.h"
#include "SendingFixture.h"

#include <QSignalSpy>

namespace {

/** The form of step "t1" of appeal "ap" opened on the execution screen, answered and ready to send. */
class StepAnswersScene : public ReplyRoadScene
{
public:
    StepAnswersScene()
        : m_fixture(std::make_unique<SendingFixture>())
    {
        step(m_fixture->storeReadyActivity() < -1);
        watch(&m_fixture->parts.info);
        QObject::connect(&m_fixture->model, &TaskProgressViewModel::sendAnswersIsSuccess, [this] { ++m_sent; });
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    void press() override { MetaCall::invoke(&m_fixture->model, "sendAnswers"); }
    int successes() const override { return m_sent; }
    QString page() const override
    {
        QStringList text{ReplyRoadSnapshots::object(&m_fixture->model)};
        text << QStringLiteral("execution %1").arg(m_fixture->model.executionId());
        text.append(m_fixture->pops);
        return text.join(QLatin1Char('\n'));
    }

private:
    std::unique_ptr<SendingFixture> m_fixture;
    int m_sent = 0;
};

} // namespace

QList<ReplyRoad> stepAnswersReplyRoads()
{
    return {
        {QStringLiteral("sendAnswersToVask"), QStringLiteral("PUT"),
         QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update"),
         R"({"appeal_id":"ap","event_id":"e1","subservice_id":"s","subservice_guid":"sg"})",
         R"({"appeal_id":{"id":"ap"},"event_id":"e1"})", R"({"appeal_id":0,"event_id":"e1"})",
         R"({"appeal_id":-1,"event_id":"e1"})",
         QStringLiteral("Сервер не подтвердил приём ответов: данные не изменены"),
         [] { return std::unique_ptr<ReplyRoadScene>(new StepAnswersScene); },
         {{"another appeal", R"({"appeal_id":"ap2","event_id":"e1","subservice_id":"s","subservice_guid":"sg"})"}}},
    };
}
