// Conditions: parsed, evaluated against answers of every kind, and written back as text.

#include "FuzzTarget.h"

#include "engine/evaluator/Evaluator.h"
#include "engine/evaluator/ExpressionContext.h"
#include "engine/state/TaskProgressState.h"

#include <stdexcept>

namespace {

// Execution 5, chain 7, answered position 2; component n answers as kind n, so that the answer
// leaves meet each kind of value.
TaskProgressState makeState()
{
    TaskProgressState state;
    state.setCurrentPosition(7, 2, 5);
    for (int kind = ComponentType::ListSingleChoice; kind <= ComponentType::Unknown; ++kind) {
        AnsweredComponentData component;
        component.id = kind;
        component.executionId = 5;
        component.chainId = 7;
        component.answeredPosition = 2;
        component.componentType = ComponentType(kind);
        component.isVisible = kind % 5 != 0;
        component.numericAnswer = kind * 1.5;
        component.stringAnswer = QStringLiteral("2024-03-01T10:00:00");
        component.listAnswer = {kind, QStringLiteral("x"),
                                QVariantMap{{QStringLiteral("vask_id"), kind}, {QStringLiteral("name"), QStringLiteral("n")},
                                            {QStringLiteral("value"), QVariantMap{{QStringLiteral("code"), 3}}}}};
        state.storedAnswers.components.append(component);
    }
    // Entity value paths read the value a single choice names in a submission's content.
    VaskEntityValueData value;
    value.id = int(ComponentType::ListSingleChoice);
    value.complexValue = ServerComplexEntityValueData::fromJson(
        QJsonDocument::fromJson(R"({"id":1,"name":"n","object":{"code":"c","subspecies":[{"id":2}]}})").object());
    state.vaskReserveData = VaskReserveData();
    state.vaskReserveData->entityValues.append(value);
    return state;
}

class StateContext : public ExpressionContext
{
public:
    TaskProgressState *progressState() const override { return &m_state; }

private:
    mutable TaskProgressState m_state = makeState();
};

} // namespace

TELVARION_FUZZ_TARGET(evaluator)
{
    const QJsonDocument document = fuzzJson(input);
    if (document.isNull())
        return;
    static const StateContext withAnswers;
    static const ExpressionContext withoutExecution;
    const QVariant condition = document.toVariant();
    for (const ExpressionContext *context : {static_cast<const ExpressionContext *>(&withAnswers), &withoutExecution}) {
        // Failing is how the evaluator refuses a condition; anything but its own refusal is a finding.
        try {
            const std::unique_ptr<Expression> expression = Evaluator::parse(condition, *context);
            (void)expression->toString();
            (void)expression->evaluate();
        } catch (const std::invalid_argument &) {
        }
    }
}
