#pragma once

#include "business/task_progress/graph/SimpleVertex.h"

/** A component below a question; only required ones count for their question. */
class ComponentVertex : public SimpleVertex
{
public:
    ComponentVertex() : SimpleVertex(VertexState(), VertexKind::Component) {}
    ComponentVertex(const VertexState &state, bool required, bool readOnly,
                    VertexKind kind = VertexKind::Component)
        : SimpleVertex(state, kind), required(required), readOnly(readOnly)
    {
    }

    QString name() const override;

    bool required = false;
    bool readOnly = false;
};
