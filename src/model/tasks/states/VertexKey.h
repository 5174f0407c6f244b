#pragma once

/** Identifies a vertex of the task state graph among its siblings; a task's key is (execution id, 0). */
struct VertexKey
{
    int first = -1;
    int second = -1;

    VertexKey() = default;
    explicit VertexKey(int id) : first(id), second(0) {}
    VertexKey(int first, int second) : first(first), second(second) {}

    bool operator==(const VertexKey &other) const
    {
        return first == other.first && second == other.second;
    }
    bool operator!=(const VertexKey &other) const { return !(*this == other); }

    /** By second, then by first: siblings of one answered position stay together. */
    bool operator<(const VertexKey &other) const
    {
        return second != other.second ? second < other.second : first < other.first;
    }
};
