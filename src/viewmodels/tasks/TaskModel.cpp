/*
 * Keeps one selected task as a copy of a stored row and answers page questions about it: texts,
 * deadlines, files, planning and the video meeting. Selecting reads rows through the task list
 * interactor into m_task, and rebuildFileLists() splits the row's files into m_documents and
 * m_vksFiles, which pages address by index. Getters over m_task give an empty or zero value while
 * nothing is selected. Actions go to the interactors; their callbacks guard this object with
 * QPointer where they use it, report through InfoConnectionsModel and signal the pages. Rejection
 * reasons must be loaded before a cancellation, and button tasks gathered before one is chosen by
 * name.
 */
#include "TaskModel.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "common/constants/TaskKinds.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/FormatUtils.h"
#include "common/utils/ListUtils.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/conference/VKSInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "interactors/tasks/ProgressTasksListInteractor.h"
#include "interactors/tasks/RejectionReasonInteractor.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/lists/SubtitlesModel.h"
#include "viewmodels/lists/TaskTexts.h"
#include "viewmodels/tasks/BusyIndicatorLease.h"
#include "viewmodels/tasks/PlanningViewModel.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QDebug>
#include <QLocale>
#include <QPointer>
#include <QUrl>

#include <exception>

namespace {
const QString kVideoMeetingType = QStringLiteral("vc");
const QString kButtonTaskType = QStringLiteral("button");
const QString kMeetingRequestStatus = QStringLiteral("request");
const QString kVideoExtension = QStringLiteral("mp4");
constexpr int kOgrnAttributeId = 69061;
constexpr double kDefaultLatitude = 55.7542;
constexpr double kDefaultLongitude = 37.6155;
constexpr qint64 kSecondsPerDay = 86400;
// Ten minutes, held in milliseconds. timeBeforeVksStart() takes it off the meeting time, so its
// countdown ends ten minutes before the meeting.
constexpr qint64 kMinutesBeforeMeetingMs = 600000;

const QString kSpeedUnknownText = QStringLiteral("Нет возможности проверить скорость соединения");
const QString kServerUnreachableText = QStringLiteral("Медиасервер недоступен, повторите проверку позже");
const QString kServerReachableText = QStringLiteral("Медиасервер доступен.");
const QString kFastEnoughText =
    QStringLiteral("Скорость интернет соединения соответствует минимально допустимым параметрам проведения ВКС");
const QString kTooSlowText = QStringLiteral(
    "Скорость интернет соединения не соотвествует минимально допустимым параметрам для проведения ВКС. "
    "Необходимо использовать более скоростное интернет-соединение");

// Takes seconds since the epoch, not milliseconds, and gives the moment in the device's time zone,
// so the date() of the result is the local calendar day.
QDateTime localTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds);
}

/** Entry `index` of a list read from QML; a warning and nothing when it lies outside. */
template <typename Entry>
const Entry *entryAt(const QList<Entry> &entries, int index, const char *kind)
{
    // The pointer returned below refers into the caller's list. It stays valid only while that
    // list lives unchanged, so a list returned by value has to be kept in a named local first.
    if (!isIndexValid(index, entries.size())) {
        qWarning() << "No" << kind << index << "of the selected task";
        return nullptr;
    }
    return &entries.at(index);
}

} // namespace

// The pointers are stored as given and not deleted here. The system model and the VKS interactor
// may be null, and their uses are guarded; the planning model must exist already, because the body
// connects to it.
TaskModel::TaskModel(NetworkStateInteractor *networkStateInteractor, TaskListInteractor *taskListInteractor,
                     ProgressTasksListInteractor *progressTasksListInteractor,
                     RejectionReasonInteractor *rejectionReasonInteractor,
                     TaskDetailsInteractor *taskDetailsInteractor, TaskProgressInteractor *taskProgressInteractor,
                     TaskStateManager *taskStateManager, SystemModel *systemModel,
                     InfoConnectionsModel *infoConnectionsModel, PlanningViewModel *planningViewModel,
                     GeoManager *geoManager, VKSInteractor *vksInteractor, SubtitlesModel *subtitlesModel,
                     QObject *parent)
    : QObject(parent)
    , m_networkStateInteractor(networkStateInteractor)
    , m_taskListInteractor(taskListInteractor)
    , m_progressTasksListInteractor(progressTasksListInteractor)
    , m_rejectionReasonInteractor(rejectionReasonInteractor)
    , m_taskDetailsInteractor(taskDetailsInteractor)
    , m_taskProgressInteractor(taskProgressInteractor)
    , m_taskStateManager(taskStateManager)
    , m_systemModel(systemModel)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_planningViewModel(planningViewModel)
    , m_geoManager(geoManager)
    , m_vksInteractor(vksInteractor)
    , m_subtitlesModel(subtitlesModel)
{
    // Once planning has been sent, the selected task is read again from storage, since m_task is a
    // copy and would go on showing the earlier planned times.
    connect(m_planningViewModel, &PlanningViewModel::planningSended, this, &TaskModel::onTaskItemChanged);
}

