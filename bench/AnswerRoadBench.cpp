// Times the program's whole road after one saved answer, as the execution screen runs it: a component
// view model's save() on the components list of an opened execution (store the answer, rebuild the
// answered chains, check the conditions again, update the states and the list). The reference is the
// bare Evaluator parsing and evaluating the conditions that read the saved answer. Executions of
// 500, 2,500 and 5,000 components: the road's cost per answer must not grow with the execution.

#include "BenchTiming.h"
#include "BenchReserve.h"
#include "BenchWrites.h"
#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/track/TrackManager.h"
#include "engine/answers/text/StringAnswer.h"
#include "engine/evaluator/Evaluator.h"
#include "engine/state/ProgressStateContext.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/repositories/TaskRepository.h"
#include "viewmodels/components/ComponentsViewModel.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTextStream>

namespace {

constexpr int executionId = 5;
constexpr int questionsPerChain = 10;
constexpr int componentsPerQuestion = 10;
// The component the inspector answers: the first of the first question of the first chain.
constexpr int answeredId = 100000;
// How many components of that question show only while its answer is not "hide".
constexpr int readers = componentsPerQuestion - 1;

int componentId(int chain, int question, int position)
{
    return answeredId + (chain * questionsPerChain + question) * componentsPerQuestion + position;
}

int questionId(int chain, int question)
{
    return 1000 + chain * questionsPerChain + question;
}

QString answerNotEqual(int readComponent, const QString &text)
{
    return QStringLiteral(R"({"operator":"!=","operand":{"type":"answer","value":{"find_by":{"question_component_id":%1}}},)"
                          R"("other_operand":{"type":"value","value":"%2"}})")
        .arg(readComponent)
        .arg(text);
}

/**
 * Chains of ten questions of ten text components; every component but the first of a question is
 * shown while the first one's answer is not "hide". The chains are linked, each link closed, so the
 * first chain is the one being worked through while the others wait, as in a large inspection.
 */
ReserveData content(int chains)
{
    ReserveData reserve = oneStageReserve(executionId);
    int conditionId = 1;
    for (int chain = 0; chain < chains; ++chain) {
        const int chainId = chain + 1;
        reserve.chains.append(ChainData(chainId, QStringLiteral("chain %1").arg(chainId), 1, chainId, executionId,
                                        QString(), QString(), ShuffleType(), QString()));
        if (chain + 1 < chains) {
            reserve.chainToChains.append(ChainToChainData(chainId, chainId, chainId + 1,
                                                          QStringLiteral(R"({"chain_comparisons":{"type":"value","value":false}})"),
                                                          1, executionId, QString()));
        }
        for (int question = 0; question < questionsPerChain; ++question) {
            const int qId = questionId(chain, question);
            reserve.questions.append(QuestionData(qId, QStringLiteral("question %1").arg(qId), QString(), question + 1,
                                                  chainId, 1, executionId, chainId, boost::none, QString()));
            for (int position = 0; position < componentsPerQuestion; ++position) {
                const int id = componentId(chain, question, position);
                reserve.components.append(ComponentData(id, ComponentType(ComponentType::InputString), position + 1,
                                                        QStringLiteral("component %1").arg(id), false, true, false,
                                                        ComponentPermission(), chainId, 1, qId, executionId,
                                                        {55.75, 37.61}, 0, {}, QString()));
                ComponentParamsData params;
                params.executionId = executionId;
                params.componentId = id;
                reserve.componentParams.append(params);
                if (position == 0)
                    continue;
                reserve.componentConditions.append(ComponentConditionData(
                    conditionId++, executionId, id, answerNotEqual(componentId(chain, question, 0), QStringLiteral("hide")),
                    QString(), QStringLiteral("visible"), QString(), QString(), QString(), QString()));
            }
        }
    }
    return reserve;
}

/** The execution screen's objects as the composition root wires them, over one database. */
struct Screen
{
    DatabaseManager database;
    StateDataRepository states{&database};
    LocalStorage storage{&database, &states};
    TaskRepository tasks{&database};
    TrackManager trackManager;
    TaskStateManager stateManager{&tasks, nullptr, &storage, &trackManager};
    TaskProgress progress{&storage, &stateManager};
    ExecutionContext context;
    ExecutionContextInteractor contextInteractor{&context};
    TaskProgressInteractor interactor{&stateManager, &storage, nullptr, nullptr,  nullptr, nullptr,
                                      &progress,     nullptr,  &tasks,  &context, &trackManager, nullptr};
    InfoConnectionsModel info;
    GlobalRouter router;
    ComponentsViewModel components{&interactor, &stateManager, nullptr, nullptr, &contextInteractor,
                                   nullptr,     &info,         nullptr, &router, nullptr};

