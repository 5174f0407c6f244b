#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class MultiPartNetworkManager;
class QHttpMultiPart;

/** Sends a log file of the program to the log-collecting server. */
class LogsInteractor
{
public:
    /** The log server's address of the deployment: plain HTTP on port 80. */
    static QString defaultServerUrl();

    explicit LogsInteractor(MultiPartNetworkManager *network, const QString &serverUrl = defaultServerUrl());

    /** The upload form of the file, which it reads while sending; null when the file cannot be opened. */
    static QHttpMultiPart *makeLogFileMultiPart(const QString &path);
    static QVariantMap makeLogQueryMap();

    /** Makes the form of the file and sends it; a file that cannot be opened sends nothing. */
    void sendLogFile(const QString &path, const std::function<void()> &success,
                     const std::function<void(const QString &message)> &error);
    /** Takes the form over; a null form sends nothing and reports an error. */
    void sendLogFile(QHttpMultiPart *multipart, const QVariantMap &query, const std::function<void()> &success,
                     const std::function<void(const QString &message)> &error);

private:
    MultiPartNetworkManager *m_network;
    QString m_serverUrl;
};
