#pragma once

/** What a vertex of the task state graph stands for. */
enum class VertexKind : int {
    Root = 0,
    Task = 1,
    Chain = 2,
    Question = 3,
    Component = 4,
    ChainManagerComponent = 5,
    ProducedChain = 6,
    Unknown = 7,
};
