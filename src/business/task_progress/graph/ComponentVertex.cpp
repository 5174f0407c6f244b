#include "ComponentVertex.h"

QString ComponentVertex::name() const
{
    if (kind != VertexKind::Component)
        return SimpleVertex::name();
    // The star marks what the inspector still has to fill in.
    return required && !readOnly ? QStringLiteral("Component *") : QStringLiteral("Component");
}
