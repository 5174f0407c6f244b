#pragma once

#include "model/tasks/ServerAcceptanceFileData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** The acceptance (moderation) block of a task, server key "data". */
struct ServerAcceptanceData
{
    QString acceptanceType;
    bool isAccepted = false;
    int acceptedCount = 0;
    int rejectedCount = 0;
    qint64 moderatedAt = 0;
    QList<ServerAcceptanceFileData> files;

    ServerAcceptanceData() = default;
    /** The task cache rebuilds the block from its stored file rows only. */
    explicit ServerAcceptanceData(const QList<ServerAcceptanceFileData> &files) : files(files) {}
    ServerAcceptanceData(const QString &acceptanceType, bool isAccepted, int acceptedCount,
                         int rejectedCount, qint64 moderatedAt,
                         const QList<ServerAcceptanceFileData> &files);

    static ServerAcceptanceData fromJson(const QJsonObject &json);

    bool operator==(const ServerAcceptanceData &other) const;
    bool operator!=(const ServerAcceptanceData &other) const { return !(*this == other); }
};
