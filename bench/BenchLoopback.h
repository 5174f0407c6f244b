#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

/**
 * A socket listening on 127.0.0.1 at a port the system picks; gives the socket and writes the port.
 * The benchmarks' servers run in a child process, so that serving never shares the measured process.
 */
inline int listenOnLoopback(int backlog, int *port)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    listen(listener, backlog);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    *port = ntohs(address.sin_port);
    return listener;
}
