/*
 * Turns the kind of a vertex into its name for the graph dump.
 */
#include "SimpleVertex.h"

QString SimpleVertex::name() const
{
    switch (kind) {
    case VertexKind::Root:
        return QStringLiteral("Root");
    case VertexKind::Task:
        return QStringLiteral("Task");
    case VertexKind::Chain:
        return QStringLiteral("Chain");
    case VertexKind::Question:
        return QStringLiteral("Question");
    case VertexKind::ChainManagerComponent:
        return QStringLiteral("ChainManagerComponent");
    case VertexKind::ProducedChain:
        return QStringLiteral("ProducedChain");
    case VertexKind::Unknown:
        return QStringLiteral("UNKNOWN");
    // The kind Component ends here with an empty name; ComponentVertex::name handles that kind
    // itself and does not come this far.
    default:
        return QString();
    }
}