QString TaskModel::planningTime() const
{
    // Both ends of the planned interval are needed, and a stored 0 counts as not planned,
    // otherwise it would be shown as a time in 1970.
    if (!m_task || !m_task->plannedStartTime || !m_task->plannedFinishTime || *m_task->plannedStartTime == 0
        || *m_task->plannedFinishTime == 0)
        return QString();
    const QDateTime start = localTime(*m_task->plannedStartTime);
    const QDateTime finish = localTime(*m_task->plannedFinishTime);
    // The day comes from the start alone; the finish adds only its time. A plan from 9:30 to 11:00
    // on 5 March 2024 gives the date, then "9:30 - 11:00", then the day's relation to today.
    return QStringLiteral("%1, %2 - %3 %4")
        .arg(QLocale().toString(start.date(), QStringLiteral("dd MMM yyyy")),
             start.time().toString(QStringLiteral("h:mm")), finish.time().toString(QStringLiteral("h:mm")),
             relativeDayText(start.date(), m_clock().date()));
}

bool TaskModel::isTaskExists() const
{
    return bool(m_task);
}

// Does not depend on the selected task: the answer is true even when none is selected.
bool TaskModel::isVksLinked() const
{
    return true;
}

bool TaskModel::isKnm() const
{
    return m_knm;
}

QString TaskModel::taskName() const
{
    return m_task ? m_task->name : QString();
}

QString TaskModel::taskId() const
{
    // The sign and the space are exactly two characters, and selectTask(const QString &) cuts off
    // two. Changing this prefix means changing that method as well.
    return m_task ? QStringLiteral("№ %1").arg(m_task->executionId) : QString();
}

int TaskModel::taskPriority() const
{
    return m_task ? m_task->markerPriority : 0;
}

int TaskModel::executionId() const
{
    return m_task ? m_task->executionId : 0;
}

QString TaskModel::taskType() const
{
    return m_task ? m_task->type : QString();
}

QString TaskModel::taskStatus() const
{
    if (!m_task)
        return QString();
    // The status is derived from the kind of list the row belongs to: both in-progress kinds count
    // as loaded on the device, and whatever else is shown as being in the cloud.
    if (m_task->type == TaskListKinds::inProgress || m_task->type == TaskListKinds::testsInProgress)
        return tr("Загружено");
    return tr("В облаке");
}

QString TaskModel::planTime() const
{
    return m_task ? TaskTexts::planDay(m_task->planTime, m_clock().date()) : QString();
}

qint64 TaskModel::planTimeTimeStamp() const
{
    return m_task ? m_task->planTime : 0;
}

QString TaskModel::completionTime() const
{
    return m_task ? formatUnixTime(m_task->completionTime) : QString();
}

bool TaskModel::isExpiredPlanTime() const
{
    if (!m_task || !m_task->plannedStartTime || *m_task->plannedStartTime == 0)
        return false;
    // Only the dates are compared, so the hour plays no part: with a start planned for 15:00 today
    // this is already true at 9:00. A missing or zero start gives false.
    return m_clock().date() >= localTime(*m_task->plannedStartTime).date();
}

bool TaskModel::isExpiredExecuteBeforeDate() const
{
    // A deadline of zero or less means there is none, and video meetings are left out of this
    // check whatever deadline they carry.
    if (!m_task || m_task->deathTime <= 0 || isVksTask())
        return false;
    // Written as "not before", so the task counts as expired from the very second of the deadline.
    return !(m_clock() < localTime(m_task->deathTime));
}

QString TaskModel::deathTime() const
{
    return m_task ? TaskTexts::deathTime(*m_task, m_clock()) : QString();
}

bool TaskModel::isLessThan24HoursTillDeathTime() const
{
    return m_task && TaskTexts::isLessThan24HoursTillDeathTime(*m_task, m_clock());
}

bool TaskModel::isVksTask() const
{
    return m_task && m_task->mediaConnectionType == kVideoMeetingType;
}

int TaskModel::taskMeasuresSize() const
{
    return m_task ? m_task->measures.size() : 0;
}

QString TaskModel::taskMeasuresValue(int index) const
{
    // An index outside the list gives an empty text and a logged warning, while a missing task
    // gives the empty text silently.
    const MeasureItem *measure = m_task ? entryAt(m_task->measures, index, "measure") : nullptr;
    return measure ? measure->entityValueName : QString();
}

QString TaskModel::taskMeasuresLabel(int index) const
{
    const MeasureItem *measure = m_task ? entryAt(m_task->measures, index, "measure") : nullptr;
    return measure ? measure->entityName : QString();
}

int TaskModel::taskDimensionSize() const
{
    return m_task ? m_task->dimensions.size() : 0;
}

QString TaskModel::taskDimensionValue(int index) const
{
    const DimensionItem *dimension = m_task ? entryAt(m_task->dimensions, index, "dimension") : nullptr;
    return dimension ? dimension->entityValueName : QString();
}

