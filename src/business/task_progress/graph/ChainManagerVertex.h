#pragma once

#include "business/task_progress/graph/ComponentVertex.h"

#include <list>

/** A chain-manager component with the chain id and positions of the chains it produced. */
class ChainManagerVertex : public ComponentVertex
{
public:
    ChainManagerVertex() : ComponentVertex(VertexState(), false, false, VertexKind::ChainManagerComponent) {}
    ChainManagerVertex(const VertexState &state, int chainId, std::list<int> positions, bool required,
                       bool readOnly)
        : ComponentVertex(state, required, readOnly, VertexKind::ChainManagerComponent)
        , chainId(chainId)
        , positions(std::move(positions))
    {
    }

    int chainId = 0;
    std::list<int> positions;
};
