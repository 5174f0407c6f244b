#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QThread>
#include <QVariant>

#include <functional>
#include <memory>

class FakeDBusObject;
class QDBusServer;

/**
 * A stand-in for a platform D-Bus service this machine lacks: one object that answers method calls
 * from a table and emits signals. It is served from a thread of its own, so code under test may call
 * it with blocking calls from the test's thread.
 */
class FakeDBusService
{
public:
    /** Computes the reply arguments of one call. */
    using Handler = std::function<QVariantList(const QDBusMessage &call)>;

    /** The system bus is a private bus of the test run: see usePrivateSystemBus. */
    enum class Bus { Session, System };
    enum class Paths {
        Node,
        /** Also every path below, such as objects the service makes on request; the handlers see the call's path. */
        Tree,
    };

    /** Owns `serviceName` on a connection of its own to the bus and serves `path` there. */
    FakeDBusService(const QString &serviceName, const QString &path, const QString &interface,
                    Bus bus = Bus::Session, Paths paths = Paths::Node);
    /**
     * Listens on the peer-to-peer `address` ("unix:path=..."); every peer sees the object at `path`. Destroying
     * it only stops its thread: the server, its peers and its object stay until the process ends (see the
     * destructor).
     */
    static std::unique_ptr<FakeDBusService> peerServer(const QString &address, const QString &path,
                                                       const QString &interface);
    ~FakeDBusService();
    FakeDBusService(const FakeDBusService &) = delete;
    FakeDBusService &operator=(const FakeDBusService &) = delete;

    /** Whether the name is owned or the server listens. */
    bool isServing() const;

    /** Answers every call of `member` of the interface with these arguments. */
    void setReply(const QString &member, const QVariantList &arguments);
    void setHandler(const QString &member, const Handler &handler);
    /** Answers org.freedesktop.DBus.Properties.Get for this interface's property `name`. */
    void setProperty(const QString &name, const QVariant &value);
    /** Calls received for `member` so far (any interface). */
    int callCount(const QString &member) const;
    /** From now on every call is received, counted and left unanswered, as by a service that hangs. */
    void holdReplies();
    /** Answers the calls held so far, in arrival order, and answers later ones at once again. */
    void releaseReplies();
    /** Calls received and not answered yet. */
    int heldCount() const;

    /** Emits a signal of the interface from the object (bus services only, not peer servers). */
    void emitSignal(const QString &name, const QVariantList &arguments = {});
    /** Emits a signal from another path of the service, such as one below a tree; callable from handlers. */
    void emitSignalAt(const QString &path, const QString &interface, const QString &name,
                      const QVariantList &arguments = {});

    /**
     * Points this process's system bus at a private bus daemon, started once for the test run and
     * stopped with the application; call it before anything in the process uses the system bus.
     */
    static bool usePrivateSystemBus();

private:
    FakeDBusService(const QString &path, const QString &interface);

    QString m_path;
    QString m_interface;
    QString m_serviceName;
    QString m_connectionName;
    bool m_serving = false;
    bool m_peerServer = false;
    QThread m_thread;
    FakeDBusObject *m_object = nullptr;
};