QString TaskModel::taskDimensionLabel(int index) const
{
    const DimensionItem *dimension = m_task ? entryAt(m_task->dimensions, index, "dimension") : nullptr;
    return dimension ? dimension->entityName : QString();
}

QString TaskModel::taskDimensionOgrn() const
{
    if (!m_task)
        return QString();
    // The first dimension with the matching attribute id wins; later ones with the same id are not
    // looked at.
    for (const DimensionItem &dimension : m_task->dimensions) {
        if (dimension.valueAttributeId == kOgrnAttributeId)
            return dimension.entityValueName;
    }
    return QString();
}

double TaskModel::latitudeValue() const
{
    // The list holds latitude at 0 and longitude at 1. With fewer than two entries both getters
    // give 0, which a caller cannot tell from a real coordinate of 0.
    return m_task && m_task->coord.size() >= 2 ? m_task->coord.at(0) : 0;
}

double TaskModel::longitudeValue() const
{
    return m_task && m_task->coord.size() >= 2 ? m_task->coord.at(1) : 0;
}

void TaskModel::updateItemLocation(const QList<double> &coord)
{
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return;
    }
    // Only the copy in memory changes; nothing is stored here, so selecting the task again brings
    // back the stored coordinates. The signal below goes out even when the coordinates were
    // already the same.
    if (m_task->coord != coord)
        m_task->coord = coord;
    emit itemLocationUpdated();
}

bool TaskModel::selectTask(const QString &executionId)
{
    // Expects the form made by taskId(): "№ 123" loses its first two characters and becomes 123. A
    // bare "123" would become 3, so plain numbers belong in the int overload. Text that is not a
    // number becomes 0.
    return selectTask(executionId.mid(2).toInt(nullptr, 10));
}

bool TaskModel::selectTask(int executionId)
{
    // rebuildFileLists() appends, so both lists must be emptied before it runs, or selecting the
    // same task twice would list its files twice.
    m_documents.clear();
    m_vksFiles.clear();
    const QList<TaskItem> tasks = m_taskListInteractor->getTasksByExecutionId(executionId);
    if (tasks.isEmpty()) {
        qWarning() << "Empty task list";
        return false;
    }
    // An execution may have several stored rows; the first one is taken, and as a copy. Later
    // changes to the row show here only after another selection.
    m_task = tasks.first();
    rebuildFileLists();
    emitSelectionChanged();
    return true;
}

// Finds the row by the textual execution id together with the entity id, unlike selectTask(),
// which goes by the number alone. A failed search ends with no task selected and an error message.
void TaskModel::selectVaskTask(const QString &sExecutionId, int standardEntityId)
{
    const QList<TaskItem> tasks = m_taskListInteractor->getTaskBySExecutionId(sExecutionId, standardEntityId);
    if (tasks.isEmpty()) {
        // The previous selection must not stand in for the form: it would be the one marked in progress.
        qWarning() << "No stored task for the form" << sExecutionId << standardEntityId;
        m_task.reset();
        emitSelectionChanged();
        m_infoConnectionsModel->showErrorMessageUi(tr("Форма не найдена на устройстве. Обновите список."));
        return;
    }
    m_task = tasks.first();
    emitSelectionChanged();
}

QString TaskModel::distance() const
{
    return m_task ? TaskTexts::distance(*m_task, m_geoManager) : QString();
}

int TaskModel::taskDetailsFilesSize() const
{
    return taskFiles().size();
}

bool TaskModel::isTaskDetailsVideoFile(int index) const
{
    // taskFiles() returns a fresh list, and entryAt() points into it. The named local keeps the
    // entry alive until the method ends.
    const QList<ServerAcceptanceFileData> files = taskFiles();
    const ServerAcceptanceFileData *file = entryAt(files, index, "file");
    return file && isVideoUrl(file->url);
}

// The index counts recordings only, while taskDetailsFileName() and isTaskDetailsVideoFile() count
// all files of the task. With a.pdf and b.mp4, index 0 means b.mp4 here and a.pdf there.
QString TaskModel::taskDetailsFileUrl(int index) const
{
    const ServerAcceptanceFileData *file = entryAt(m_vksFiles, index, "recording");
    return file ? file->url : QString();
}

QString TaskModel::taskDetailsFileName(int index) const
{
    const QList<ServerAcceptanceFileData> files = taskFiles();
    const ServerAcceptanceFileData *file = entryAt(files, index, "file");
    return file ? displayName(*file) : QString();
}

QString TaskModel::taskDocumentsFileName(int index) const
{
    const ServerAcceptanceFileData *file = entryAt(m_documents, index, "document");
    return file ? displayName(*file) : QString();
}

QString TaskModel::taskVksFileName(int index) const
{
    const ServerAcceptanceFileData *file = entryAt(m_vksFiles, index, "recording");
    return file ? displayName(*file) : QString();
}

// Ignores the stored file name and builds one from the address alone: a last segment "act%201.pdf"
// is shown as "act 1.pdf". displayName() prefers the stored name.
QString TaskModel::taskDetailsFileNameFromUrl(int index) const
{
    const QList<ServerAcceptanceFileData> files = taskFiles();
    const ServerAcceptanceFileData *file = entryAt(files, index, "file");
    return file ? QUrl::fromPercentEncoding(lastUrlSegment(file->url).toUtf8()) : QString();
}

