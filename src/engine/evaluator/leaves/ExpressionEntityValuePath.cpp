/*
 * Turns the answer of a single choice into a piece of the chosen entity value's JSON. evaluate()
 * clears the result and lets the reference look the component up in the progress state;
 * parseComponent() then passes the first chosen id to resolvePath(), which walks the keys. The
 * result travels back through m_value, not through return values. The state is held as a plain
 * pointer, so it must outlive this expression.
 */
#include "ExpressionEntityValuePath.h"

#include "engine/evaluator/ExpressionContext.h"
#include "engine/state/TaskProgressState.h"

#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <stdexcept>

ExpressionEntityValuePath::ExpressionEntityValuePath(const ConditionNode &node, const ExpressionContext &context)
    : m_state(context.progressState())
    , m_reference(AnswerReference::fromNode(node, true))
{
}

QVariant ExpressionEntityValuePath::evaluate() const
{
    // parseComponent() leaves m_value alone for an empty list or an unsupported type, so without
    // this reset the result of an earlier call would come back.
    m_value = QVariant();
    // Only the content of a platform activity or notice carries complex entity values.
    if (m_state && m_state->vaskReserveData) {
        m_reference.readIn(m_state, [this](const AnsweredComponentData &component) {
            parseComponent(component, m_state->vaskReserveData->entityValues);
        });
    }
    return m_value;
}

void ExpressionEntityValuePath::parseComponent(const AnsweredComponentData &component,
                                               const QList<VaskEntityValueData> &entityValues) const
{
    if (component.componentType.value() != ComponentType::ListSingleChoice) {
        qWarning().noquote()
            << "Can not parse component. Component type not supported with entity value path expression. Unknow type:"
            << component.componentType.toString();
        return;
    }
    if (!component.listAnswer.isEmpty())
        m_value = resolvePath(component.listAnswer.first(), m_reference.path, entityValues);
}

QVariant ExpressionEntityValuePath::resolvePath(const QVariant &id, QVariantList path,
                                                const QList<VaskEntityValueData> &entityValues)
{
    if (id.isNull())
        return QVariant();
    const auto found = std::find_if(entityValues.cbegin(), entityValues.cend(), [&id](const VaskEntityValueData &value) {
        return value.id == id && value.complexValue;
    });
    if (found == entityValues.cend())
        return id;

    QJsonObject object = found->complexValue->toJson();
    QJsonValue current;
    // In {"a": {"b": 5}} the path ["a", "b"] gives 5, ["a"] gives the inner object, and ["a", "b",
    // "c"] also gives 5. An empty path skips the loop and gives a JSON null.
    while (!path.isEmpty()) {
        const QString key = path.takeFirst().toString();
        if (!object.contains(key))
            throw std::invalid_argument(QStringLiteral("Invalid path key: %1").arg(key).toStdString());
        current = object.value(key);
        // A value that is no object ends the walk; the rest of the path is not for it.
        if (!current.isObject())
            break;
        object = current.toObject();
    }
    return current.toVariant();
}
