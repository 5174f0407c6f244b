#pragma once

#include "model/tasks/DimensionItem.h"
#include "model/tasks/MeasureItem.h"

#include <QList>
#include <QString>

#include <boost/optional.hpp>

/** One planned event of the planning calendar; times are milliseconds since the epoch. */
struct EventItem
{
    int id = 0;
    QString title;
    int executionId = 0;
    boost::optional<qint64> plannedStartTime;
    boost::optional<qint64> plannedFinishTime;
    QString type; // "execution" or "holiday"
    boost::optional<int> linkId;
    QString firstDetailText;
    QString secondDetailText;
    boost::optional<qint64> deathTime; // the task's deadline; absent when built from the server
    QList<DimensionItem> dimensions;
    QList<MeasureItem> measures;

    EventItem() = default;
    EventItem(int id, const QString &title, int executionId,
              const boost::optional<qint64> &plannedStartTime,
              const boost::optional<qint64> &plannedFinishTime, const QString &type,
              const boost::optional<int> &linkId, const QString &firstDetailText,
              const QString &secondDetailText, const boost::optional<qint64> &deathTime,
              const QList<DimensionItem> &dimensions, const QList<MeasureItem> &measures);

    bool isExecution() const;
    bool isHoliday() const;
    /** Both planned times present and non-zero. */
    bool isPlanned() const;

    bool operator==(const EventItem &other) const;
    bool operator!=(const EventItem &other) const { return !(*this == other); }
};
