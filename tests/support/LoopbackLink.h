#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

/**
 * A mobile link in front of a local server: a relay on another loopback address at the server's port that
 * carries connections to 127.0.0.1, and that can drop. Once down it closes every connection the moment it
 * comes, before a byte of its request reaches the server, as a link that went does, until it is back.
 * The server answers one request per connection, so a count of connections is a count of requests.
 */
class LoopbackLink : public QObject
{
    Q_OBJECT

public:
    /** The relay listens on this address; point the client's server host at it. */
    static QString host() { return QStringLiteral("127.0.0.3"); }

    explicit LoopbackLink(int serverPort, QObject *parent = nullptr);

    bool isListening() const { return m_listener.isListening(); }
    /** Carries this many more connections, then goes down. */
    void dropAfter(int connections) { m_allowance = connections; }
    /** Carries every connection from now on. */
    void restore() { m_allowance = -1; }
    /** Connections carried to the server, and those closed because the link was down. */
    int carried() const { return m_carried; }
    int dropped() const { return m_dropped; }

private:
    void takeConnections();

    QTcpServer m_listener;
    int m_serverPort;
    // How many more connections the link carries; -1 for all.
    int m_allowance = -1;
    int m_carried = 0;
    int m_dropped = 0;
};
