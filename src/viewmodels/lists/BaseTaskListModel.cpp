/*
 * Serves cached tasks to views as a flat list whose roles are worked out from a TaskItem at the
 * moment of the call. A load picks the kinds for the active type, and setTasks swaps the rows
 * inside a model reset, running the one-time list filter on the way. Changing the active type
 * stores it and emits a signal; the rows follow when a load is run. Dimension and measure texts
 * take two steps: a size call chooses the current task by id, then value and label calls read from
 * it by index.
 */
#include "BaseTaskListModel.h"

#include "common/constants/TaskKinds.h"
#include "common/utils/FormatUtils.h"
#include "device/position/GeoManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/tasks/TaskListInteractor.h"
#include "viewmodels/lists/TaskStateModel.h"
#include "viewmodels/lists/TaskTexts.h"

#include <QDebug>
#include <QLocale>

namespace {
const QString kExecuteBeforeLabel = QStringLiteral("Выполнить до");
const QString kVideoTaskType = QStringLiteral("vc");
const QString kMeetingRequestStatus = QStringLiteral("request");

// Executed tasks belong here too, so a finished task is listed under MyTasks as well as under
// CompletedTasks.
const QStringList kMyTaskKinds = {TaskListKinds::my, TaskListKinds::testsMy, TaskListKinds::inProgress,
                                  TaskListKinds::testsInProgress, TaskListKinds::executed};

/** The id in a "№ 42" task number: the first two characters dropped, the rest read in base 10. */
bool executionIdFromText(const QString &text, int *executionId)
{
    // The prefix is cut by length without being checked, so callers must pass the full number
    // text: a bare "142" would be read as 2. When the rest is not a number, the id becomes 0 and
    // the result is false.
    bool ok = false;
    *executionId = text.mid(2).toInt(&ok, 10);
    return ok;
}

QDateTime localTime(qint64 seconds)
{
    // The result is in the system's time zone, so its date can differ from the UTC day: 22:00 UTC
    // on 1 May is already 2 May at UTC+3.
    return QDateTime::fromSecsSinceEpoch(seconds);
}

/** A text of entry `index` of the current task's dimensions or measures; empty, with a warning, when there is none. */
template <typename Entry>
QString entryText(const QList<Entry> *entries, int index, QString Entry::*field, const char *kind)
{
    if (!entries || index < 0 || index >= entries->size()) {
        qWarning() << "No" << kind << index << "of the current task";
        return QString();
    }
    return entries->at(index).*field;
}
} // namespace

// The collaborators are kept as plain pointers and never deleted here, so they must outlive the
// model. The task interactor is used without a null check.
BaseTaskListModel::BaseTaskListModel(TaskListInteractor *taskListInteractor,
                                     InfoConnectionsModel *infoConnectionsModel,
                                     NetworkStateInteractor *networkStateInteractor, TaskStateModel *taskStateModel,
                                     GeoManager *geoManager, QObject *parent)
    : QAbstractListModel(parent)
    , m_taskListInteractor(taskListInteractor)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_taskStateModel(taskStateModel)
    , m_geoManager(geoManager)
{
    // Known by name to the meta-object before the first call from QML.
    qRegisterMetaType<BaseTaskListModel::TaskListType>();
}

int BaseTaskListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_tasks.size();
}

QVariant BaseTaskListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_tasks.size())
        return QVariant();
    return taskData(m_tasks.at(index.row()), role);
}

