#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

/**
 * What the conference session asks of the open execution's side: the server log of the room, the
 * organisation and the task coordinate of the open execution, and the completion of its tasks. Each
 * hook may be empty: the log is then only written locally, the questions answer false, the
 * completion only emits its signal.
 */
struct VksTaskProgressHooks
{
    using TextCallback = std::function<void(const QString &)>;

    std::function<void(const QString &roomId, const QJsonObject &body, const TextCallback &onSuccess,
                       const TextCallback &onError)>
        sendVksLogRequest;
    std::function<bool(QString &name)> getOrganizationName;
    std::function<bool(double &latitude, double &longitude)> getCurrentTaskCoordinates;
    std::function<void(int executionId)> markTasksExecuted;
};
