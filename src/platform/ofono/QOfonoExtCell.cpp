/*
 * Stores one cell's values; after construction only the two signal fields change, without a
 * notification.
 */
#include "QOfonoExtCell.h"

QOfonoExtCell::QOfonoExtCell(const Values &values, QObject *parent)
    : QObject(parent)
    , m_values(values)
{
}

void QOfonoExtCell::setSignal(int signalStrength, int signalLevelDbm)
{
    m_values.signalStrength = signalStrength;
    m_values.signalLevelDbm = signalLevelDbm;
}
