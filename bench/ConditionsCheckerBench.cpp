// Times one full check of an execution's components after one answer changed: the conditions checker
// over every component, handed the execution's whole condition list as the components list hands it,
// against the bare Evaluator evaluating the same conditions, parsed beforehand, with the same answers.
// Shows the cost per component as executions grow: it must stay the same.

#include "BenchTiming.h"
#include "business/task_progress/chains/ConditionsChecker.h"
#include "engine/evaluator/Evaluator.h"
#include "engine/state/ProgressStateContext.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const int executionId = 5;

QString answerLeaf(int componentId)
{
    return QStringLiteral(R"({"type":"answer","value":{"find_by":{"question_component_id":%1}}})").arg(componentId);
}

// Ten nodes: an "&" of three comparisons, two of them on the answers of other components.
QString condition(int componentId, int components, int threshold)
{
    return QStringLiteral(R"({"operator":"&","comparisons":[)"
                          R"({"operator":">","operand":%1,"other_operand":{"type":"value","value":%3}},)"
                          R"({"operator":"<","operand":%2,"other_operand":{"type":"value","value":1000000}},)"
                          R"({"operator":"!=","operand":{"type":"value","value":"a"},"other_operand":{"type":"value","value":"b"}}]})")
        .arg(answerLeaf((componentId + 1) % components), answerLeaf((componentId + 7) % components))
        .arg(threshold);
}

struct Execution
{
    QSharedPointer<TaskProgressState> state{new TaskProgressState};
    QList<QList<ComponentConditionData>> conditions; // per component, in component order
};

Execution execution(int components)
{
    Execution execution;
    execution.state->m_currentExecutionId = executionId;
    for (int id = 0; id < components; ++id) {
        AnsweredComponentData answer;
        answer.id = id;
        answer.chainId = 1;
        answer.executionId = executionId;
        answer.componentType = ComponentType(ComponentType::InputInt);
        answer.numericAnswer = id;
        answer.isVisible = true;
        execution.state->storedAnswers.components.append(answer);

        QList<ComponentConditionData> own;
        for (const QString &type : {QStringLiteral("visible"), QStringLiteral("required")}) {
            ComponentConditionData data;
            data.id = own.size() + 2 * id;
            data.executionId = executionId;
            data.questionComponentId = id;
            data.type = type;
            data.conditionString = condition(id, components, type == QLatin1String("visible") ? -1 : id % 2);
            own.append(data);
        }
        execution.conditions.append(own);
    }
    return execution;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    volatile bool sink = false; // keeps the timed work from being optimised away

    out << "checker = checkAnsweredComponent of every component with the whole condition list;\n"
           "evaluator = evaluate() of the same conditions parsed beforehand\n"
           "components\tchecker us\tevaluator us\tchecker ns/component\tratio checker/evaluator\n";
    // Sizes may be given on the command line, to profile one of them alone.
    QList<int> sizes;
    for (const QString &argument : application.arguments().mid(1))
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {500, 2500, 5000};
    for (int components : sizes) {
        Execution data = execution(components);
        ConditionsChecker checker(nullptr, executionId, QString(), data.state);
        const ProgressStateContext context(data.state.data());
        QList<ComponentConditionData> all;
        for (const QList<ComponentConditionData> &own : data.conditions)
            all += own;
        std::vector<std::vector<std::unique_ptr<Expression>>> trees(components);
        for (int index = 0; index < components; ++index) {
            data.state->setCurrentPosition(1, 0, executionId);
            for (const ComponentConditionData &condition : data.conditions.at(index))
                trees[index].push_back(
                    Evaluator::parse(ConditionsChecker::conditionExpression(condition.conditionString), context));
        }
        const int runs = std::max(3, 20000 / components);

        int changedAnswer = 0;
        const double checkerTime = bestNanosecondsPerRun(
            [&] {
                // One answer changes, then every component is checked again, as a refresh does.
                data.state->storedAnswers.components[changedAnswer].numericAnswer = changedAnswer % 3;
                changedAnswer = (changedAnswer + 1) % components;
                for (int index = 0; index < components; ++index) {
                    AnsweredComponentData component = data.state->storedAnswers.components.at(index);
                    sink = checker.checkAnsweredComponent(component, all);
                }
            },
            runs);
        const double evaluatorTime = bestNanosecondsPerRun(
            [&] {
                for (int index = 0; index < components; ++index) {
                    data.state->setCurrentPosition(1, 0, executionId);
                    for (const std::unique_ptr<Expression> &tree : trees[index])
                        sink = tree->evaluate().toBool();
                }
            },
            runs);

        out << components << '\t' << checkerTime / 1000.0 << '\t' << evaluatorTime / 1000.0 << '\t'
            << checkerTime / components << '\t' << checkerTime / evaluatorTime << '\n';
        out.flush();
    }
    return 0;
}
