/*
 * Carries the reservation values of one submission as a plain value; VaskReserveData holds it as
 * an optional, so a missing set differs from one full of defaults.
 */
#pragma once

#include <QString>

/** Reservation values of a submission (table "updatedfieldsdata"). */
struct UpdatedFieldsData
{
    QString actorId;
    qint64 startTime = 0;
    qint64 reserveTime = 0;
    QString sExecutionId;
    int executionId = 0;

    UpdatedFieldsData() = default;
    /* The two times are neighbours of the same type, startTime first, so swapping them compiles
       and goes unnoticed. */
    UpdatedFieldsData(const QString &actorId, qint64 startTime, qint64 reserveTime, const QString &sExecutionId,
                      int executionId)
        : actorId(actorId)
        , startTime(startTime)
        , reserveTime(reserveTime)
        , sExecutionId(sExecutionId)
        , executionId(executionId)
    {
    }

    bool operator==(const UpdatedFieldsData &other) const
    {
        return actorId == other.actorId && startTime == other.startTime && reserveTime == other.reserveTime
            && sExecutionId == other.sExecutionId && executionId == other.executionId;
    }
    bool operator!=(const UpdatedFieldsData &other) const { return !(*this == other); }
};
