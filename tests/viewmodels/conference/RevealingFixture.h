#pragma once

#include "../../interactors/conference/ConferenceFixture.h"
#include "../ChoiceFixture.h"
#include "../SystemModelParts.h"
#include "EventWait.h"
#include "RequireWritten.h"

#include "interactors/conference/DataChannelMessageParser.h"
#include "interactors/conference/VKSInteractor.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QJsonArray>
#include <QSignalSpy>

/**
 * Execution 5 on the execution screen, sendable, while the inspector's conference runs with a peer in
 * the room: "Газ" (3) chosen in the single choice 30 (uuid "W") shows the required text 19, which is
 * hidden until then.
 */
struct RevealingFixture : ChoiceFixture
{
    /** When the peer made its answers: later than the rows of the fixture. */
    static constexpr qint64 EndTime = 1797000100;

    SystemModelParts parts{client.repository.get(), settings(), &paths, geoManager.get()};
    TaskProgressViewModel model{&parts.networkState, &progressInteractor, &stateManager, &contextInteractor,
                                parts.systemModel.get(), &parts.info, &router};
    std::unique_ptr<VKSInteractor> session;
    ConferenceFixture::RawPeer peer;

    /** With adjust, the content is changed before it is shown. */
    explicit RevealingFixture(const std::function<void(ReserveData &)> &adjust = nullptr)
    {
        using namespace ExecutionFixture;
        ReserveData reserve = choices();
        ComponentData revealed = component(19, ComponentType::InputString, 1, 101, 13);
        revealed.isRequired = true;
        reserve.components << revealed;
        const QString gasChosen = QStringLiteral(
            R"({"operator":"==","operand":{"type":"answer","value":{"find_by":{"question_component_id":30}}},)"
            R"("other_operand":{"type":"value","value":3}})");
        reserve.componentConditions << ComponentConditionData(2, 5, 19, gasChosen, QString(), QStringLiteral("visible"),
                                                              QString(), QString(), QString(), QString());
        if (adjust)
            adjust(reserve);
        show(reserve);
        setUuid(30, QStringLiteral("W"));

        REQUIRE_WRITTEN(settings()->setAgent(ConferenceFixture::inspector()));
        VksSessionOptions options = ConferenceFixture::fastOptions();
        options.apiFactory = [] { return std::make_shared<LoopbackVksApi>(); };
        // Without a components list the execution's use case follows the answers stored, as the root wires it.
        const VksTaskProgressHooks hooks = ConferenceFixture::progressHooks(progressInteractor);
        session = std::make_unique<VKSInteractor>(nullptr, settings(), geoManager.get(), storage(),
                                                  &parts.networkState, hooks, client.repository.get(), options);
        session->setComponentsHooks(components.conferenceHooks());
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers"), 200,
                          R"({"success":true})");
    }

    void setUuid(int componentId, const QString &uuid)
    {
        AnsweredComponentData row = stored(componentId);
        row.uuid = uuid;
        QVERIFY(storage()->saveAnsweredComponents({row}));
    }

    /** The peer is in the room and the session connected to it. */
    bool startConference()
    {
        if (!peer.join())
            return false;
        // The task's conference, as its page asks for it: execution 5 is the one the peer may answer in.
        emit session->processStartVks(5);
        int connected = 0;
        session->startVKS(ConferenceFixture::MediaServer, QStringLiteral("57"), QStringLiteral("Проверка"),
                          QStringLiteral("0123"), [&connected](bool) { ++connected; }, [](const QString &) {}, 640,
                          480);
        return QTest::qWaitFor([&connected] { return connected == 1; }, EventWait::limitMs);
    }

    /**
     * The peer chooses the value in the single choice 30: as its answer (uuid "W"), or as the answers of
     * its execution state (uuid "W2", or none in the engine's own form of the entries, when the row keeps
     * its "W"); the uuid the stored row then has.
     */
    QString peerChooses(int value, bool asState, bool withUuid = true)
    {
        if (asState) {
            QJsonObject entry{{"id", 30}, {"type", "list"}, {"answer", QJsonArray{value}}};
            if (withUuid)
                entry.insert(QStringLiteral("uuid"), QStringLiteral("W2"));
            else
                entry.insert(QStringLiteral("answer_status"), QStringLiteral("new"));
            const QJsonObject produced{
                {"question_chains",
                 QJsonArray{QJsonObject{{"id", 1}, {"position", 0}, {"execution_id", 5},
                                        {"questions", QJsonArray{QJsonObject{
                                                          {"id", 101},
                                                          {"question_components", QJsonArray{entry}}}}}}}}};
            const QJsonObject chain{{"id", 1}, {"position", 0}, {"execution_id", 5},
                                    {"questions", QJsonArray{QJsonObject{
                                        {"id", 101},
                                        {"question_components", QJsonArray{QJsonObject{
                                            {"id", 50}, {"type", "chain_manager"}, {"answer", produced}}}}}}}};
            peer.send(QJsonDocument(QJsonObject{{"type", "change-execution-state"},
                                                {"state", QJsonObject{{"id", 5}, {"uuid", "s-5"},
                                                                      {"selected_chains", QJsonArray{chain}}}}})
                          .toJson(QJsonDocument::Compact));
            return withUuid ? QStringLiteral("W2") : QStringLiteral("W");
        }
        peer.send(QJsonDocument(QJsonObject{{"type", "execution-set-answer"},
                                            {"action", QJsonObject{{"title", "Газ"}, {"answer", value}, {"uuid", "W"},
                                                                   {"end_time", double(EndTime)}}},
                                            {"participant", QJsonObject()},
                                            {"t", 1000.0}})
                      .toJson(QJsonDocument::Compact));
        return QStringLiteral("W");
    }

    /** Sends as the screen's send button does; the answers body the server received, empty when none. */
    QJsonObject send()
    {
        QSignalSpy sent(&model, &TaskProgressViewModel::sendAnswersIsSuccess);
        MetaCall::invoke(&model, "sendAnswers");
        if (!sent.wait(EventWait::limitMs))
            return {};
        const auto posted = requests(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers"));
        return posted.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(posted.last().body).object();
    }

    /** The body's entry of the component, empty when the body leaves it out. */
    static QJsonObject componentIn(const QJsonObject &body, int componentId)
    {
        for (const QJsonValue &chain : body.value(QStringLiteral("question_chains")).toArray()) {
            for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
                for (const QJsonValue &entry :
                     question.toObject().value(QStringLiteral("question_components")).toArray()) {
                    if (entry.toObject().value(QStringLiteral("id")).toInt() == componentId)
                        return entry.toObject();
                }
            }
        }
        return {};
    }
};

