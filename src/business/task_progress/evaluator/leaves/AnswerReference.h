#pragma once

#include "model/content/answers/AnsweredComponentData.h"

#include <boost/optional.hpp>

#include <QVariantList>
#include <QVariantMap>

class ExpressionContext;

/** The component whose answer a leaf reads, and the path that path leaves walk, as a condition node names them. */
struct AnswerReference
{
    int componentId = 0;
    QVariantList path;

    /** Throws std::invalid_argument when the node names no component, or no path while one is wanted. */
    static AnswerReference fromNode(const QVariantMap &node, bool withPath);

    /** The answer under the state's cursor; none without an open execution or without an answer. */
    boost::optional<AnsweredComponentData> findAnswer(const ExpressionContext &context) const;
};
