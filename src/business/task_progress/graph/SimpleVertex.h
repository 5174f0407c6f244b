#pragma once

#include "business/task_progress/graph/VertexKind.h"
#include "model/tasks/states/VertexState.h"

#include <QString>

/** One vertex of the task state graph: its state and what it stands for. */
class SimpleVertex
{
public:
    SimpleVertex() = default;
    SimpleVertex(const VertexState &state, VertexKind kind) : state(state), kind(kind) {}
    virtual ~SimpleVertex() = default;

    /** Name shown in the graph dump. */
    virtual QString name() const;

    VertexState state;
    VertexKind kind = VertexKind::Unknown;
};
