#pragma once

#include "AnswerRoadFixture.h"
#include "EventWait.h"
#include "SystemModelParts.h"

#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

namespace SendPage {

const QString kAnswersPath = QStringLiteral("/api/v1/executions/5/answers");

/** Where a component stands: chain, question, and whether the chain is one the manager 30 produces. */
struct Target
{
    int componentId = 0;
    int chainId = 0;
    int questionId = 0;
    bool produced = false;
};

/** The component's answer anywhere in a body, produced chains included; undefined when the body does not send it. */
inline QJsonValue answerIn(const QJsonObject &body, int componentId)
{
    for (const QJsonValue &chain : body.value(QStringLiteral("question_chains")).toArray()) {
        for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
            for (const QJsonValue &value : question.toObject().value(QStringLiteral("question_components")).toArray()) {
                const QJsonObject component = value.toObject();
                if (component.value(QStringLiteral("id")).toInt() == componentId)
                    return component.value(QStringLiteral("answer"));
                const QJsonValue nested = answerIn(component.value(QStringLiteral("answer")).toObject(), componentId);
                if (!nested.isUndefined())
                    return nested;
            }
        }
    }
    return QJsonValue(QJsonValue::Undefined);
}

/** The questions a body carries in the execution's own chains, as "chain/question", sorted. */
inline QStringList questionsIn(const QJsonObject &body)
{
    QStringList questions;
    for (const QJsonValue &chain : body.value(QStringLiteral("question_chains")).toArray()) {
        for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray())
            questions << QStringLiteral("%1/%2")
                             .arg(chain.toObject().value(QStringLiteral("id")).toInt())
                             .arg(question.toObject().value(QStringLiteral("id")).toInt());
    }
    questions.sort();
    return questions;
}

/** The chain manager's page with the execution screen's Send and the queue's road to the local server. */
struct Fixture : ChainManagerFixture
{
    SystemModelParts parts{client.repository.get(), settings(), &paths, geoManager.get()};
    TaskProgressViewModel model{&parts.networkState, &sender, &stateManager, &contextInteractor,
                                parts.systemModel.get(), &parts.info, &router, nullptr};
    /** Where the produced chain stands; -1 without one. */
    int producedPosition = -1;

    explicit Fixture(const ReserveData &reserve)
        : ChainManagerFixture(reserve)
    {
        // The queue addresses an own task by its source.
        TaskItem task;
        task.executionId = 5;
        task.type = QStringLiteral("my");
        task.taskSource = QStringLiteral("OUR_TASKS");
        if (!tasks->saveTask(task))
            QTest::qFail("the task was not stored", __FILE__, __LINE__);
        model.setTypedTextStore([this] { return components.storeShownValues(); });
        TestHttpServer::Reply accepted;
        accepted.body = "{\"success\":true}";
        server().setReply(QStringLiteral("POST"), kAnswersPath, accepted);
    }

    /** Types into the shown component of the question and saves, as the page does; false when it is not shown. */
    bool type(int chainId, int questionId, int componentId, const QString &text)
    {
        if (!AnswerRoad::showQuestion(*this, chainId, questionId) || !shown(componentId))
            return false;
        typeAndSave(shown(componentId), text);
        return true;
    }

    bool answerA(const QString &text) { return type(1, 101, 11, text); }

    /** Shows the target where the page would: its question, or the produced chain it stands in. */
    bool showTarget(const Target &target)
    {
        if (!target.produced)
            return AnswerRoad::showQuestion(*this, target.chainId, target.questionId) && shown(target.componentId);
        if (producedPosition < 0 || !AnswerRoad::showQuestion(*this, 1, 101))
            return false;
        components.goToChain(5, 7, producedPosition, 7);
        return shown(target.componentId) != nullptr;
    }

    bool typeTarget(const Target &target, const QString &text)
    {
        if (!showTarget(target))
            return false;
        typeAndSave(shown(target.componentId), text);
        return true;
    }

    /** Whether the chains the page lists hold the target's question (the produced chain: whether it shows the target). */
    bool lists(const Target &target)
    {
        if (target.produced)
            return showTarget(target);
        for (const ChainProgressItem &chain : context.chains()) {
            for (const QuestionProgressItem &question : chain.questions) {
                if (chain.id == target.chainId && question.questionId == target.questionId)
                    return showTarget(target);
            }
        }
        return false;
    }

    /** The questions the page lists in the execution's own chains, as "chain/question", sorted; leaves any produced chain. */
    QStringList listedQuestions()
    {
        AnswerRoad::showQuestion(*this, 1, 101);
        QStringList questions;
        for (const ChainProgressItem &chain : context.chains()) {
            for (const QuestionProgressItem &question : chain.questions)
                questions << QStringLiteral("%1/%2").arg(chain.id).arg(question.questionId);
        }
        questions.sort();
        return questions;
    }

    /** What the task graph counts of the target: done while it is shown and answered. */
    AnsweredState progressOf(const Target &target)
    {
        int position = target.produced ? producedPosition : 0;
        for (const ChainProgressItem &chain : context.chains()) {
            if (!target.produced && chain.id == target.chainId)
                position = chain.answeredPosition;
        }
        const QuestionPath path(VertexKey(5, 0), VertexKey(target.chainId, position),
                                VertexKey(target.questionId, position));
        return stateManager.componentState(path, target.componentId, position).answeredState;
    }

    /** The body the next request to the address carries, after the one numbered before. */
    QJsonObject nextBody(int before, const QString &path = kAnswersPath)
    {
        if (!QTest::qWaitFor([&] { return bodies(path).size() > before; }, EventWait::limitMs))
            return QJsonObject();
        return QJsonDocument::fromJson(bodies(path).at(before)).object();
    }

    QList<QByteArray> bodies(const QString &path = kAnswersPath) const
    {
        QList<QByteArray> found;
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.path == path)
                found << request.body;
        }
        return found;
    }

    /** The screen's Send, as its button does; the body that reached the server. */
    QJsonObject screenBody()
    {
        const int before = bodies().size();
        model.sendAnswers();
        return nextBody(before);
    }

    /** The queue's road for the execution: its own build from storage; the body that reached the server. */
    QJsonObject queueBody(int executionId = 5, const QString &path = kAnswersPath)
    {
        const int before = bodies(path).size();
        bool ended = false;
        progressInteractor.sendStoredExecution(
            executionId, [&ended](bool) { ended = true; }, [&ended](const QString &) { ended = true; });
        const QJsonObject body = nextBody(before, path);
        // The reply is settled before the next step writes anything.
        return QTest::qWaitFor([&ended] { return ended; }, EventWait::limitMs) ? body : QJsonObject();
    }

    /** Opens the task again as the task page does: built from storage, answers replayed, first chain shown. */
    void reopen()
    {
        model.loadDataAndBuildChains(5, QStringLiteral("my"));
        showChain(0);
    }
};

} // namespace SendPage
