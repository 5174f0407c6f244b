/*
 * Holds the task, day and two clock times of the planning dialog, and turns them into epoch
 * seconds for the interactor. The page picks values through the setters and can ask checkFields
 * for a verdict; saving and deleting share one send path, which differs only in its times and a
 * flag. Replies come back through callbacks guarded by a QPointer, since the view model may be
 * gone by then. A successful send announces itself, reloads the days with tasks, and then writes
 * the sent plan back into the fields.
 */
#include "PlanningViewModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/FormatUtils.h"
#include "interactors/tasks/PlanningInteractor.h"

#include <QDebug>
#include <QPointer>

namespace {
const QString kTimeFormat = QStringLiteral("h:mm");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
constexpr int kFirstWorkingHour = 8;
constexpr int kLastWorkingHour = 18;
} // namespace

PlanningViewModel::PlanningViewModel(PlanningInteractor *planningInteractor,
                                     InfoConnectionsModel *infoConnectionsModel, QObject *parent)
    : QObject(parent), m_planningInteractor(planningInteractor), m_infoConnectionsModel(infoConnectionsModel)
{
}

void PlanningViewModel::onClickedSaveCurrentPlannedTask()
{
    // An unfinished pick is sent as 0, because seconds() needs both the day and the time.
    sendCurrentPlannedTask(m_start.seconds(), m_finish.seconds(), true);
}

void PlanningViewModel::onClickedDeleteCurrentPlannedTask()
{
    // Removal is a save with both times 0; the false flag picks the success text and clears the
    // picked times afterwards.
    sendCurrentPlannedTask(0, 0, false);
}

void PlanningViewModel::onStartTimeSet(const QString &time)
{
    setTime(m_start, time);
}

void PlanningViewModel::onFinishTimeSet(const QString &time)
{
    setTime(m_finish, time);
}

void PlanningViewModel::onDateSet(const QString &date)
{
    // One day serves both ends of the plan, so a plan cannot span midnight. Text that is no
    // dd.MM.yyyy date leaves the previous day in place.
    const QDate day = QDate::fromString(date, kDateFormat);
    if (!day.isValid())
        return;
    m_start.date = day;
    m_finish.date = day;
}

bool PlanningViewModel::checkFields()
{
    QString problem;
    const auto outsideWorkingHours = [](const QTime &time) {
        return time.hour() < kFirstWorkingHour || time.hour() > kLastWorkingHour;
    };
    // The first broken rule decides the message. Completeness is tested first because the later
    // rules read the day and the hours, which mean nothing while unset. A deadline of 0 means none
    // is checked.
    if (!isEverythingFilled()) {
        problem = tr("Заполнены не все поля.");
    } else if (m_deadline > 0 && m_finish.seconds() != 0 && m_finish.seconds() > m_deadline) {
        problem = tr("Планируемая дата завершения не может быть позже даты заверешения задания.");
    } else if (m_start.date.dayOfWeek() == Qt::Saturday || m_start.date.dayOfWeek() == Qt::Sunday) {
        problem = tr("Нельзя запланировать на выходной день.");
    } else if (outsideWorkingHours(m_start.time) || outsideWorkingHours(m_finish.time)) {
        problem = tr("Рабочие часы: 8:00 - 18:00");
    } else if (m_start.toDateTime() < QDateTime::currentDateTime()) {
        problem = tr("Планируемая дата начала не может быть раньше сегодняшнего дня.");
    }
    if (problem.isEmpty())
        return true;
    m_infoConnectionsModel->showErrorMessageUi(problem);
    return false;
}

bool PlanningViewModel::isEverythingFilled() const
{
    // A finish whose day was lost to a badly written time would be sent as an invalid moment.
    return m_taskId != 0 && m_start.isComplete() && m_finish.isComplete();
}

QString PlanningViewModel::startTimeAsString() const
{
    return m_start.time.isValid() ? m_start.time.toString(kTimeFormat) : QString();
}