    Screen()
    {
        stateManager.setProgress(&progress);
        components.factory().setMaker(
            Answer::String, [](const ComponentItem &item, const QuestionPath &path,
                               const ComponentViewModelServices &services) {
                return new BaseComponentViewModel(item, path, services.taskProgressInteractor,
                                                  services.taskStateManager, services.componentsViewModel);
            });
    }

    /** Stores and opens the execution and shows the first question of its first chain. */
    void open(const ReserveData &reserve)
    {
        BENCH_REQUIRE_WRITTEN(storage.saveReserveData(reserve));
        TaskItem task;
        task.executionId = executionId;
        task.type = QStringLiteral("my");
        BENCH_REQUIRE_WRITTEN(tasks.saveTask(task));
        BENCH_REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(executionId));
        context.setTaskType(QStringLiteral("my"));
        context.setTaskSource(QStringLiteral("OUR_TASKS"));
        context.setExecutionId(executionId);
        stateManager.addTask(executionId, 0);
        BENCH_REQUIRE_WRITTEN(interactor.restoreAnswers(executionId));
        context.setPosition(0, 0);
        components.reloadAll();
    }

    BaseComponentViewModel *answered()
    {
        for (int index = 0; index < components.componentModelsCount(); ++index) {
            BaseComponentViewModel *viewModel = components.getComponentModel(index);
            if (viewModel->componentItem().key.componentId == answeredId)
                return viewModel;
        }
        return nullptr;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TelvarionAnswerRoadBench"));
    QStandardPaths::setTestModeEnabled(true);
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    QTextStream out(stdout);
    volatile bool sink = false; // keeps the timed work from being optimised away

    out << "road = a component view model's save() of one text answer on the list of the opened execution;\n"
           "evaluator = Evaluator::parse and evaluate of the "
        << readers
        << " conditions that read that answer\n"
           "components\tconditions\troad ms\tevaluator us\troad us/component\tratio road/evaluator\n";
    for (const int chains : {5, 25, 50}) {
        BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
        Screen screen;
        const ReserveData reserve = content(chains);
        screen.open(reserve);
        BaseComponentViewModel *viewModel = screen.answered();
        if (!viewModel) {
            out << "the answered component is not on the list\n";
            return 1;
        }

        int saves = 0;
        const double road = bestNanosecondsPerRun(
            [&] {
                // Two texts in turn, neither "hide": every save stores a changed answer and the list keeps its rows.
                ComponentItem item = viewModel->componentItem();
                item.answer.reset(new StringAnswer(QStringLiteral("text %1").arg(saves++ % 2), ValidationItem()));
                viewModel->setComponentItem(item);
                viewModel->save();
            },
            3);
        if (screen.answered() != viewModel || screen.components.componentModelsCount() != componentsPerQuestion) {
            out << "the list changed while answers were saved\n";
            return 1;
        }

        QList<QVariant> conditions;
        for (const ComponentConditionData &condition : reserve.componentConditions) {
            if (condition.conditionString.contains(QStringLiteral(":%1}").arg(answeredId)))
                conditions.append(QJsonDocument::fromJson(condition.conditionString.toUtf8()).toVariant());
        }
        TaskProgressState *state = screen.progress.state().data();
        const ProgressStateContext context(state);
        const double evaluator = bestNanosecondsPerRun(
            [&] {
                state->setCurrentPosition(1, 0, executionId);
                for (const QVariant &condition : conditions)
                    sink = Evaluator::parse(condition, context)->evaluate().toBool();
            },
            200);

        const int components = reserve.components.size();
        out << components << '\t' << reserve.componentConditions.size() << '\t' << road / 1e6 << '\t'
            << evaluator / 1e3 << '\t' << road / 1e3 / components << '\t' << road / evaluator << '\n';
        out.flush();
    }
    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    return 0;
}
