#pragma once

#include <QByteArray>
#include <QtGlobal>

/** The seed of the fault tests' random choices; a failed run is replayed with FAULT_SEED=<the printed seed>. */
inline quint32 faultSeed()
{
    const QByteArray given = qgetenv("FAULT_SEED");
    return given.isEmpty() ? 20261212u : given.toUInt();
}