bool TaskModel::updateVksFileSubtitles(int index)
{
    if (!isIndexValid(index, m_vksFiles.size())) {
        qWarning() << "No recording" << index << "of the selected task";
        return false;
    }
    // A reference, so that parsed subtitles are kept in the list entry and the next call for this
    // recording does not read the file again.
    ServerAcceptanceFileData &recording = m_vksFiles[index];
    QList<SubtitleItem> subtitles = recording.subtitles;
    // Parsing happens only when nothing is kept yet and a path is known. A file that gave no
    // subtitles leaves the entry empty, so a later call tries again, for instance when the
    // download has finished in the meantime.
    if (subtitles.isEmpty() && !recording.subtitlesPath.isEmpty()) {
        parseSubtitlesFile(recording.subtitlesPath, subtitles);
        if (recording.subtitles != subtitles)
            recording.subtitles = subtitles;
    }
    // Set even when the list is empty, so the subtitles of a recording shown before do not stay on
    // screen.
    m_subtitlesModel->setSubtitles(subtitles);
    return !subtitles.isEmpty();
}

void TaskModel::onClickedAddButton()
{
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return;
    }
    // Test tasks go to an in-progress list of their own; the choice is made here and handed to
    // assignTask().
    const QString listType = m_task->isTest() ? TaskListKinds::testsInProgress : TaskListKinds::inProgress;
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    // The answer may arrive after this object is gone. QPointer then reads as null, while the
    // message model is captured as a plain pointer and must outlive the request.
    QPointer<TaskModel> self(this);
    InfoConnectionsModel *info = m_infoConnectionsModel;
    const std::function<void()> hide = BusyIndicatorLease::show(info);
    m_taskDetailsInteractor->assignTask(
        *m_task, false, listType,
        [self, hide](const TaskItem &assigned) {
            // Even without this object the indicator has to be hidden, because it belongs to the
            // shared message model and would otherwise stay on screen.
            if (!self) {
                hide();
                return;
            }
            qInfo() << "Task added";
            // The task is registered and its cached copy dropped before its progress is prepared.
            // The indicator stays on through the preparation, and taskAdded() comes last, so pages
            // that react to it find the work done.
            self->m_taskStateManager->addTask(assigned.executionId, 0);
            self->m_taskDetailsInteractor->removeTaskFromCache(assigned);
            self->prepareAddedTask(assigned.executionId);
            hide();
            const QString notice = self->m_taskDetailsInteractor->takeServerAnswersNotice(assigned.executionId);
            if (!notice.isEmpty())
                self->m_infoConnectionsModel->showInfoMessageUi(notice);
            emit self->taskAdded();
        },
        [info, hide](const QString &message) {
            qWarning() << message;
            hide();
            info->showErrorMessageUi(message);
        },
        [info, hide](const QString &message) {
            hide();
            info->showInfoMessageUi(tr("Не удалось загрузить все аттачменты. %1").arg(message));
        });
}

void TaskModel::onClickedDocument(int index)
{
    const ServerAcceptanceFileData *file = entryAt(m_documents, index, "document");
    // The path returned by the download is not needed here, and false marks the file as something
    // other than subtitles.
    if (file)
        downloadTaskFile(file->url, false);
}

void TaskModel::onClickedEditPlanning()
{
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return;
    }
    // When the planning model later reports planningSended, onTaskItemChanged() brings the new
    // times back into this card.
    m_planningViewModel->setCurrentPlannedTask(*m_task);
}

int TaskModel::rejectedReasonsSize() const
{
    return m_rejectionReasons.size();
}

QString TaskModel::rejectedReasonString(int index) const
{
    const RejectionReasonItem *reason = entryAt(m_rejectionReasons, index, "rejection reason");
    return reason ? reason->name : QString();
}

void TaskModel::getRejectedReasons()
{
    // No reason of an earlier list is chosen while the list reloads; a failed load brings them back.
    const QList<RejectionReasonItem> shown = m_rejectionReasons;
    // While the list is empty, onCancelTaskButtonClicked() refuses with the message about missing
    // reasons, so a cancellation has to wait for reasonPageReady().
    m_rejectionReasons.clear();
    QPointer<TaskModel> self(this);
    m_rejectionReasonInteractor->getRejectionReasons(
        [self](const QList<RejectionReasonItem> &reasons) {
            if (!self)
                return;
            self->m_rejectionReasons = reasons;
            emit self->reasonPageReady();
        },
        [self, shown](const QString &message) {
            if (!self)
                return;
            self->m_rejectionReasons = shown;
            self->m_infoConnectionsModel->showErrorMessageUi(message);
        });
}

bool TaskModel::isCanCancelTask() const
{
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return false;
    }
    return m_task->isCanCancel();
}

