#pragma once

#include "BenchLoopback.h"
#include "BenchWrites.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <functional>

// What the benchmarks that drive the whole program over loopback share: a server forked before anything of Qt exists,
// and a home of the program's own that points it there.

/** Reads what the connection has into the buffer; false once it is closed. */
inline bool readSome(int connection, QByteArray &buffer)
{
    char chunk[65536];
    const ssize_t got = read(connection, chunk, sizeof(chunk));
    if (got <= 0)
        return false;
    buffer.append(chunk, int(got));
    return true;
}

/** A child that serves every connection on 127.0.0.1 with serve, in a child of its own each; gives the port. */
inline int serveInChild(const std::function<void(int connection)> &serve, pid_t *child)
{
    int port = 0;
    const int listener = listenOnLoopback(64, &port);
    *child = fork();
    if (*child == 0) {
        signal(SIGCHLD, SIG_IGN);
        for (;;) {
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            if (fork() == 0) {
                close(listener);
                serve(connection);
                _exit(0);
            }
            close(connection);
        }
    }
    close(listener);
    return port;
}

/**
 * The program's folders and settings in the home, its server the one on 127.0.0.1 at the port, offscreen unless a
 * platform is named: set before the application is made.
 */
inline void useProgramHome(const QTemporaryDir &home, int port)
{
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        qputenv(variable, folder.toUtf8());
    }
    const QString installed = home.filePath(QStringLiteral("installed"));
    QDir().mkpath(installed);
    QFile config(QDir(installed).filePath(QStringLiteral("config.ini")));
    BENCH_REQUIRE_WRITTEN(config.open(QIODevice::WriteOnly));
    BENCH_REQUIRE_WRITTEN(config.write("[backend]\nSERVER_URL=127.0.0.1\nPORT=" + QByteArray::number(port)
                                       + "\nIS_HTTPS=false\n")
                          > 0);
    config.close();
    qputenv("TELVARION_DATA_DIR", installed.toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
