/*
 * Declares how the labels, groupings and notification labels of an execution are saved and looked
 * up. Saving takes a list of one kind and returns a bool that the compiler warns about when it is
 * ignored. Each kind can be read by local execution id alone or together with the server id;
 * labels and groupings can also be read by chain.
 */
#pragma once

#include "model/structure/GroupByData.h"
#include "model/structure/LabelData.h"
#include "model/structure/NotificationLabelData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The labels of an execution, its grouping of components and its notification labels.
 */
class ExecutionLabelTables
{
public:
    [[nodiscard]] bool saveLabels(const QList<LabelData> &labels, bool replace);
    [[nodiscard]] bool saveGroupBy(const QList<GroupByData> &groupBys, bool replace);
    [[nodiscard]] bool saveNotificationLabels(const QList<NotificationLabelData> &labels, bool replace);

    QList<LabelData> getLabelsByExecution(int executionId) const;
    QList<LabelData> getLabelsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    QList<LabelData> getLabelsByChain(int executionId, int chainId) const;
    /* Takes the server id in place of the local one, so the two chain lookups are not
       interchangeable. */
    QList<LabelData> getLabelsBySIdAndChain(const QString &sExecutionId, int chainId) const;
    QList<GroupByData> getGroupByByExecution(int executionId) const;
    QList<GroupByData> getGroupByByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    QList<GroupByData> getGroupByByChain(int executionId, int chainId) const;
    QList<GroupByData> getGroupByBySIdAndChain(const QString &sExecutionId, int chainId) const;
    QList<NotificationLabelData> getNotificationLabelsByExecution(int executionId) const;
    QList<NotificationLabelData> getNotificationLabelsByExecutionAndSId(int executionId,
                                                                        const QString &sExecutionId) const;
    /* Notification labels have no lookup by chain alone; the position is required as well. */
    QList<NotificationLabelData> getNotificationLabelsByPosition(int executionId, int chainId, int position) const;
};
