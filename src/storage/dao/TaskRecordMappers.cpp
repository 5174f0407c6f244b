/*
 * Converts between the in-memory task and the row form the cache tables hold, in both directions.
 * Going to storage, toTaskDbItem copies the plain fields and has the child converters turn route,
 * polygon, measures, dimensions, files and meeting request into rows that carry the task's
 * execution id. Coming back, toTaskItem rebuilds the task from one row and the children inside it,
 * while toTaskItemWithChildren first fills such a row from a bulk-read bundle and then hands it to
 * toTaskItem. The functions keep no state and run no SQL; a field added to the task has to be
 * copied in both directions or it is lost on the round trip.
 */
#include "TaskRecordMappers.h"

#include <QDateTime>
#include <QSet>

namespace {

// Builds route and polygon rows alike; Point needs a constructor taking id, lat, lng and task id.
// The id is passed as 0 because the database gives the real one.
template<typename Point>
QList<Point> toPointRows(const QList<QList<double>> &points, int taskId)
{
    QList<Point> rows;
    rows.reserve(points.size());
    for (const QList<double> &point : points) {
        // Checked before at(), which requires a valid index. An incomplete point still yields a
        // row, so the row count equals the point count and later points keep their place.
        const bool complete = point.size() >= 2;
        rows.append(Point(0, complete ? point.at(0) : 0, complete ? point.at(1) : 0, taskId));
    }
    return rows;
}

// Reverse of toPointRows: each row becomes a list of exactly two values, lat then lng, and the row
// and task ids are dropped. A third value in the original point does not survive the round trip.
template<typename Point>
QList<QList<double>> toPoints(const QList<Point> &rows)
{
    QList<QList<double>> points;
    points.reserve(rows.size());
    for (const Point &row : rows)
        points.append({row.lat, row.lng});
    return points;
}

} // namespace

// The execution id is read once and given to each child converter, so all child rows agree with
// the task row built here. It may still be 0 for a task without a number.
TaskDbItem toTaskDbItem(const TaskItem &task)
{
    const int id = task.executionId;
    const bool hasCoordinates = task.coord.size() >= 2;

    TaskDbItem row;
    row.executionId = id;
    row.type = task.type;
    row.issueTaskId = task.issueTaskId;
    row.actorId = task.actorId;
    // A task with fewer than two coordinates is stored as 0, 0. toTaskItem then returns the list
    // {0, 0}, not an empty one, so an absent position cannot be told from a real zero after a
    // round trip.
    row.coordX = hasCoordinates ? task.coord.at(0) : 0;
    row.coordY = hasCoordinates ? task.coord.at(1) : 0;
    row.markerId = task.markerId;
    row.routePoints = toTrackPoints(task.location, id);
    row.polygonPoints = toPolygonPoints(task.polygon, id);
    row.name = task.name;
    row.address = task.address;
    row.markerColor = task.markerColor;
    row.markerImage = task.markerImage;
    row.markerPriority = task.markerPriority;
    row.iconColor = task.iconColor;
    row.research = task.research;
    row.reservationTime = task.reservationTime;
    row.completionTime = task.completionTime;
    row.deathTime = task.deathTime;
    // Stored as text; toTaskItem turns it back with fromString, so the two text forms have to stay
    // in step.
    row.deathTimeType = task.deathTimeType.toString();
    row.localCreatedAt = task.localCreatedAt;
    row.startTime = task.startTime;
    row.endTime = task.endTime;
    row.instruction = task.instruction;
    row.state = task.state;
    row.phone = task.phone;
    // The files travel twice: as rows of their own and inside the acceptance copied next.
    // toTaskItem looks only at the acceptance, which is why the bulk read has to rebuild it from
    // the rows.
    row.fileAttachments = toFileAttachmentDbItems(id, task.acceptanceData.files);
    row.acceptance = task.acceptanceData;
    row.position = task.position;
    row.isInProgress = task.isInProgress;
    row.dimensions = toDimensionDbItems(task.dimensions, id);
    row.measures = toMeasureDbItems(task.measures, id);
    row.plannedStartTime = task.plannedStartTime;
    row.planTime = task.planTime;
    row.plannedFinishTime = task.plannedFinishTime;
    row.canCancel = task.canCancel;
    row.distance = task.distance;
    row.cleaningType = task.cleaningType;
    row.backup = task.backup;
    row.mediaServerUrl = task.mediaServerUrl;
    row.roomCreated = task.roomCreated;
    row.roomId = task.roomId;
    row.roomName = task.roomName;
    row.roomPin = task.roomPin;
    row.roomUid = task.roomUid;
    row.roomOrganization = task.roomOrganization;
    row.mediaSchedule = task.mediaSchedule;
    row.mediaConnectionType = task.mediaConnectionType;
    row.meetingRequest = toVksMeetingRequestDbItem(id, task.vksMeetingRequest);
    row.isDownloadedWithServer = task.isDownloadedWithServer;
    row.sExecutionId = task.sExecutionId;
    row.taskType = task.taskType;
    row.kind = task.kind;
    // The task has no source for required, canPerform, vaskType and docId here, so fixed defaults
    // are written. The upsert in TaskRowTable leaves these columns alone for a row that already
    // exists, so the defaults do not overwrite what was stored first.
    row.required = false;
    row.canPerform = true;
    row.standardEntityId = task.standardEntityId;
    row.vaskType = QString();
    row.docId = boost::none;
    row.taskSource = task.taskSource;
    return row;
}

