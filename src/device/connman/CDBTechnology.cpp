/*
 * Keeps a local copy of one technology's properties, filled by a single asynchronous read and then
 * kept current by the bus signal. Both paths write the same map and announce the keys they store,
 * so property() answers from memory without a bus call.
 */
#include "CDBTechnology.h"

#include "ConnmanDBusTypes.h"
#include "common/constants/DBusNames.h"

#include <QDBusConnection>

CDBTechnology::CDBTechnology(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    // Subscribed before the read is sent, so that a change made between the two is not lost.
    QDBusConnection::systemBus().connect(Connman::serviceName(), m_path, Connman::technologyInterface(),
                                         ConnmanDBusNames::propertyChangedSignal, this,
                                         SLOT(onPropertyChanged(QString, QDBusVariant)));
    Connman::readProperties(m_path, Connman::technologyInterface(), this, [this](const QVariantMap &properties) {
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            // A change announced while the answer was on its way is newer than the answer.
            if (m_announced.contains(it.key()) || m_properties.value(it.key()) == it.value())
                continue;
            m_properties.insert(it.key(), it.value());
            emit propertyChanged(it.key());
        }
    });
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
    // Recorded even when the value is the same, so that the pending answer cannot put an older one
    // back.
    m_announced.insert(name);
    emit propertyChanged(name);
}
