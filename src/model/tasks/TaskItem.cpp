/*
 * Creates tasks, moves them between list types and answers questions about their state. The type
 * word drives most of this: the setters replace it, and the predicates compare it with the known
 * words. Planned times work alongside it, and both an absent time and a time of 0 mean "not
 * planned". Tasks come from the long constructor or from an event, and equality covers the whole
 * content, including values that were only set locally.
 */
#include "TaskItem.h"

#include "common/constants/TaskKinds.h"
#include "model/tasks/notifications/EventItem.h"

#include <QByteArray>
#include <QLocale>
#include <QTextStream>


// A default task already counts as one of our own, and fromEvent() relies on this because it does
// not set taskSource itself.
TaskItem::TaskItem() : taskSource(TaskSources::ourTasks) {}

// Many neighbours share a type, for example reservationTime, completionTime and deathTime, so the
// compiler does not catch swapped arguments. Keep the order in step with the callers when adding
// one.
TaskItem::TaskItem(int executionId, const QString &header, const QString &type, int issueTaskId,
                   int actorId, const QList<double> &coord, const QList<QList<double>> &location,
                   const QList<QList<double>> &polygon, const QString &name,
                   const QString &address, const QString &markerColor, const QString &markerImage,
                   int markerPriority, int markerId, const QString &iconColor, bool research,
                   qint64 reservationTime, qint64 completionTime, qint64 deathTime,
                   const DeathTimeType &deathTimeType,
                   const boost::optional<qint64> &localCreatedAt, qint64 startTime,
                   qint64 endTime, const QString &instruction, int state,
                   const ServerAcceptanceData &acceptanceData, int position, bool isInProgress,
                   const QList<DimensionItem> &dimensions, const QList<MeasureItem> &measures,
                   const boost::optional<qint64> &plannedStartTime, qint64 planTime,
                   const QString &phone, const boost::optional<qint64> &plannedFinishTime,
                   bool canCancel, const boost::optional<double> &distance,
                   const QString &cleaningType, bool backup, const QString &mediaServerUrl,
                   const QString &roomCreated, int roomId, const QString &roomName, int roomPin,
                   int roomUid, const QString &roomOrganization, int mediaSchedule,
                   const QString &mediaConnectionType, const VksMeetingRequest &vksMeetingRequest,
                   const QString &taskSource, bool isDownloadedWithServer,
                   const QString &sExecutionId, const QString &taskType, const QString &kind,
                   int standardEntityId)
    : executionId(executionId)
    , header(header)
    , type(type)
    , issueTaskId(issueTaskId)
    , actorId(actorId)
    , coord(coord)
    , location(location)
    , polygon(polygon)
    , name(name)
    , address(address)
    , markerColor(markerColor)
    , markerImage(markerImage)
    , markerPriority(markerPriority)
    , markerId(markerId)
    , iconColor(iconColor)
    , research(research)
    , reservationTime(reservationTime)
    , completionTime(completionTime)
    , deathTime(deathTime)
    , deathTimeType(deathTimeType)
    , localCreatedAt(localCreatedAt)
    , startTime(startTime)
    , endTime(endTime)
    , instruction(instruction)
    , state(state)
    , acceptanceData(acceptanceData)
    , position(position)
    , isInProgress(isInProgress)
    , dimensions(dimensions)
    , measures(measures)
    , plannedStartTime(plannedStartTime)
    , planTime(planTime)
    , phone(phone)
    , plannedFinishTime(plannedFinishTime)
    , canCancel(canCancel)
    , distance(distance)
    , cleaningType(cleaningType)
    , backup(backup)
    , mediaServerUrl(mediaServerUrl)
    , roomCreated(roomCreated)
    , roomId(roomId)
    , roomName(roomName)
    , roomPin(roomPin)
    , roomUid(roomUid)
    , roomOrganization(roomOrganization)
    , mediaSchedule(mediaSchedule)
    , mediaConnectionType(mediaConnectionType)
    , vksMeetingRequest(vksMeetingRequest)
    , isDownloadedWithServer(isDownloadedWithServer)
    , sExecutionId(sExecutionId)
    , taskType(taskType)
    , kind(kind)
    , standardEntityId(standardEntityId)
    , taskSource(taskSource)
{
}

// Starts from a default task and overwrites only what an event can supply, so all other fields
// keep their defaults.
TaskItem TaskItem::fromEvent(const EventItem &event)
{
    // Events from the server carry no deadline and may lack planned times: nothing here is
    // required, an absent value simply stays absent.
    TaskItem task;
    task.executionId = event.executionId;
    // An event has a single title, which serves as both header and name.
    task.header = event.title;
    task.name = event.title;
    task.type = event.type;
    task.plannedStartTime = event.plannedStartTime;
    task.plannedFinishTime = event.plannedFinishTime;
    // The event's deadline is optional but the task's is a plain number, so it may be read only
    // when present; otherwise the default stays.
    if (event.deathTime)
        task.deathTime = *event.deathTime;
    task.taskType = QStringLiteral("execution");
    // The field is a text, hence the word "false" and not a bool.
    task.roomCreated = QStringLiteral("false");
    return task;
}

// Derives the id from the coordinates alone, so tasks at exactly the same point get the same
// marker id without any lookup table. The smallest difference in a coordinate usually gives
// another id, and two places can in rare cases collide.
int TaskItem::markerIdOfPlace(const QList<double> &coord)
{
    // FNV-1a over the place's exact numbers, kept positive: -1 stands for no marker.
    QByteArray place;
    // Only the first two numbers count. The space after each keeps them apart: {1, 23} gives "1 23
    // " and {12, 3} gives "12 3 ", where both would otherwise be "123". An empty point adds
    // nothing and gives the fixed id 18652613.
    for (int i = 0; i < 2 && i < coord.size(); ++i)
        place += QByteArray::number(coord.at(i), 'g', QLocale::FloatingPointShortest) + ' ';
    // The hash must stay unsigned and 32 bits wide, because the multiplication below relies on
    // wrapping around.
    quint32 hash = 2166136261u;
    for (const char byte : qAsConst(place)) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    // Clearing the top bit leaves 0 to 2147483647, so the result fits an int and cannot be -1.
    return int(hash & 0x7fffffffu);
}

