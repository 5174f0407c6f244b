#pragma once

#include "business/task_progress/evaluator/Expression.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/entities/VaskEntityValueData.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

class ExpressionContext;

/** A part of the complex value of the entity value chosen in a single choice, found by a path of keys. */
class ExpressionEntityValuePath : public Expression
{
public:
    /** Throws std::invalid_argument when the node names no component or path, or a key is missing. */
    ExpressionEntityValuePath(const QVariantMap &node, const ExpressionContext &context);

    /**
     * The value under the path in the complex value of the entity value whose id is the given one; the
     * id itself when no entity value with a complex value has it. Throws on a key the value lacks.
     */
    static QVariant resolvePath(const QVariant &id, QVariantList path, const QList<VaskEntityValueData> &entityValues);

private:
    void parseComponent(const AnsweredComponentData &component, const QList<VaskEntityValueData> &entityValues);

    QVariantList m_path;
};