QString PlanningViewModel::endTimeAsString() const
{
    return m_finish.time.isValid() ? m_finish.time.toString(kTimeFormat) : QString();
}

QString PlanningViewModel::dateAsString() const
{
    return m_start.date.isValid() ? m_start.date.toString(kDateFormat) : QString();
}

void PlanningViewModel::setCurrentPlannedTask(const TaskItem &task)
{
    // Marks a new opening even when the same task is opened again, which the task id alone could
    // not show.
    ++m_opening;
    setPlannedTimes(task.executionId, task.deathTime, task.isPlanned(), task.plannedStartTime,
                    task.plannedFinishTime);
}

void PlanningViewModel::setPlannedTimes(int taskId, qint64 deadline, bool isPlanned,
                                        const boost::optional<qint64> &plannedStart,
                                        const boost::optional<qint64> &plannedFinish)
{
    m_taskId = taskId;
    m_deadline = deadline;
    // For a task that is not planned, any times passed in are ignored and both picks start out
    // unset.
    m_start = isPlanned ? PickedTime::fromSeconds(plannedStart) : PickedTime();
    m_finish = isPlanned ? PickedTime::fromSeconds(plannedFinish) : PickedTime();
}

void PlanningViewModel::sendCurrentPlannedTask(qint64 start, qint64 finish, bool isPlanned)
{
    // Id 0 stands for no task. The check comes before the busy indicator is shown, as no callback
    // would follow to hide it.
    if (m_taskId == 0) {
        qWarning() << "Task id can not be null";
        return;
    }
    // The callbacks compare against this copy, because m_taskId may name another task by the time
    // they run.
    const int taskId = m_taskId;
    QPointer<PlanningViewModel> self(this);
    m_infoConnectionsModel->showBusyIndicatorUi();
    m_planningInteractor->savePlannedTask(
        taskId, start, finish,
        [self, taskId, start, finish, isPlanned] {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showInfoMessageUi(isPlanned ? tr("Планирование успешно отправлено.")
                                                                      : tr("Планирование успешно удалено."));
            // Listeners hear of the success before the days are reloaded, so the signal does not
            // depend on that second request.
            emit self->planningSended();
            const quint64 opening = self->m_opening;
            self->m_planningInteractor->getDaysWithTask(
                self->m_calendarDate,
                [self, taskId, start, finish, isPlanned, opening](const PlanningInteractor::EventsByDay &) {
                    // The dialog opened for another task (or again) since the send keeps what it shows.
                    if (self && self->m_opening == opening && self->m_taskId == taskId)
                        self->setPlannedTimes(taskId, 0, isPlanned, start, finish);
                },
                [](const QString &) {});
        },
        [self](const QString &message) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось отправить. Ошибка: %1").arg(message));
        });
}

PlanningViewModel::PickedTime PlanningViewModel::PickedTime::fromSeconds(const boost::optional<qint64> &seconds)
{
    PickedTime picked;
    if (seconds) {
        // The seconds are split in local time, matching how toDateTime joins them again. Without a
        // value both parts stay unset.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(*seconds);
        picked.date = time.date();
        picked.time = time.time();
    }
    return picked;
}

void PlanningViewModel::setTime(PickedTime &picked, const QString &time)
{
    if (!isClockTimeText(time)) {
        qWarning() << "Invalid time format";
        // Badly written text drops the day along with the time, so isEverythingFilled stays false
        // until a day is set again.
        picked = PickedTime();
    }
    picked.time = QTime::fromString(time, kTimeFormat);
}

void PlanningViewModel::forgetSignedInData()
{
    // With the id back at 0 a send is refused, and the reload after an earlier send no longer
    // matches the task, so it cannot refill the fields.
    setPlannedTimes(0, 0, false, boost::none, boost::none);
    m_calendarDate = QDateTime();
}