void TaskModel::onCancelTaskButtonClicked(const QString &commentary, int cancelIndex)
{
    InfoConnectionsModel *info = m_infoConnectionsModel;
    // Shown before the checks, so each way out from here on must hide it again; refuse does that
    // along with its message, and the branch without a task does it by hand.
    info->showBusyIndicatorUi();
    const auto refuse = [info](const QString &message) {
        info->hideBusyIndicatorUi();
        info->showErrorMessageUi(message);
    };
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        info->hideBusyIndicatorUi();
        return;
    }
    // The checks run in a fixed order: task, network, reasons loaded, reason chosen. The user sees
    // only the first one that fails.
    if (!m_networkStateInteractor->isNetworkAvailable())
        return refuse(NetworkStateInteractor::noNetworkMessage());
    if (m_rejectionReasons.isEmpty())
        return refuse(tr("Отсутствуют причины для отмены задания. Обратитесь к администратору."));
    // An index the list does not hold is no choice at all, as -1 is.
    if (!isIndexValid(cancelIndex, m_rejectionReasons.size()))
        return refuse(tr("Выберите причину для отмены задания."));

    // Only the final signal needs this object. The list refresh and the indicator work through
    // plain pointers, so they run even if the card has been destroyed, and those two objects must
    // outlive the request.
    QPointer<TaskModel> self(this);
    ProgressTasksListInteractor *taskLists = m_progressTasksListInteractor;
    m_rejectionReasonInteractor->cancelTask(
        m_task->executionId, commentary, m_rejectionReasons.at(cancelIndex).id,
        [self, info, taskLists] {
            // The cancellation has succeeded by now, and the task lists are refreshed. The
            // indicator is hidden when the refresh ends or fails; the third callback only shows a
            // warning. The signal below does not wait for those callbacks.
            taskLists->proceedCurrentLocation([info] { info->hideBusyIndicatorUi(); },
                                              [info](const QString &message) {
                                                  info->hideBusyIndicatorUi();
                                                  info->showErrorMessageUi(message);
                                              },
                                              [info](const QString &kept) { info->showWarningMessageUi(kept); });
            if (self)
                emit self->taskCancelledSuccessfully();
        },
        refuse);
}

int TaskModel::minuteBeforeVksStart() const
{
    if (!m_task)
        return 0;
    // Whole minutes, cut toward zero: 90 seconds ahead gives 1, and 30 seconds past the start
    // still gives 0. Later the value goes negative. Without a task it is 0 too.
    return int((m_task->planTime - m_clock().toSecsSinceEpoch()) / 60);
}

QString TaskModel::timeBeforeVksStart() const
{
    if (!m_task)
        return QString();
    const QDateTime now = m_clock();
    // The plan time is in seconds and is turned into milliseconds before the ten minutes come off:
    // a meeting at 9:30 counts down to 9:20.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(m_task->planTime * 1000 - kMinutesBeforeMeetingMs);
    // Each calendar unit is subtracted on its own, then negatives are fixed by borrowing from the
    // next larger unit. From 30 January 10:50 to 2 February 9:20 the raw values are 1 month, -28
    // days, -1 hour and -30 minutes, and the result is 2 days, 22 hours and 30 minutes. Seconds
    // are ignored.
    int years = start.date().year() - now.date().year();
    int months = start.date().month() - now.date().month();
    int days = start.date().day() - now.date().day();
    int hours = start.time().hour() - now.time().hour();
    int minutes = start.time().minute() - now.time().minute();
    // The length of the month of this call: a value kept from the first call goes stale at the month's end.
    const int monthDays = now.date().daysInMonth();

    if (months < 0) {
        years -= 1;
        months += 12;
    }
    // A borrowed month has the length of the current month, because the days left run across its
    // end: from 30 January to 2 February, -28 + 31 = 3 days, and the one month becomes 0.
    if (days < 0) {
        days += monthDays;
        if (months == 0) {
            years -= 1;
            months = 11;
        } else {
            months -= 1;
        }
    }
    // Runs after the days are settled, as it takes one of them: -1 hour with 3 days left becomes
    // 23 hours and 2 days.
    if (hours < 0) {
        hours += 24;
        if (days == 0) {
            days = monthDays;
            months -= 1;
        }
        days -= 1;
    }
    if (minutes < 0) {
        minutes += 60;
        if (hours == 0) {
            hours = 23;
            days -= 1;
        } else {
            hours -= 1;
        }
    }

    // Units that are not above zero are left out, so the text is empty when nothing remains as
    // well as when no task is selected. Each part but the minutes ends in a space, which stays at
    // the end if there are no minutes.
    QString text;
    if (years > 0)
        text += pluralForm(years, tr("год"), tr("года"), tr("лет")) + QLatin1Char(' ');
    if (months > 0)
        text += pluralForm(months, tr("месяц"), tr("месяца"), tr("месяцев")) + QLatin1Char(' ');
    if (days > 0)
        text += pluralForm(days, tr("день"), tr("дня"), tr("дней")) + QLatin1Char(' ');
    if (hours > 0)
        text += pluralForm(hours, tr("час"), tr("часа"), tr("часов")) + QLatin1Char(' ');
    if (minutes > 0)
        text += pluralForm(minutes, tr("минуту"), tr("минуты"), tr("минут"));
    return text;
}

