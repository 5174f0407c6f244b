#pragma once

#include "engine/evaluator/Expression.h"
#include "engine/evaluator/leaves/AnswerReference.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/entities/VaskEntityValueData.h"

#include <QList>
#include <QVariantList>

class ConditionNode;
class ExpressionContext;
struct TaskProgressState;

/** A part of the complex value of the entity value chosen in a single choice, found by a path of keys. */
class ExpressionEntityValuePath : public Expression
{
public:
    /** Throws std::invalid_argument when the node names no component or path. */
    ExpressionEntityValuePath(const ConditionNode &node, const ExpressionContext &context);

    /** Reads the answer as it stands now; throws std::invalid_argument when a key of the path is missing. */
    QVariant evaluate() const override;

    /**
     * The value under the path in the complex value of the entity value whose id is the given one; the
     * id itself when no entity value with a complex value has it. Throws on a key the value lacks.
     */
    static QVariant resolvePath(const QVariant &id, QVariantList path, const QList<VaskEntityValueData> &entityValues);

private:
    void parseComponent(const AnsweredComponentData &component, const QList<VaskEntityValueData> &entityValues) const;

    const TaskProgressState *m_state = nullptr;
    AnswerReference m_reference;
};
