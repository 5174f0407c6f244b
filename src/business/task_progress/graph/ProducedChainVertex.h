#pragma once

#include "business/task_progress/graph/QuestionPath.h"
#include "business/task_progress/graph/SimpleVertex.h"

/** A chain produced by a chain-manager component; it hangs below the task, beside the ordinary chains. */
class ProducedChainVertex : public SimpleVertex
{
public:
    ProducedChainVertex() : SimpleVertex(VertexState(), VertexKind::ProducedChain) {}
    ProducedChainVertex(const VertexState &state, const QuestionPath &ownerQuestion, const VertexKey &ownerComponent)
        : SimpleVertex(state, VertexKind::ProducedChain), ownerQuestion(ownerQuestion), ownerComponent(ownerComponent)
    {
    }

    QuestionPath ownerQuestion;
    VertexKey ownerComponent;
};
