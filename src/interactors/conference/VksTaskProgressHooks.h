#pragma once

#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"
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
 * execution, the completion of its tasks, the colours of its answers and what answers stored for the
 * other side change. Each hook may be empty: the log is then only written locally, the questions answer
 * false, the completion only emits its signal, stored answers are only stored.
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
    /** False when the execution holds work the server has not taken: its tasks stay where they are. */
    std::function<bool(int executionId)> markTasksExecuted;
    /** The colour of a value chosen on the far side, as the single choice derives it. */
    std::function<void(int chainId, int answeredPosition, int executionId)> updateAnswerState;
    std::function<bool(const QList<ServerConditionalSettingData> &settings, const QList<QVariant> &values,
                       QMap<int, QString> &colors)>
        collectAnswers;
    /**
     * After answers were stored for the other side while no components list is there to follow them, with
     * the rows they had before: the open execution follows them as after a save made here.
     */
    std::function<void(const QList<ComponentIdItem> &written, const QList<AnsweredComponentData> &before)>
        followStoredAnswers;
};
