#pragma once

#include "model/content/ExecutionData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The execution headers (executiondata), their ready-to-send marks and the notice submissions queued
 * with them (queuednoticedata).
 */
class ExecutionHeaderTable
{
public:
    [[nodiscard]] bool saveExecution(const ExecutionData &execution, bool replace);
    [[nodiscard]] bool updateExecutionReadyToSend(const ExecutionData &execution);

    QList<ExecutionData> getExecutionsById(int executionId) const;
    QList<ExecutionData> getExecutionsBySIdAndStandardEntity(const QString &sExecutionId, int standardEntityId) const;
    QList<ExecutionData> getExecutionsReadyToSend() const;

    /** Stores (or replaces) where the submission of the execution goes; false when it was not stored. */
    [[nodiscard]] bool saveQueuedNotice(int executionId, const QString &noticeKey, const QString &submissionId);
    /** The notice key and submission id stored for the execution; none when nothing is stored. */
    boost::optional<QPair<QString, QString>> queuedNotice(int executionId) const;

    /** A header under executionId names another server execution ("-" stands for an ordinary one). */
    bool isExecutionOfAnotherServerId(int executionId, const QString &sExecutionId) const;
};