// Fields that toTaskDbItem fills with fixed defaults are not carried back, and neither are
// row.fileAttachments: the caller must have put the files into row.acceptance beforehand.
TaskItem toTaskItem(const TaskDbItem &row)
{
    TaskItem task;
    task.executionId = row.executionId;
    task.type = row.type;
    task.issueTaskId = row.issueTaskId;
    task.actorId = row.actorId;
    task.coord = {row.coordX, row.coordY};
    task.location = toPoints(row.routePoints);
    task.polygon = toPoints(row.polygonPoints);
    task.name = row.name;
    task.address = row.address;
    task.markerColor = row.markerColor;
    task.markerImage = row.markerImage;
    task.markerPriority = row.markerPriority;
    task.markerId = row.markerId;
    task.iconColor = row.iconColor;
    task.research = row.research;
    task.reservationTime = row.reservationTime;
    task.completionTime = row.completionTime;
    task.deathTime = row.deathTime;
    task.deathTimeType = DeathTimeType::fromString(row.deathTimeType);
    task.localCreatedAt = row.localCreatedAt;
    task.startTime = row.startTime;
    task.endTime = row.endTime;
    task.instruction = row.instruction;
    task.state = row.state;
    task.acceptanceData = row.acceptance;
    task.position = row.position;
    task.isInProgress = row.isInProgress;
    // Children are appended to the lists of a freshly made task in row order, so the order of the
    // rows decides the order the task shows.
    for (const DimensionDbItem &dimension : row.dimensions)
        task.dimensions.append(toDimensionItem(dimension));
    for (const MeasureDbItem &measure : row.measures)
        task.measures.append(toMeasureItem(measure));
    task.plannedStartTime = row.plannedStartTime;
    task.planTime = row.planTime;
    task.phone = row.phone;
    task.plannedFinishTime = row.plannedFinishTime;
    task.canCancel = row.canCancel;
    task.distance = row.distance;
    task.cleaningType = row.cleaningType;
    task.backup = row.backup;
    task.mediaServerUrl = row.mediaServerUrl;
    task.roomCreated = row.roomCreated;
    task.roomId = row.roomId;
    task.roomName = row.roomName;
    task.roomPin = row.roomPin;
    task.roomUid = row.roomUid;
    task.roomOrganization = row.roomOrganization;
    task.mediaSchedule = row.mediaSchedule;
    task.mediaConnectionType = row.mediaConnectionType;
    task.vksMeetingRequest = toVksMeetingRequest(row.meetingRequest);
    task.taskSource = row.taskSource;
    task.isDownloadedWithServer = row.isDownloadedWithServer;
    task.sExecutionId = row.sExecutionId;
    task.taskType = row.taskType;
    task.kind = row.kind;
    task.standardEntityId = row.standardEntityId;
    return task;
}

// The task row and its children arrive as separate lists. They are joined in a copy of the row,
// the acceptance is rebuilt, and only then does toTaskItem run, because it copies whatever the row
// holds at that moment.
TaskItem toTaskItemWithChildren(const TaskDbItemWithChildren &bundle)
{
    TaskDbItem row = bundle.task;
    row.measures = bundle.measures;
    row.dimensions = bundle.dimensions;
    row.routePoints = bundle.routePoints;
    row.polygonPoints = bundle.polygonPoints;
    row.fileAttachments = bundle.fileAttachments;
    row.meetingRequest = bundle.meetingRequest;

    // The acceptance block itself is not stored; its files are, so they come back as the
    // single-task read gives them.
    QList<ServerAcceptanceFileData> files;
    files.reserve(row.fileAttachments.size());
    // qAsConst keeps the loop from detaching the implicitly shared list, which a range-for over a
    // non-const QList could otherwise copy.
    for (const TaskFileAttachmentDbItem &file : qAsConst(row.fileAttachments))
        files.append(toAcceptanceFile(file));
    row.acceptance = ServerAcceptanceData(files);
    return toTaskItem(row);
}

