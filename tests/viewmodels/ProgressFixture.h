#pragma once

#include "RequireWritten.h"
#include "../interactors/TaskProgressFixture.h"

#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "engine/answers/text/StringAnswer.h"
#include "viewmodels/components/ComponentsViewModel.h"

#include <QStringList>

/** A track kind as small as the list needs: it records while the stored recording state names it. */
class RecordingTrackViewModel : public BaseComponentViewModel
{
    Q_OBJECT
    Q_PROPERTY(bool isTrackRecording READ isTrackRecording CONSTANT)

public:
    RecordingTrackViewModel(const ComponentItem &item, const QuestionPath &path,
                            const ComponentViewModelServices &services, TrackRecordingState *recording)
        : BaseComponentViewModel(item, path, services.taskProgressInteractor, services.taskStateManager,
                                 services.componentsViewModel)
        , m_recording(recording)
    {
    }

    bool isTrackRecording() const { return m_recording->hasRecording(m_componentItem.key); }

private:
    TrackRecordingState *m_recording;
};

/** The factory row that gives text components the base view model. */
inline ComponentViewModelFactory::Maker baseViewModelMaker()
{
    return [](const ComponentItem &item, const QuestionPath &path, const ComponentViewModelServices &services) {
        return new BaseComponentViewModel(item, path, services.taskProgressInteractor, services.taskStateManager,
                                          services.componentsViewModel);
    };
}

/**
 * The execution screen's surroundings as the composition root wires them: the real progress holder,
 * task state graph, track state and execution context over a migrated database and the local server,
 * with the base view model for text components and the small track kind as the factory's rows.
 *
 * Execution 5: chain 1, question 101 holds A (11, text), B (12, text, shown once A is "yes"), a track
 * (13), D (14, answer status "correct") and E (15, "Correct", read-only); chain 2, question 201 holds F (21, text).
 */
struct ProgressFixture : TaskProgressFixture
{
    ExecutionContextInteractor contextInteractor{&context};
    TaskProgressInteractor &progressInteractor = sender;
    InfoConnectionsModel info;
    GlobalRouter router;
    ComponentsViewModel components{&progressInteractor, &stateManager, nullptr, nullptr, &contextInteractor,
                                   nullptr, &info, nullptr, &router, geoManager.get()};
    QStringList messages;

    ProgressFixture()
    {
        stateManager.setProgress(&progress);
        ComponentViewModelFactory &factory = components.factory();
        factory.setMaker(Answer::String, baseViewModelMaker());
        factory.setMaker(Answer::WriteTrack, [this](const ComponentItem &item, const QuestionPath &path,
                                                    const ComponentViewModelServices &services) {
            return new RecordingTrackViewModel(item, path, services, &recording);
        });
        QObject::connect(&info, &InfoConnectionsModel::showMessage,
                         [this](const QString &message, InfoConnectionsModel::MessageType type) {
                             messages << QStringLiteral("%1: %2").arg(int(type)).arg(message);
                         });
    }

    static ComponentIdItem key(int componentId, int chainId = 1, int questionId = 101)
    {
        return ComponentIdItem(componentId, chainId, 0, questionId, 5);
    }

    static ReserveData content(int executionId = 5)
    {
        using namespace ExecutionFixture;
        ReserveData reserve = twoChains(executionId);
        reserve.components = {component(11, ComponentType::InputString, 1, 101, 1, executionId),
                              component(12, ComponentType::InputString, 1, 101, 2, executionId),
                              component(13, ComponentType::WriteTrack, 1, 101, 3, executionId),
                              component(14, ComponentType::InputString, 1, 101, 4, executionId),
                              component(15, ComponentType::InputString, 1, 101, 5, executionId),
                              component(21, ComponentType::InputString, 2, 201, 1, executionId)};
        reserve.components[0].header = QStringLiteral("Адрес объекта");
        reserve.components[4].permission = ComponentPermission(1);
        const QString aIsYes = QStringLiteral(
            R"({"operator":"==","operand":{"type":"answer","value":{"find_by":{"question_component_id":11}}},)"
            R"("other_operand":{"type":"value","value":"yes"}})");
        reserve.chainToChains = {ChainToChainData(1, 1, 2, QStringLiteral(R"({"chain_comparisons":{"type":"value","value":true}})"), 0,
                                                  executionId, QString())};
        reserve.componentConditions = {ComponentConditionData(1, executionId, 12, aIsYes, QString(),
                                                              QStringLiteral("visible"), QString(), QString(),
                                                              QString(), QString())};
        return reserve;
    }

    /** Stores execution 5 (or the given content of it) as an own task of the list type, opens it and restores its answers. */
    void openTask(const QString &taskType = QStringLiteral("my"), const ReserveData &reserve = content())
    {
        QVERIFY(storage()->saveReserveData(reserve));
        TaskItem task;
        task.executionId = 5;
        task.type = taskType;
        QVERIFY(tasks->saveTask(task));
        REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(5));
        AnsweredExecutionData stored = storage()->getExecutionAnswers(5);
        for (AnsweredComponentData &row : stored.components) {
            if (row.id == 14)
                row.answerStatus = QStringLiteral("correct");
            if (row.id == 15)
                row.answerStatus = QStringLiteral("Correct");
        }
        QVERIFY(storage()->saveAnsweredComponents(stored.components));
        context.setTaskType(taskType);
        context.setTaskSource(QStringLiteral("OUR_TASKS"));
        context.setExecutionId(5);
        // The task's own vertex, which the graph holds for every task with stored states.
        stateManager.addTask(5, 0);
        QVERIFY(progressInteractor.restoreAnswers(5));
    }

    /** Shows the first question of the chain at this index. */
    void showChain(int chainIndex)
    {
        context.setPosition(chainIndex, 0);
        components.reloadAll();
    }

    /** Stores A's answer and rebuilds the answered chains, as a component's save does. */
    void answerA(const QString &text)
    {
        QVERIFY(progress.saveAnswer(key(11), QSharedPointer<Answer>(new StringAnswer(text, ValidationItem()))));
        REQUIRE_WRITTEN(progress.rebuildAnsweredChains());
        QVERIFY(components.onComponentSaved(key(11)));
    }

    BaseComponentViewModel *at(int pos) { return components.getComponentModel(pos); }

    /** The component ids of the list, in order. */
    QList<int> shownIds()
    {
        QList<int> ids;
        for (int i = 0; i < components.componentModelsCount(); ++i)
            ids.append(at(i)->componentItem().key.componentId);
        return ids;
    }
};
