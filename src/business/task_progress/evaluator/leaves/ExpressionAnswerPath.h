#pragma once

#include "business/task_progress/evaluator/Expression.h"
#include "model/content/answers/AnsweredComponentData.h"

#include <QVariantList>
#include <QVariantMap>

class ExpressionContext;

/**
 * A part of an external-list answer: the path's first element picks an entry by index, the following
 * ones walk keys of that entry's map. A single choice gives its entry whatever the path.
 */
class ExpressionAnswerPath : public Expression
{
public:
    /** Throws std::invalid_argument when the node names no component or path, or the path does not fit. */
    ExpressionAnswerPath(const QVariantMap &node, const ExpressionContext &context);

    /** A component that is not visible counts as unanswered for "==". */
    bool isHiddenAnswer() const override { return !m_isVisible; }

    /** Throws std::invalid_argument on an index outside the list, a missing key or a key that is no text. */
    static QVariant resolvePath(const QVariant &value, QVariantList path);

private:
    void parseComponent(const AnsweredComponentData &component);

    QVariantList m_path;
    bool m_isVisible = false;
};