QString TaskModel::startTimeStr() const
{
    return m_task ? formatUnixTime(m_task->planTime) : QString();
}

QDateTime TaskModel::startTime() const
{
    return m_task ? localTime(m_task->planTime) : QDateTime();
}

bool TaskModel::isRequestedVksNewTime() const
{
    // Only the one status value counts as an open request for another time; an answered request
    // carries a different status and gives false.
    return m_task && m_task->vksMeetingRequest.status == kMeetingRequestStatus;
}

QString TaskModel::vksSuggestedTime() const
{
    return m_task ? formatUnixTime(m_task->vksMeetingRequest.meetingTime) : QString();
}

int TaskModel::vksFilesSize() const
{
    return m_vksFiles.size();
}

int TaskModel::documentFilesSize() const
{
    return m_documents.size();
}

void TaskModel::meetingPlanDecline()
{
    answerMeetingRequest(false);
}

void TaskModel::meetingPlanAccept()
{
    answerMeetingRequest(true);
}

bool TaskModel::isMoreThanOneDayTillStartingTime() const
{
    // Strictly more than a day: exactly 86400 seconds ahead gives false, 86401 gives true.
    return m_task && m_task->planTime - m_clock().toSecsSinceEpoch() > kSecondsPerDay;
}

void TaskModel::suggestVksMeetingPlan(const QString &date, const QString &time)
{
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return;
    }
    // This check only leaves a trace in the log. Whether the proposal goes out is decided by the
    // parsing below.
    if (!isClockTimeText(time))
        qWarning() << "Invalid time format";
    const QDate day = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    const QTime clock = QTime::fromString(time, QStringLiteral("h:mm"));
    // An unreadable moment would go out as the seconds -1, an unreadable time as midnight.
    if (!day.isValid() || !clock.isValid()) {
        m_infoConnectionsModel->showErrorMessageUi(tr("Неверный формат даты или времени"));
        return;
    }
    // Date and time are joined as local time and sent as seconds since the epoch, the same unit as
    // the plan time.
    sendMeetingProposal(int(QDateTime(day, clock).toSecsSinceEpoch()));
}

void TaskModel::sendVksVideoRecordEmail(const QString &email)
{
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return;
    }
    qDebug() << "Recording of room" << m_task->roomId << "asked for by e-mail";
    sendRecordingEmail(QString::number(m_task->roomId), email);
}

void TaskModel::checkVksConnection()
{
    // Checked before the task, so a page waiting for a result gets the failure texts when offline
    // even if nothing is selected. Without a task or an interactor no result signal is sent.
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        showConnectionCheckFailure();
        return;
    }
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return;
    }
    if (!m_vksInteractor)
        return;
    QPointer<TaskModel> self(this);
    // The first callback means that the server answered, so its server result is true either way
    // and the flag judges only the speed. The second reports both as failed. Each one also stops
    // the check.
    m_vksInteractor->checkVksConnection(
        m_task->mediaServerUrl,
        [self](bool fastEnough) {
            if (!self)
                return;
            qInfo() << "Соединение успешно";
            self->m_vksInteractor->stopCheckVksConnection();
            emit self->resultCheckingVksConnection(fastEnough, fastEnough ? kFastEnoughText : kTooSlowText, true,
                                                   kServerReachableText);
        },
        [self](const QString &message) {
            if (!self)
                return;
            self->showConnectionCheckFailure();
            self->m_vksInteractor->stopCheckVksConnection();
            qInfo() << message;
        });
}

// Lets a page end a running check; without an interactor there is nothing to stop.
void TaskModel::stopCheckVksConnection()
{
    if (m_vksInteractor)
        m_vksInteractor->stopCheckVksConnection();
}

bool TaskModel::isButtonsExists() const
{
    return !m_taskListInteractor->getButtonTasks().isEmpty();
}

void TaskModel::onClickedCreateButton()
{
    const QList<TaskItem> buttonTasks = m_taskListInteractor->getButtonTasks();
    if (buttonTasks.isEmpty()) {
        m_infoConnectionsModel->showErrorMessageUi(QStringLiteral("Нет заданий с типом button"));
        return;
    }
    // Gathered anew on each click, so setButtonWithName() chooses among the tasks stored now. A
    // multimap is used because several tasks may share a name.
    m_buttonTasks.clear();
    for (const TaskItem &task : buttonTasks)
        m_buttonTasks.insert(task.name, task);
    // One entry for each distinct name, in sorted order. Three tasks named A, A and B give two
    // names and a question to the user; with A alone the task is chosen at once.
    const QStringList names = m_buttonTasks.uniqueKeys();
    if (names.size() == 1)
        setButtonWithName(names.first());
    else
        emit showStageNames(names);
}

