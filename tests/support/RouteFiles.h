#pragma once

#include "device/connman/CDBService.h"

#include <QFile>
#include <QTemporaryDir>

/** The two kernel routing tables as files of a temporary folder, read by the connection manager's mirror. */
struct RouteFiles
{
    QTemporaryDir dir;

    RouteFiles() { CDBService::setRouteFiles(ipv4Path(), ipv6Path()); }
    ~RouteFiles() { CDBService::setRouteFiles(QStringLiteral("/proc/net/route"), QStringLiteral("/proc/net/ipv6_route")); }

    QString ipv4Path() const { return dir.filePath(QStringLiteral("route")); }
    QString ipv6Path() const { return dir.filePath(QStringLiteral("ipv6_route")); }

    static void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
    void writeIpv4(const QByteArray &content) { write(ipv4Path(), content); }
    void writeIpv6(const QByteArray &content) { write(ipv6Path(), content); }

    /** A table with its heading and a gateway route to everywhere through the interface. */
    void setDefaultInterface(const QByteArray &interface)
    {
        writeIpv4(heading() + ipv4Line(interface, "00000000", "0003"));
    }

    static QByteArray heading()
    {
        return "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    }
    static QByteArray ipv4Line(const QByteArray &interface, const QByteArray &destination, const QByteArray &flags)
    {
        return interface + "\t" + destination + "\t0101A8C0\t" + flags + "\t0\t0\t600\t00000000\t0\t0\t0\n";
    }
};
