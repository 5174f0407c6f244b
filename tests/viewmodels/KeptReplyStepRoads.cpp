#include "KeptReplySendingScene.h"

namespace {

/** The form of step "t1" of appeal "ap" opened on the execution screen, answered and ready to send. */
class StepAnswersScene : public ExecutionSendingScene
{
public:
    StepAnswersScene() { step(m_fixture->storeReadyActivity() < -1); }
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
