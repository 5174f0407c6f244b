#include "QOfonoExtCell.h"

QOfonoExtCell::QOfonoExtCell(const Values &values, QObject *parent)
    : QObject(parent)
    , m_values(values)
{
}