// Works on the tasks gathered by onClickedCreateButton(), so that must have run before. An unknown
// name leaves the selection as it was.
void TaskModel::setButtonWithName(const QString &name)
{
    const QList<TaskItem> tasks = m_buttonTasks.values(name);
    if (tasks.isEmpty()) {
        qWarning() << "No button task named" << name;
        return;
    }
    // values() lists the latest inserted first; of equal ids the task stored first wins.
    const TaskItem *chosen = nullptr;
    // Walks from the end, which is insertion order, and replaces only on a greater id. Ids
    // inserted as 5, 9, 9 are listed in reverse, and the loop keeps the first inserted 9.
    for (int i = tasks.size() - 1; i >= 0; --i) {
        if (!chosen || tasks.at(i).executionId > chosen->executionId)
            chosen = &tasks.at(i);
    }
    // chosen points into the local list, so the task is copied before the method ends. The file
    // lists are emptied next because rebuildFileLists() only appends.
    m_task = *chosen;
    m_documents.clear();
    m_vksFiles.clear();
    rebuildFileLists();
    emitSelectionChanged();
    emit loadTaskFromTaskModel();
}

void TaskModel::setKnm(bool newKnm)
{
    // No signal goes with this flag, so a page has to call isKnm() again to notice a change.
    // forgetSignedInData() sets it back to false.
    m_knm = newKnm;
}

QString TaskModel::waitingText() const
{
    if (!m_task)
        return QString();
    return UnsentExecutions::waitingText(UnsentExecutions::waitingOf(m_task->executionId));
}

void TaskModel::removeTaskFromDb()
{
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return;
    }
    // An empty answer means there is nothing to report; any other text is shown as an error. The
    // selection in this card does not change either way.
    const QString kept = m_rejectionReasonInteractor->removeTaskFromDb(*m_task);
    if (!kept.isEmpty())
        m_infoConnectionsModel->showErrorMessageUi(kept);
}

double TaskModel::defaultLatitude() const
{
    return kDefaultLatitude;
}

double TaskModel::defaultLongitude() const
{
    return kDefaultLongitude;
}

QString TaskModel::taskLink() const
{
    if (!m_task)
        return QString();
    // Execution 123 gives the web address of the service followed by "/execution/123".
    return QStringLiteral("%1/execution/%2").arg(m_networkStateInteractor->webLink()).arg(m_task->executionId);
}

void TaskModel::setCurrentTask(const boost::optional<TaskItem> &task)
{
    // An empty value is ignored, so this method cannot clear the selection; forgetSignedInData()
    // does that.
    if (!task)
        return;
    m_task = task;
    emit taskDimensionSizeChanged();
}

bool TaskModel::tasksOfCurrentExecution(QList<TaskItem> &tasks) const
{
    if (!m_task)
        return false;
    // With a task selected but no stored rows, the caller's list is replaced by an empty one and
    // the result is false.
    tasks = m_taskListInteractor->getTasksByExecutionId(m_task->executionId);
    return !tasks.isEmpty();
}

void TaskModel::onTaskItemChanged()
{
    // Selecting by the same id reads the row afresh and rebuilds the file lists, which also starts
    // the subtitle downloads of its recordings again.
    if (m_task)
        selectTask(m_task->executionId);
}

// Appends to both lists, so the caller empties them first. The files keep their order within each
// list: a.pdf, b.mp4, c.mp4 gives one document at 0 and recordings at 0 and 1.
void TaskModel::rebuildFileLists()
{
    for (const ServerAcceptanceFileData &file : taskFiles()) {
        if (!isVideoUrl(file.url)) {
            m_documents.append(file);
            continue;
        }
        ServerAcceptanceFileData recording = file;
        // Only the path is noted now. The file is read later by updateVksFileSubtitles(), which
        // gives the download time to finish. A recording without a subtitle address keeps the path
        // it came with.
        if (!recording.srtUrl.isEmpty())
            recording.subtitlesPath = downloadTaskFile(recording.srtUrl, true);
        m_vksFiles.append(recording);
    }
}

void TaskModel::emitSelectionChanged()
{
    emit isExpiredPlanTimeChanged();
    emit planningTimeChanged();
}

QList<ServerAcceptanceFileData> TaskModel::taskFiles() const
{
    return m_task ? m_task->acceptanceData.files : QList<ServerAcceptanceFileData>();
}

void TaskModel::answerMeetingRequest(bool accept)
{
    if (!m_task) {
        qWarning() << "Have not any selected task.";
        return;
    }
    // The id is captured by value because m_task may hold another task when the answer arrives;
    // the callback compares the two before changing anything.
    const int executionId = m_task->executionId;
    QPointer<TaskModel> self(this);
    m_taskProgressInteractor->meetingPlanUpdate(
        executionId, accept ? QStringLiteral("accept") : QStringLiteral("decline"),
        [self, executionId, accept](const VksMeetingRequest &request) {
            if (!self)
                return;
            // Another task selected meanwhile keeps its own meeting.
            if (self->m_task && self->m_task->executionId == executionId) {
                // The request is stored for both answers, but the plan time moves only on
                // acceptance, since the countdown and start time getters read it.
                self->m_task->vksMeetingRequest = request;
                if (accept)
                    self->m_task->planTime = request.meetingTime;
            }
            self->m_infoConnectionsModel->showInfoMessageUi(accept ? tr("Время проведения ВКС изменено")
                                                                   : tr("Предложенное время ВКС отклонено"));
            emit self->loadTaskFromTaskModel();
            emit self->updateSuggestVksInfo();
        },
        [self](const QString &message) {
            if (!self)
                return;
            // The card is still told to reload after a failure, though the meeting data has not
            // changed and updateSuggestVksInfo() is not sent.
            self->m_infoConnectionsModel->showErrorMessageUi(message);
            emit self->loadTaskFromTaskModel();
        });
}

