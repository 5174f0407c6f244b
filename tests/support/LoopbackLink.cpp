/*
 * Relays bytes both ways between each accepted client and a socket of its own to the local server,
 * until an allowance of connections is used up. The allowance is checked only on arrival, so
 * connections already relayed run on to their end.
 */
#include "LoopbackLink.h"

#include <QTcpSocket>

LoopbackLink::LoopbackLink(int serverPort, QObject *parent)
    : QObject(parent)
    , m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &LoopbackLink::takeConnections);
    m_listener.listen(QHostAddress(host()), quint16(serverPort));
}

void LoopbackLink::takeConnections()
{
    while (QTcpSocket *client = m_listener.nextPendingConnection()) {
        client->setParent(this);
        if (m_allowance == 0) {
            ++m_dropped;
            client->abort();
            client->deleteLater();
            continue;
        }
        // After dropAfter(2), two connections take the allowance from 2 to 0 and the third is
        // aborted; a negative allowance is not counted down.
        if (m_allowance > 0)
            --m_allowance;
        ++m_carried;
        auto *server = new QTcpSocket(this);
        // Written before the server's end is connected, the request waits in the socket's buffer.
        connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
        connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
        connect(client, &QTcpSocket::disconnected, server, [server] { server->disconnectFromHost(); });
        connect(server, &QTcpSocket::disconnected, client, [client, server] {
            // The last bytes of the reply are passed on before closing; disconnectFromHost() still
            // sends what is waiting to be written.
            client->write(server->readAll());
            client->disconnectFromHost();
        });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(server, &QTcpSocket::disconnected, server, &QObject::deleteLater);
        server->connectToHost(QHostAddress::LocalHost, quint16(m_serverPort));
    }
}