QVariant BaseTaskListModel::taskData(const TaskItem &task, int role) const
{
    const QDateTime now = m_clock();
    switch (role) {
    case NameRole:
        return task.name;
    case CreationAndStartRole:
        return QVariantList{QVariant(task.localCreatedAt.value_or(0)), QVariant(task.startTime)};
    case StatusRole: {
        const QString text = m_taskStateModel ? m_taskStateModel->taskStateText(task.executionId) : QString();
        return text.isEmpty() ? tr("В облаке") : text;
    }
    case ExecutionIdRole:
        return task.executionId;
    case TaskNumberRole:
        return QStringLiteral("№ %1").arg(task.executionId);
    case DistanceRole:
        return TaskTexts::distance(task, m_geoManager);
    case AddressRole:
        return task.address;
    case UpdateDateRole:
        return TaskTexts::planDay(task.planTime, now.date());
    case IsExplainedUpdateDateRole:
        // Whole days are compared, so a plan for 23:00 today already counts at 09:00. Without the
        // test for zero, a task with no plan would be taken for one planned in 1970.
        return task.planTime > 0 && localTime(task.planTime).date() <= now.date();
    case TypeRole:
        return task.type;
    case ExecuteBeforeRole:
        // The first dimension with this label decides, even when its value is no date:
        // "2024-02-30" gives an invalid QDate, the same as a missing label.
        for (const DimensionItem &dimension : task.dimensions) {
            if (dimension.entityName == kExecuteBeforeLabel)
                return QDate::fromString(dimension.entityValueName, QStringLiteral("yyyy-MM-dd"));
        }
        return QDate();
    case IsNewTaskRole:
        return task.type == TaskListKinds::newTask || task.type == TaskListKinds::testsNew;
    case IsExecutedRole:
        return task.type == TaskListKinds::executed;
    case DeathTimeRole:
        return TaskTexts::deathTime(task, now);
    case IsLessThan24HoursTillDeathTimeRole:
        return TaskTexts::isLessThan24HoursTillDeathTime(task, now);
    case PriorityRole:
        return task.markerPriority;
    case PlannedStartRole:
        return QVariant(task.plannedStartTime.value_or(0));
    case PlanTimeVksRole:
        return QVariant(task.planTime);
    case DistanceNumericRole:
        return distanceNumeric(task);
    case CompletedAtRole:
        return QVariant(task.completionTime);
    case CompletionTimeRole:
        return formatUnixTime(task.completionTime);
    case StartTimeVksRole:
        return formatUnixTime(task.planTime);
    case IsVksRole:
        return task.taskType == kVideoTaskType;
    case IsVksRequestedNewTimeRole:
        return task.vksMeetingRequest.status == kMeetingRequestStatus;
    case VksSuggestedPlanTimeRole:
        return formatUnixTime(task.vksMeetingRequest.meetingTime);
    default:
        qInfo() << "Invalid role:" << role;
        return QVariant();
    }
}

QStringList BaseTaskListModel::searchTexts(const TaskItem &task) const
{
    QStringList texts;
    for (const DimensionItem &dimension : task.dimensions)
        texts << dimension.entityValueName << dimension.entityName;
    for (const MeasureItem &measure : task.measures)
        texts << measure.entityValueName << measure.entityName;
    texts << task.name << taskData(task, TaskNumberRole).toString() << TaskTexts::planDay(task.planTime, m_clock().date());
    return texts;
}

const TaskItem *BaseTaskListModel::taskAt(int row) const
{
    // The pointer leads into m_tasks, so it must not be kept across a reset or a removal.
    return row >= 0 && row < m_tasks.size() ? &m_tasks.at(row) : nullptr;
}

QHash<int, QByteArray> BaseTaskListModel::roleNames() const
{
    // CreationAndStartRole, ExecuteBeforeRole and PlannedStartRole get no name below and are read
    // by role number.
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles[NameRole] = "name";
    roles[StatusRole] = "status";
    roles[ExecutionIdRole] = "executionId";
    roles[TaskNumberRole] = "taskNumber";
    roles[DistanceRole] = "distance";
    roles[AddressRole] = "address";
    roles[UpdateDateRole] = "updateDate";
    roles[IsExplainedUpdateDateRole] = "isExplainedUpdateDate";
    roles[TypeRole] = "type";
    roles[IsNewTaskRole] = "isNewTask";
    roles[IsExecutedRole] = "isExecuted";
    roles[DeathTimeRole] = "deathTime";
    roles[IsLessThan24HoursTillDeathTimeRole] = "isLessThan24HoursTillDeathTime";
    roles[PriorityRole] = "priority";
    roles[PlanTimeVksRole] = "planTimeVks";
    roles[DistanceNumericRole] = "distanceNumeric";
    roles[CompletedAtRole] = "completedAt";
    roles[CompletionTimeRole] = "completionTime";
    roles[StartTimeVksRole] = "startTimeVks";
    roles[IsVksRole] = "isVks";
    roles[IsVksRequestedNewTimeRole] = "isVksRequestedNewTime";
    roles[VksSuggestedPlanTimeRole] = "vksSuggestedPlanTime";
    return roles;
}

void BaseTaskListModel::update()
{
    loadActiveList(true);
}

void BaseTaskListModel::loadActiveList(bool mayRefresh)
{
    // Each case returns, so the warning after the switch is reached by a number outside the enum;
    // the rows then stay as they were.
    switch (m_activeTaskType) {
    case Unallocated:
        setTasks(m_taskListInteractor->getUnallocatedTasks());
        return;
    case MyTasks:
        setTasks(m_taskListInteractor->getTasksByStatuses(kMyTaskKinds));
        return;
    case CompletedTasks: {
        const QList<TaskItem> tasks = m_taskListInteractor->getTasksByStatuses({TaskListKinds::executed});
        // Here the rows are left alone and the work passes to refreshTasks, which does nothing in
        // this class and is open to overriding. With `mayRefresh` false the empty list is set
        // instead, so a reload that follows a refresh can avoid asking again in a circle.
        if (mayRefresh && tasks.isEmpty() && m_networkStateInteractor->isNetworkAvailable()) {
            refreshTasks();
            return;
        }
        setTasks(tasks);
        return;
    }
    }
    qWarning() << "Unknown task list type";
}