void TaskModel::sendMeetingProposal(int meetingTime)
{
    // Reads m_task without a check, so the caller must make sure that a task is selected, as
    // suggestVksMeetingPlan() does.
    const int executionId = m_task->executionId;
    QPointer<TaskModel> self(this);
    m_taskProgressInteractor->suggestVksMeetingPlan(
        executionId, meetingTime,
        [self, executionId](const VksMeetingRequest &request) {
            if (!self)
                return;
            // The plan time stays as it is, because the proposal still has to be agreed. A
            // different task selected in the meantime is left alone.
            if (self->m_task && self->m_task->executionId == executionId)
                self->m_task->vksMeetingRequest = request;
            self->m_infoConnectionsModel->showInfoMessageUi(tr("Предложенное время отправлено на согласование"));
            emit self->loadTaskFromTaskModel();
            emit self->updateSuggestVksInfo();
        },
        [self](const QString &message) {
            if (self)
                self->m_infoConnectionsModel->showErrorMessageUi(message);
        });
}

void TaskModel::sendRecordingEmail(const QString &roomId, const QString &email)
{
    // The callbacks use only the message model and not this object, so they need no QPointer, and
    // the result is reported even after the card is gone.
    InfoConnectionsModel *info = m_infoConnectionsModel;
    m_taskProgressInteractor->sendVksVideoRecordEmail(
        roomId, email, [info](const QString &message) { info->showInfoMessageUi(message); },
        [info](const QString &message) { info->showErrorMessageUi(message); });
}

// Exceptions end here and failures are only reported. The callback in onClickedAddButton()
// therefore still hides the indicator and emits taskAdded(). Answers are restored after the chains
// are built, and this is tried even if storing the chains failed.
void TaskModel::prepareAddedTask(int executionId)
{
    try {
        if (!m_taskProgressInteractor->buildFirstAnsweredChains(executionId))
            m_infoConnectionsModel->showErrorMessageUi(TaskProgressInteractor::notStoredText());
        if (!m_taskProgressInteractor->restoreAnswers(executionId))
            qWarning() << "Answers of the added task" << executionId << "were not restored";
    } catch (const std::exception &exception) {
        qWarning() << exception.what();
    }
}

QString TaskModel::downloadTaskFile(const QString &url, bool isSubtitles)
{
    if (!m_systemModel)
        return QString();
    // downloadedFilePath() takes no argument, so it has to be read straight after its own download
    // call, before another one starts. Having a path does not mean that the file is complete yet.
    m_systemModel->downloadFile(url, nullptr, nullptr, isSubtitles);
    return m_systemModel->downloadedFilePath();
}

void TaskModel::parseSubtitlesFile(const QString &path, QList<SubtitleItem> &subtitles)
{
    if (m_systemModel)
        m_systemModel->parseSubtitles(path, subtitles);
}

// Being offline and a failed check look the same to the page: both results are false, each with
// its own text.
void TaskModel::showConnectionCheckFailure()
{
    emit resultCheckingVksConnection(false, kSpeedUnknownText, false, kServerUnreachableText);
}

bool TaskModel::isVideoUrl(const QString &url)
{
    // Compares whatever follows the last dot, with case: "a.mp4" is a video, while "a.MP4" and
    // "a.mp4?x=1" are treated as documents.
    return url.split(QLatin1Char('.')).last() == kVideoExtension;
}

QString TaskModel::lastUrlSegment(const QString &url)
{
    // Text without a slash comes back whole, and an address that ends in a slash gives an empty
    // name.
    return url.split(QLatin1Char('/')).last();
}

QString TaskModel::displayName(const ServerAcceptanceFileData &file)
{
    const QString name = file.name.isEmpty() ? lastUrlSegment(file.url) : file.name;
    // Decoding applies to stored names as well as to names cut from the address: "plan%20A.pdf" is
    // shown as "plan A.pdf" from either source.
    return QUrl::fromPercentEncoding(name.toUtf8());
}

// Clears the data without sending a signal, so pages have to read the card again by themselves.
// The interactors and the clock stay in place for the next session.
void TaskModel::forgetSignedInData()
{
    m_task = boost::none;
    m_rejectionReasons.clear();
    m_documents.clear();
    m_vksFiles.clear();
    m_buttonTasks.clear();
    m_knm = false;
}
