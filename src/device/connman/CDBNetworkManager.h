#pragma once

#include "CDBService.h"
#include "ConnmanDBusTypes.h"

#include <QDBusVariant>
#include <QMap>
#include <QSet>
#include <QVector>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class CDBTechnology;

/**
 * Whether the device is online: the connection manager's global state, the service of the default
 * route, the connected Wi-Fi service and the powered technologies. One instance lives for the run.
 */
class CDBNetworkManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY validChanged)
    Q_PROPERTY(bool offlineMode READ offlineMode NOTIFY offlineModeChanged)
    Q_PROPERTY(bool sessionMode READ sessionMode NOTIFY sessionModeChanged)
    Q_PROPERTY(QString state READ state NOTIFY stateChanged)
    Q_PROPERTY(int inputRequestTimeout READ inputRequestTimeout NOTIFY inputRequestTimeoutChanged)
    Q_PROPERTY(QStringList technologies READ technologies NOTIFY technologiesChanged)
    Q_PROPERTY(CDBService *defaultRoute READ defaultRoute NOTIFY defaultRouteChanged)
    Q_PROPERTY(CDBService *connectedWifi READ connectedWifi NOTIFY connectedWifiChanged)
    Q_PROPERTY(bool isStateOnline READ isStateOnline NOTIFY isStateOnlineChanged)

public:
    enum ManagerState {
        Idle = 0,
        Failure = 1,
        Association = 2,
        Configuration = 3,
        Ready = 4,
        Disconnect = 5,
        Online = 6,
        Unknow = 99,
    };
    Q_ENUM(ManagerState)

    /**
     * Asks for the technologies and the global state and returns at once; what arrives is announced
     * with the change signals, and an online state leads to the default route.
     */
    explicit CDBNetworkManager(QObject *parent = nullptr);
    ~CDBNetworkManager() override;

    static ManagerState stateFromString(const QString &state);
    static QString stateToString(ManagerState state);

    bool connected() const;
    bool connecting() const;
    /** Asks the bus at every read. */
    bool available() const;
    bool valid() const;
    bool offlineMode() const;
    bool sessionMode() const;
    QString state() const;
    int inputRequestTimeout() const;
    /** Names of the powered technologies, in path order. */
    QStringList technologies() const;
    CDBService *defaultRoute() const;
    CDBService *connectedWifi() const;
    bool isStateOnline() const;

signals:
    void connectedChanged(bool connected);
    void connectingChanged(bool connecting);
    void availableChanged(bool available);
    void validChanged(bool valid);
    void offlineModeChanged(bool offlineMode);
    void sessionModeChanged(bool sessionMode);
    void stateChanged(const QString &state);
    void inputRequestTimeoutChanged(int inputRequestTimeout);
    void technologiesChanged(const QStringList &technologies);
    void defaultRouteChanged(CDBService *defaultRoute);
    void connectedWifiChanged(CDBService *connectedWifi);
    void isStateOnlineChanged(bool isStateOnline);

private slots:
    void onPropertyChanged(const QString &name, const QDBusVariant &value);
    void onServicesChanged(const ServiceList &changed, const DBusObjectList &removed);
    void onTechAdded(const QDBusObjectPath &path, const QVariantMap &prop);
    void onTechRemoved(const QDBusObjectPath &path);

private:
    void takeProperties(const QVariantMap &properties);
    void updateDefaultRoute();
    void readServices(int look, const ServiceList &services);
    void chooseDefaultRoute(const QStringList &paths, const QVector<std::optional<QVariantMap>> &answers);
    void updateTechnologies();
    void addTechnologies(const ServiceList &listed);
    void dropDefaultRoute();
    void lookAgain();

    QVariantMap m_properties;
    CDBService *m_defaultRoute = nullptr;
    CDBService *m_connectedWifi = nullptr;
    QMap<QString, CDBTechnology *> m_technologies;
    /** Names announced by the service: their values are newer than the first answer's. */
    QSet<QString> m_announced;
    int m_routeLook = 0;
};
