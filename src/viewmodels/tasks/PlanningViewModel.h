#pragma once

#include "model/tasks/TaskItem.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QTime>

#include <boost/optional.hpp>

class InfoConnectionsModel;
class PlanningInteractor;

/**
 * The planning dialog of one task: a day with a start and a finish time, checked against the
 * platform's planning rules and sent, or the task's plan removed.
 */
class PlanningViewModel : public QObject
{
    Q_OBJECT

public:
    PlanningViewModel(PlanningInteractor *planningInteractor, InfoConnectionsModel *infoConnectionsModel,
                      QObject *parent = nullptr);

    Q_INVOKABLE void onClickedSaveCurrentPlannedTask();
    Q_INVOKABLE void onClickedDeleteCurrentPlannedTask();
    Q_INVOKABLE void onStartTimeSet(const QString &time);
    Q_INVOKABLE void onFinishTimeSet(const QString &time);
    Q_INVOKABLE void onDateSet(const QString &date);
    Q_INVOKABLE bool checkFields();
    Q_INVOKABLE bool isEverythingFilled() const;
    Q_INVOKABLE QString startTimeAsString() const;
    Q_INVOKABLE QString endTimeAsString() const;
    Q_INVOKABLE QString dateAsString() const;

    void setCurrentPlannedTask(const TaskItem &task);
    /** The sign-in session changed: no task is being planned, and nothing picked for one stays. */
    void forgetSignedInData();
    void setPlannedTimes(int taskId, qint64 deadline, bool isPlanned, const boost::optional<qint64> &plannedStart,
                         const boost::optional<qint64> &plannedFinish);
    void sendCurrentPlannedTask(qint64 start, qint64 finish, bool isPlanned);

signals:
    void planningSended();

private:
    /** A day and a time picked apart; either may be unset. */
    struct PickedTime
    {
        QDate date;
        QTime time;

        bool isComplete() const { return date.isValid() && time.isValid(); }
        QDateTime toDateTime() const { return QDateTime(date, time); }
        /** Whole seconds since 1970; 0 unless both the day and the time are set. */
        qint64 seconds() const { return isComplete() ? toDateTime().toSecsSinceEpoch() : 0; }
        static PickedTime fromSeconds(const boost::optional<qint64> &seconds);
    };

    static void setTime(PickedTime &picked, const QString &time);

    PlanningInteractor *m_planningInteractor;
    InfoConnectionsModel *m_infoConnectionsModel;
    int m_taskId = 0;
    qint64 m_deadline = 0;
    PickedTime m_start;
    PickedTime m_finish;
    QDateTime m_calendarDate;
    /** Counts the dialog's openings: a reply to a send of an earlier opening leaves the dialog alone. */
    quint64 m_opening = 0;
};
