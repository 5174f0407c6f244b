#pragma once

#include "EventWait.h"
#include "SystemModelParts.h"
#include "../interactors/TaskProgressFixture.h"

#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "common/pages/GlobalRouter.h"
#include "engine/answers/text/StringAnswer.h"
#include "viewmodels/progress/TaskProgressFilterViewModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace ExecutionScreenContent {

inline ComponentData component(int id, int chainId, int questionId, ComponentType::Kind kind, bool required = true)
{
    ComponentData component = ExecutionFixture::component(id, kind, chainId, questionId, id);
    component.isRequired = required;
    return component;
}

/**
 * Own task 5: chain 1 (answered position 0) with questions 10 and 11, chain 2 (position 1, reached by an
 * open link) with question 20, one required text component each (110, 111, 120); the components
 * given are added to question 10.
 */
inline ReserveData twoChainsThreeQuestions(const QList<ComponentData> &extra = {})
{
    ReserveData reserve = ExecutionFixture::twoChains();
    reserve.questions = {ExecutionFixture::question(10, 1), ExecutionFixture::question(11, 1),
                         ExecutionFixture::question(20, 2)};
    reserve.questions[1].position = 11;
    reserve.components = {component(110, 1, 10, ComponentType::InputString),
                          component(111, 1, 11, ComponentType::InputString),
                          component(120, 2, 20, ComponentType::InputString)};
    reserve.components.append(extra);
    reserve.chainToChains = {ChainToChainData(1, 1, 2, QStringLiteral(R"({"chain_comparisons":{"operator":"&","comparisons":[]}})"), 1, 5, QString())};
    return reserve;
}

} // namespace ExecutionScreenContent

/**
 * The execution screen over the real progress use cases, a migrated database, the local server,
 * the system model with its stub viewer, and the router watched for the pages it leaves.
 */
struct ExecutionScreenFixture : TaskProgressFixture
{
    SystemModelParts parts;
    ExecutionContextInteractor contextInteractor{&context};
    GlobalRouter router;
    int queueRetryMs = TaskProgressViewModel::defaultRetryIntervalMs;
    TaskProgressViewModel model{&parts.networkState, &sender,      &stateManager, &contextInteractor,
                                parts.systemModel.get(), &parts.info, &router, nullptr, queueRetryMs};
    TaskProgressFilterViewModel filter{&model};
    QStringList pops;

    /** The queue's own timer runs the queue again every queueRetryMs. */
    explicit ExecutionScreenFixture(double viewerSeconds = 0,
                                    int queueRetryMs = TaskProgressViewModel::defaultRetryIntervalMs)
        : parts(client.repository.get(), settings(), &paths, geoManager.get(), viewerSeconds)
        , queueRetryMs(queueRetryMs)
    {
        stateManager.setProgress(&progress);
        QObject::connect(&router, &GlobalRouter::pop, [this](const QString &page) { pops << page; });
    }

    /** Stores the content as own task 5 of the list "my" and opens it as the task details page does. */
    void openOwnTask(const ReserveData &content = ExecutionScreenContent::twoChainsThreeQuestions())
    {
        QVERIFY(storage()->saveReserveData(content));
        TaskItem task;
        task.executionId = content.execution->id;
        task.type = QStringLiteral("my");
        QVERIFY(tasks->saveTask(task));
        stateManager.addTask(content.execution->id, 0);
        model.loadDataAndBuildChains(content.execution->id, QStringLiteral("my"));
    }

    /** Answers a text component of execution 5 as its view model does: stored, then its state recomputed. */
    bool answer(int chainId, int answeredPosition, int questionId, int componentId, const QString &text)
    {
        if (!storage()->saveAnswer(ComponentIdItem(componentId, chainId, answeredPosition, questionId, 5),
                                   QSharedPointer<StringAnswer>::create(text, ValidationItem())))
            return false;
        const QuestionPath path(VertexKey(5), VertexKey(chainId, answeredPosition),
                                VertexKey(questionId, answeredPosition));
        stateManager.setComponentState(path, componentId, answeredPosition, {AnsweredState::None, false});
        return true;
    }

    QStringList errors() const { return parts.errors(); }

    /** One tick of the queue's retry timer, fired at once rather than waited for. */
    bool tick()
    {
        QTimer *retry = model.findChild<QTimer *>(QStringLiteral("retryTimer"));
        return retry && QMetaObject::invokeMethod(retry, "timeout");
    }

    /** One tick of the queue's retry timer, and its run to the end; false when no run ended. */
    bool tickAndWait()
    {
        QSignalSpy hidden(&model, &TaskProgressViewModel::hideBackgroundSendNotify);
        return tick() && QTest::qWaitFor([&] { return hidden.count() > 0; }, EventWait::limitMs);
    }
};