// The task id comes from the caller, not from the measure, so a whole list is tied to one task in
// a single pass.
QList<MeasureDbItem> toMeasureDbItems(const QList<MeasureItem> &measures, int taskId)
{
    QList<MeasureDbItem> rows;
    rows.reserve(measures.size());
    for (const MeasureItem &measure : measures) {
        rows.append(MeasureDbItem(measure.id, taskId, measure.entityId, measure.entityName,
                                  measure.type, measure.entityValueId, measure.entityValueName));
    }
    return rows;
}

// The task id of the row is dropped; the measure's id is taken from dbId.
MeasureItem toMeasureItem(const MeasureDbItem &row)
{
    return MeasureItem(row.dbId, row.entityId, row.entityName, row.type, row.entityValueId,
                       row.entityValueName, QString());
}

// The row type is named explicitly because it appears only in the return type of toPointRows and
// cannot be deduced.
QList<TaskTrackDbItem> toTrackPoints(const QList<QList<double>> &points, int taskId)
{
    return toPointRows<TaskTrackDbItem>(points, taskId);
}

QList<TaskPolygonDbItem> toPolygonPoints(const QList<QList<double>> &points, int taskId)
{
    return toPointRows<TaskPolygonDbItem>(points, taskId);
}

// Works in two passes: the first collects the numbers already taken, the second hands out free
// ones. Positions 0, 1, 0, 3 give held = {1, 3}: the first file skips 1 and gets 2, the second
// keeps 1, the third skips 3 and gets 4, the last keeps 3. Rows stay in input order.
QList<TaskFileAttachmentDbItem> toFileAttachmentDbItems(int taskId,
                                                        const QList<ServerAcceptanceFileData> &files)
{
    // Has to be complete before any number is given out, since a file later in the list may hold
    // the number an earlier one would take.
    QSet<int> held;
    for (const ServerAcceptanceFileData &file : files) {
        if (file.position != 0)
            held.insert(file.position);
    }

    QList<TaskFileAttachmentDbItem> rows;
    rows.reserve(files.size());
    int counter = 1;
    for (const ServerAcceptanceFileData &file : files) {
        int position = file.position;
        if (position == 0) {
            while (held.contains(counter))
                ++counter;
            // Stepping past the number just used keeps it from being given out again, as it is not
            // added to held.
            position = counter++;
        }
        rows.append(TaskFileAttachmentDbItem(taskId, position, file.url, file.name, file.srtUrl,
                                             file.type, file.duration));
    }
    return rows;
}

// The position returned is the stored one, so a file that was saved with 0 comes back with the
// number it was given and keeps it on the next save.
ServerAcceptanceFileData toAcceptanceFile(const TaskFileAttachmentDbItem &row)
{
    return ServerAcceptanceFileData(row.filePath, row.name, row.srtUrl, row.position, row.type,
                                    row.duration);
}

// Two execution ids are passed: the task's key as the first argument and the request's own id as
// the fourth. Arguments are positional, so their order must follow the row's constructor.
VksMeetingRequestDbItem toVksMeetingRequestDbItem(int executionId, const VksMeetingRequest &request)
{
    return VksMeetingRequestDbItem(executionId, request.actorId, request.createdAt,
                                   request.executionId, request.id, request.meetingTime,
                                   request.status, request.updatedAt);
}

VksMeetingRequest toVksMeetingRequest(const VksMeetingRequestDbItem &row)
{
    return VksMeetingRequest(row.actorId, row.createdAt, row.executionId, row.vksRequestId,
                             row.meetingTime, row.status, row.updatedAt);
}

// Only the task id of the key is filled; its other parts are zero or null. The time is
// milliseconds divided as integers, so 1700000000999 becomes 1700000000 seconds. The clock is read
// anew on each call, so points converted one after another may carry different stamps.
TrackPoint toAnsweredTrackPoint(const TaskTrackDbItem &row)
{
    const ComponentIdItem key(0, 0, 0, 0, row.taskId, QString());
    return TrackPoint(row.id, key, row.lat, row.lng, QDateTime::currentMSecsSinceEpoch() / 1000, 0, 0, false);
}
