#pragma once

#include "model/params/ServerConditionalSettingData.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

/**
 * What the conference session asks of the open execution's side: the server log of the room, the
 * organisation and the task coordinate of the open execution, the task coordinate of the conference's own
 * execution, the completion of its tasks and the colours of its answers. Each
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
    /** The task coordinate of a given execution, whatever execution is loaded. */
    std::function<bool(int executionId, double &latitude, double &longitude)> getTaskCoordinates;
    std::function<void(int executionId)> markTasksExecuted;
    /** The colour of a value chosen on the far side, as the single choice derives it. */
    std::function<void(int chainId, int answeredPosition, int executionId)> updateAnswerState;
    std::function<bool(const QList<ServerConditionalSettingData> &settings, const QList<QVariant> &values,
                       QMap<int, QString> &colors)>
        collectAnswers;
};