// Both ends are needed. The zero checks matter because resetToNew() and resetToMy() store 0
// instead of clearing the optionals, and a present 0 would otherwise pass as a planned time.
bool TaskItem::isPlanned() const
{
    return plannedStartTime && plannedFinishTime && *plannedStartTime != 0
        && *plannedFinishTime != 0;
}

// Covers new, assigned and running tests. The executed type is not listed here or in
// isOrdinaryTask(), so neither check looks for it.
bool TaskItem::isTest() const
{
    return type == TaskListKinds::testsNew || type == TaskListKinds::testsMy || type == TaskListKinds::testsInProgress;
}

bool TaskItem::isOrdinaryTask() const
{
    return type == TaskListKinds::newTask || type == TaskListKinds::my || type == TaskListKinds::inProgress;
}

// The backup flag alone is not enough: a backup task that is still on offer or already in progress
// does not count.
bool TaskItem::isMyBackup() const
{
    return backup && (type == TaskListKinds::my || type == TaskListKinds::testsMy);
}

// Sets the flag together with the type, so a task given its list type here is also marked as
// downloaded with the server.
void TaskItem::setDownloadedType(const QString &listType)
{
    isDownloadedWithServer = true;
    type = listType;
}

// Undoes planning, list type and download flag together. Other values, such as distance and
// localCreatedAt, are kept.
void TaskItem::resetToNew()
{
    // Stores a present 0 and not an empty optional, so toString() prints "0" here and "none" for a
    // time that was never set.
    plannedStartTime = 0;
    plannedFinishTime = 0;
    type = TaskListKinds::newTask;
    isDownloadedWithServer = false;
}

// Changes the type only; the planned times and the download flag survive, and isOrdinaryTask()
// holds afterwards.
void TaskItem::markInProgress()
{
    type = TaskListKinds::inProgress;
}

// Clears the planning as resetToNew() does but leaves isDownloadedWithServer as it was.
void TaskItem::resetToMy()
{
    plannedStartTime = 0;
    plannedFinishTime = 0;
    type = TaskListKinds::my;
}

// Shows a selection of fields; each "..." line marks where others are left out. Two unequal tasks
// can therefore print the same text, so do not compare tasks through it.
QString TaskItem::toString() const
{
    const auto optionalText = [](const boost::optional<qint64> &value) {
        return value ? QString::number(*value) : QStringLiteral("none");
    };
    QString text;
    QTextStream stream(&text);
    stream << "{\n"
           << "    executionId:" << executionId << ",\n"
           << "    header: \"" << header << "\",\n"
           << "    type: \"" << type << "\",\n"
           << "    ...,\n"
           << "    plannedStartTime: " << optionalText(plannedStartTime) << ",\n"
           << "    ...,\n"
           << "    plannedFinishTime: " << optionalText(plannedFinishTime) << ",\n"
           << "    ...,\n"
           << "    isDownloadedWithServer: " << (isDownloadedWithServer ? 1 : 0) << "\n"
           << "}\n";
    stream.flush();
    return text;
}

// Covers every field that the long constructor sets. Local values count too: the same task with
// another distance or localCreatedAt is unequal. Doubles are compared exactly and lists in order.
// A field added to the task must be added here, or changes to it stay invisible to the comparison.
bool TaskItem::operator==(const TaskItem &other) const
{
    return executionId == other.executionId && header == other.header && type == other.type
        && issueTaskId == other.issueTaskId && actorId == other.actorId && coord == other.coord
        && location == other.location && polygon == other.polygon && name == other.name
        && address == other.address && markerColor == other.markerColor
        && markerImage == other.markerImage && markerPriority == other.markerPriority
        && markerId == other.markerId && iconColor == other.iconColor
        && research == other.research && reservationTime == other.reservationTime
        && completionTime == other.completionTime && deathTime == other.deathTime
        && deathTimeType == other.deathTimeType && localCreatedAt == other.localCreatedAt
        && startTime == other.startTime && endTime == other.endTime
        && instruction == other.instruction && state == other.state
        && acceptanceData == other.acceptanceData && position == other.position
        && isInProgress == other.isInProgress && dimensions == other.dimensions
        && measures == other.measures && plannedStartTime == other.plannedStartTime
        && planTime == other.planTime && phone == other.phone
        && plannedFinishTime == other.plannedFinishTime && canCancel == other.canCancel
        && distance == other.distance && cleaningType == other.cleaningType
        && backup == other.backup && mediaServerUrl == other.mediaServerUrl
        && roomCreated == other.roomCreated && roomId == other.roomId
        && roomName == other.roomName && roomPin == other.roomPin && roomUid == other.roomUid
        && roomOrganization == other.roomOrganization && mediaSchedule == other.mediaSchedule
        && mediaConnectionType == other.mediaConnectionType
        && vksMeetingRequest == other.vksMeetingRequest
        && isDownloadedWithServer == other.isDownloadedWithServer
        && sExecutionId == other.sExecutionId && taskType == other.taskType
        && kind == other.kind && standardEntityId == other.standardEntityId
        && taskSource == other.taskSource;
}

// These are the two types that MarkersDataItem::newTasks() assigns, so both places must change
// together.
QStringList newTaskListTypes()
{
    return {TaskListKinds::newTask, TaskListKinds::testsNew};
}
