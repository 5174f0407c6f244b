/*
 * Presents the services whose path prefix equals the model's name as list rows, following the
 * connection manager over D-Bus. A full listing and the later change signals insert or remove rows
 * while power is on; when it goes off, the rows are dropped and the scan timer stops. A row number
 * is not stored: the map is sorted by path, and a service's row is its position there, so it has
 * to be computed anew after each insertion or removal.
 */
#include "CDBTechnologyModel.h"

#include "CDBService.h"
#include "common/constants/DBusNames.h"

#include <QDBusConnection>
#include <QDBusMessage>

CDBTechnologyModel::CDBTechnologyModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Done before the queued init() connects the slot that takes these lists, since the bus
    // matches slot parameters by registered type.
    registerConnmanDBusTypes();
    // Queued, so that the creator can connect to the signals and set the name before the first one
    // is emitted.
    QMetaObject::invokeMethod(this, &CDBTechnologyModel::init, Qt::QueuedConnection);
    m_scanTimer.setInterval(scanIntervalMs);
    connect(&m_scanTimer, &QTimer::timeout, this, &CDBTechnologyModel::scanWifi);
}

int CDBTechnologyModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : m_services.size();
}

QVariant CDBTechnologyModel::data(const QModelIndex &index, int role) const
{
    if (role != NetworkServiceRole || index.row() < 0 || index.row() >= m_services.size())
        return {};
    // The pointer is only lent to the view; the service stays a child of the model.
    return QVariant::fromValue<QObject *>((m_services.cbegin() + index.row()).value());
}

QHash<int, QByteArray> CDBTechnologyModel::roleNames() const
{
    // The misspelling is what the pages bind to.
    return {{NetworkServiceRole, "networlService"}};
}

void CDBTechnologyModel::init()
{
    m_available = Connman::isRegistered();
    if (m_available)
        emit availableChanged(true);

    QDBusConnection bus = QDBusConnection::systemBus();
    bus.connect(Connman::serviceName(), Connman::wifiTechnologyPath(), Connman::technologyInterface(),
                ConnmanDBusNames::propertyChangedSignal, this, SLOT(onTechWiFiChanged(QString, QDBusVariant)));
    bus.connect(Connman::serviceName(), ConnmanDBusNames::managerPath, Connman::managerInterface(),
                ConnmanDBusNames::servicesChangedSignal, this, SLOT(onServicesChanged(ServiceList, DBusObjectList)));

    Connman::readProperties(Connman::wifiTechnologyPath(), Connman::technologyInterface(), this,
                            [this](const QVariantMap &properties) {
                                const QVariant powered = properties.value(QStringLiteral("Powered"));
                                // A missing or non-boolean value leaves m_powered as it was, so
                                // the request below does nothing unless a signal has switched it
                                // on already.
                                if (powered.userType() == QMetaType::Bool) {
                                    m_powered = powered.toBool();
                                    emit poweredChanged(m_powered);
                                    m_scanTimer.start();
                                }
                                requestScan();
                            });
}

void CDBTechnologyModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged(m_name);
}

void CDBTechnologyModel::requestScan()
{
    if (!m_powered)
        return;
    Connman::call(ConnmanDBusNames::managerPath, Connman::managerInterface(), ConnmanDBusNames::getServicesMethod,
                  this, [this](const QDBusMessage &reply) {
                      // Switched off meanwhile: the list is no longer shown.
                      if (m_powered && reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                          takeServices(qdbus_cast<ServiceList>(reply.arguments().constFirst()));
                  });
}

// With the name "wifi", wifi_a and wifi_b held and wifi_b, wifi_c and ethernet_d listed, wifi_c is
// inserted, wifi_a is removed and ethernet_d is skipped for its prefix.
void CDBTechnologyModel::takeServices(const ServiceList &listed)
{
    QStringList listedPaths;
    for (const Service &service : listed) {
        const QString path = service.path.path();
        listedPaths.append(path);
        if (!m_services.contains(path) && Connman::technologyPrefix(path) == m_name)
            insertService(path);
    }
    // A copy of the keys, because removeService() takes entries out of the map while the loop
    // runs.
    const QStringList held = m_services.keys();
    for (const QString &path : held) {
        if (!listedPaths.contains(path))
            removeService(path);
    }
    for (CDBService *service : qAsConst(m_services))
        service->refresh();
}

void CDBTechnologyModel::onServicesChanged(const ServiceList &changed, const DBusObjectList &removed)
{
    if (!m_powered)
        return;
    // The paths as they were before the removals: one named in both lists is removed and, being in
    // this copy, not inserted again below. The second check, against the map itself, catches a new
    // path listed twice.
    const QStringList held = m_services.keys();
    for (const QDBusObjectPath &path : removed) {
        if (held.contains(path.path()))
            removeService(path.path());
    }
    for (const Service &service : changed) {
        const QString path = service.path.path();
        if (!held.contains(path) && !m_services.contains(path) && Connman::technologyPrefix(path) == m_name)
            insertService(path);
    }
}

void CDBTechnologyModel::onTechWiFiChanged(const QString &name, const QDBusVariant &val)
{
    const QVariant value = val.variant();
    if (name != QLatin1String("Powered") || value.userType() != QMetaType::Bool || value.toBool() == m_powered)
        return;
    m_powered = value.toBool();
    emit poweredChanged(m_powered);
    if (m_powered) {
        requestScan();
        m_scanTimer.start();
        return;
    }
    if (!m_services.isEmpty()) {
        // Three services give the rows 0 to 2; with none there is no valid range to announce,
        // hence the check above.
        beginRemoveRows(QModelIndex(), 0, m_services.size() - 1);
        // Deleted from the event loop, so that a view still holding a pointer while the rows go
        // does not meet a destroyed object.
        for (CDBService *service : qAsConst(m_services))
            service->deleteLater();
        m_services.clear();
        endRemoveRows();
    }
    m_scanTimer.stop();
}

void CDBTechnologyModel::scanWifi()
{
    // The results arrive through "ServicesChanged"; the reply is not read.
    QDBusConnection::systemBus().send(QDBusMessage::createMethodCall(
        Connman::serviceName(), Connman::wifiTechnologyPath(), Connman::technologyInterface(), QStringLiteral("Scan")));
}

int CDBTechnologyModel::rowOf(const QString &path) const
{
    // Counts the paths that sort before this one: its row when held, otherwise the row it would
    // get. Among a, c and e, c gives 1 and d gives 2.
    return int(std::distance(m_services.cbegin(), m_services.lowerBound(path)));
}

void CDBTechnologyModel::insertService(const QString &path)
{
    // Announced where the path order puts it, so that views see the rows the model has.
    const int row = rowOf(path);
    auto *service = new CDBService(path, this);
    beginInsertRows(QModelIndex(), row, row);
    m_services.insert(path, service);
    endInsertRows();
    connect(service, &CDBService::propertyUpdated, this, [this, path] {
        // A removed service can still signal until its deferred deletion. The row is looked up at
        // each signal, since other services may have moved it.
        if (!m_services.contains(path))
            return;
        const QModelIndex changed = index(rowOf(path));
        emit dataChanged(changed, changed);
    });
}

// The path must be held: take() yields null for any other.
void CDBTechnologyModel::removeService(const QString &path)
{
    const int row = rowOf(path);
    beginRemoveRows(QModelIndex(), row, row);
    m_services.take(path)->deleteLater();
    endRemoveRows();
}