void BaseTaskListModel::setTasks(const QList<TaskItem> &tasks)
{
    // The reset is announced even for equal tasks, because the filter may still change them. Views
    // read the rows again after the filter has run.
    beginResetModel();
    if (tasks != m_tasks)
        m_tasks = tasks;
    // The filter is taken out before it runs, which makes it one-time and lets it set a successor
    // for the next call. If it cuts ten tasks to three, the next load compares ten with three,
    // finds a difference and shows ten again.
    if (m_listFilter) {
        const ListFilter filter = m_listFilter;
        m_listFilter = nullptr;
        filter(m_tasks);
    }
    endResetModel();
}

const TaskItem *BaseTaskListModel::lookUp(int executionId)
{
    // The current task is a copy, so it survives the reset or removal of its row, and asking for
    // the same id again skips the search.
    if (!m_currentTask || m_currentTask->executionId != executionId) {
        for (const TaskItem &task : qAsConst(m_tasks)) {
            if (task.executionId == executionId) {
                m_currentTask = task;
                break;
            }
        }
    }
    if (!m_currentTask || m_currentTask->executionId != executionId)
        return nullptr;
    return &*m_currentTask;
}

int BaseTaskListModel::dimensionSize(const QString &executionIdString)
{
    int executionId = 0;
    return executionIdFromText(executionIdString, &executionId) ? dimensionSize(executionId) : 0;
}

int BaseTaskListModel::dimensionSize(int executionId)
{
    const TaskItem *task = lookUp(executionId);
    return task ? task->dimensions.size() : 0;
}

QString BaseTaskListModel::dimensionValue(int index) const
{
    // Reads the task chosen by the last successful size call, be it for dimensions or measures;
    // before the first one the text is empty.
    return entryText(m_currentTask ? &m_currentTask->dimensions : nullptr, index,
                     &DimensionItem::entityValueName, "dimension");
}

QString BaseTaskListModel::dimensionLabel(int index) const
{
    return entryText(m_currentTask ? &m_currentTask->dimensions : nullptr, index,
                     &DimensionItem::entityName, "dimension");
}

int BaseTaskListModel::measuresSize(const QString &executionIdString)
{
    int executionId = 0;
    return executionIdFromText(executionIdString, &executionId) ? measuresSize(executionId) : 0;
}

int BaseTaskListModel::measuresSize(int executionId)
{
    const TaskItem *task = lookUp(executionId);
    return task ? task->measures.size() : 0;
}

QString BaseTaskListModel::measuresValue(int index) const
{
    return entryText(m_currentTask ? &m_currentTask->measures : nullptr, index,
                     &MeasureItem::entityValueName, "measure");
}

QString BaseTaskListModel::measuresLabel(int index) const
{
    return entryText(m_currentTask ? &m_currentTask->measures : nullptr, index,
                     &MeasureItem::entityName, "measure");
}

void BaseTaskListModel::setActiveTaskType(TaskListType type)
{
    // Choosing the active type again is silent, so listeners are not told to reset their filters.
    if (type == m_activeTaskType)
        return;
    m_activeTaskType = type;
    emit taskTypeChanged(true);
}

void BaseTaskListModel::setActiveTaskTypeForce(TaskListType type)
{
    // Signals even for the type already active, through a signal of its own, so listeners of
    // taskTypeChanged are not called.
    m_activeTaskType = type;
    emit taskTypeChangedForced();
}

void BaseTaskListModel::clearModel()
{
    setTasks({});
}

void BaseTaskListModel::forgetSignedInData()
{
    // The pending filter is dropped first, as setTasks would otherwise run it on the empty list,
    // which is what happens in clearModel. The looked-up copy needs its own reset because setTasks
    // does not touch it.
    m_listFilter = nullptr;
    m_currentTask = boost::none;
    setTasks({});
}

void BaseTaskListModel::removeTaskById(const QString &executionId)
{
    int id = 0;
    if (!executionIdFromText(executionId, &id))
        return;
    for (int row = 0; row < m_tasks.size(); ++row) {
        if (m_tasks.at(row).executionId == id) {
            // The list must change between the begin and end calls; equal first and last rows mean
            // one row. The loop is left at once, since later indexes have shifted. The cache is
            // not written, so a later load shows the task again if it is still stored there.
            beginRemoveRows(QModelIndex(), row, row);
            m_tasks.removeAt(row);
            endRemoveRows();
            emit taskRemoved();
            return;
        }
    }
}

int BaseTaskListModel::distanceNumeric(const TaskItem &task) const
{
    // Zero stands for an unknown distance as well as a tiny one: it is returned for missing
    // coordinates or a position that is not actual, and the cast below drops the fraction, so 12.9
    // becomes 12.
    if (task.coord.size() < 2 || !m_geoManager || !m_geoManager->isActual())
        return 0;
    return int(m_geoManager->distanceTo(task.coord.at(0), task.coord.at(1)));
}
