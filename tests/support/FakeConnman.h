#pragma once

#include "FakeDBusService.h"

#include <QMutex>
#include <QStringList>
#include <QVariantMap>

#include <memory>

/**
 * The connection manager on the private system bus: the manager on "/", its services and its
 * technologies, each answering "GetProperties" from the tables below. Changes made through the
 * setters are announced with the manager's own signals.
 */
class FakeConnman
{
public:
    /** Serves at once with the given global state; the service goes away with the object. */
    explicit FakeConnman(const QString &state = QStringLiteral("offline"));

    bool isServing() const { return m_service->isServing(); }
    int callCount(const QString &member) const { return m_service->callCount(member); }
    /** As FakeDBusService's: every call is left unanswered until released, as by a service that hangs. */
    void holdReplies() { m_service->holdReplies(); }
    void releaseReplies() { m_service->releaseReplies(); }
    int heldCount() const { return m_service->heldCount(); }
    /**
     * Clients ask the connection manager without waiting: this returns once every answer to what they
     * asked so far has been handed to them, the questions those answers raise included, `rounds` deep.
     * It asks the manager's properties itself, so a count of "GetProperties" goes up by one per round.
     */
    void settle(int rounds = 6) const;

    /** Listed by "GetServices" in the order added; nothing is announced. */
    void addService(const QString &path, const QVariantMap &properties);
    void addTechnology(const QString &path, const QVariantMap &properties);

    enum class Announce { No, Yes };

    /**
     * Stores and sends "PropertyChanged" of the manager. Set up a client's start state without the
     * signal: it may reach a client built after the call.
     */
    void setState(const QString &state, Announce announce = Announce::Yes);
    void setManagerProperty(const QString &name, const QVariant &value, Announce announce = Announce::Yes);
    /** Stores and sends "PropertyChanged" of a service or technology object. */
    void setServiceProperty(const QString &path, const QString &name, const QVariant &value);
    void setTechnologyProperty(const QString &path, const QString &name, const QVariant &value);
    /** Takes the services off the list and sends "ServicesChanged" naming them as removed. */
    void removeServices(const QStringList &paths, Announce announce = Announce::Yes);
    /** Sends "ServicesChanged" with these listed services as changed. */
    void announceChanged(const QStringList &paths);
    void announceTechnologyAdded(const QString &path);
    void announceTechnologyRemoved(const QString &path);

    /** A service's "Ethernet" value naming its network interface. */
    static QVariantMap ethernet(const QString &interface);

private:
    QVariantList getProperties(const QDBusMessage &call);
    QVariantList list(const QList<QPair<QString, QVariantMap>> &entries) const;
    void sendPropertyChanged(const QString &path, const QString &interface, const QString &name,
                             const QVariant &value);

    mutable QMutex m_mutex;
    QVariantMap m_manager;
    QList<QPair<QString, QVariantMap>> m_services;
    QList<QPair<QString, QVariantMap>> m_technologies;
    // Last, so that its thread stops before the tables above go.
    std::unique_ptr<FakeDBusService> m_service;
};
