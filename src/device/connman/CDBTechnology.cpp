#include "CDBTechnology.h"

#include "ConnmanDBusTypes.h"
#include "common/constants/DBusNames.h"

#include <QDBusConnection>

CDBTechnology::CDBTechnology(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    QDBusConnection::systemBus().connect(Connman::serviceName(), m_path, Connman::technologyInterface(),
                                         ConnmanDBusNames::propertyChangedSignal, this,
                                         SLOT(onPropertyChanged(QString, QDBusVariant)));
    Connman::readProperties(m_path, Connman::technologyInterface(), &m_properties);
}

QString CDBTechnology::name() const
{
    return m_path.section(QLatin1Char('/'), -1);
}

QVariant CDBTechnology::property(const QString &key) const
{
    return m_properties.value(key);
}

void CDBTechnology::onPropertyChanged(const QString &name, const QDBusVariant &value)
{
    m_properties.insert(name, value.variant());
    emit propertyChanged(name);
}
