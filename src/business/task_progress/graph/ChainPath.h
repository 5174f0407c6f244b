#pragma once

#include "model/tasks/states/VertexKey.h"

/** Address of a chain or produced chain vertex: its task, then the chain under it. */
struct ChainPath
{
    VertexKey task;
    VertexKey chain;

    ChainPath() = default;
    ChainPath(const VertexKey &task, const VertexKey &chain) : task(task), chain(chain) {}

    bool operator==(const ChainPath &other) const { return task == other.task && chain == other.chain; }
    bool operator!=(const ChainPath &other) const { return !(*this == other); }
};
