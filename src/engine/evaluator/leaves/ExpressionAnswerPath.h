#pragma once

#include "engine/evaluator/Expression.h"
#include "engine/evaluator/leaves/AnswerReference.h"
#include "model/content/answers/AnsweredComponentData.h"

#include <QVariantList>

class ConditionNode;
class ExpressionContext;
struct TaskProgressState;

/**
 * A part of an external-list answer: the path's first element picks an entry by index, the following
 * ones walk keys of that entry's map. A single choice gives its entry whatever the path.
 */
class ExpressionAnswerPath : public Expression
{
public:
    /** Throws std::invalid_argument when the node names no component or path. */
    ExpressionAnswerPath(const ConditionNode &node, const ExpressionContext &context);

    /** Reads the answer as it stands now; throws std::invalid_argument when the path does not fit it. */
    QVariant evaluate() const override;

    /** A component that is not visible counts as unanswered for "==". */
    bool isHiddenAnswer() const override { return !m_isVisible; }

    /** Throws std::invalid_argument on an index outside the list, a missing key or a key that is no text. */
    static QVariant resolvePath(const QVariant &value, QVariantList path);

private:
    void parseComponent(const AnsweredComponentData &component) const;

    const TaskProgressState *m_state = nullptr;
    AnswerReference m_reference;
    /** Whether the answer of the last evaluation was that of a visible component. */
    mutable bool m_isVisible = false;
};
