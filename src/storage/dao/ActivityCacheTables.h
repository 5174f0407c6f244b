#pragma once

#include "api/activities/ServerActivityData.h"

#include <QList>
#include <QString>

/**
 * The activity cache: one row per activity (activitydbitem, by vask id) with its subjects, objects,
 * inspectors, document files and media files.
 */
class ActivityCacheTables
{
public:
    /**
     * A page of the list: activity rows, then each activity's subjects, objects, inspectors,
     * document files (earlier rows of these four are removed first) and media files (replaced by
     * id: sign requests refer to them). The caller's activities take the downloaded flag as stored.
     */
    [[nodiscard]] static bool saveActivities(int activityTypeId, QList<ServerActivityData> &activities);
    /** One card: as a page save, but the card's objects are not written and the stored ones stay. */
    [[nodiscard]] static bool saveActivity(int activityTypeId, const ServerActivityData &activity);
    [[nodiscard]] static bool insertActivityRows(int activityTypeId, QList<ServerActivityData> &activities, bool replace);
    [[nodiscard]] static bool insertActivitySubjects(int activityTypeId, const QString &vaskId,
                                       const QList<ServerSubjectData> &subjects, bool replace);
    [[nodiscard]] static bool insertActivityObjects(int activityTypeId, const QString &vaskId,
                                      const QList<ServerObjectData> &objects, bool replace);
    [[nodiscard]] static bool insertActivityInspectors(int activityTypeId, const QString &vaskId,
                                         const QList<ServerInspectorData> &inspectors, bool replace);
    [[nodiscard]] static bool insertActivityDocumentFiles(int activityTypeId, const QString &vaskId,
                                            const QList<ServerActivityDocumentData> &documents, bool replace);
    [[nodiscard]] static bool insertActivityMediaFiles(int activityTypeId, const QString &vaskId,
                                         const QList<ServerMediaFileData> &files, bool replace);
    [[nodiscard]] static bool createActivityTable();
    [[nodiscard]] static bool createMediaFileTable();

    /** Completed: status code exactly "complete"; otherwise any other code. A NULL code is in neither. */
    static QList<ServerActivityData> activitiesByType(int activityTypeId, bool completed);
    static QList<ServerActivityData> downloadedActivitiesByType(int activityTypeId, bool completed);
    /** Replaces the list's content by the activities with their child lists; true when any. */
    static bool loadActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed);
    static bool loadDownloadedActivities(QList<ServerActivityData> &activities, int activityTypeId, bool completed);
    /** Reads the five child lists of each activity. */
    static void fillActivityChildren(QList<ServerActivityData> &activities);
    /** The first activity with this number, without child lists; false (activity untouched) when none. */
    static bool activityByNum(ServerActivityData &activity, int num);
    /** The activity of that type and vask id with its child lists; a default record when none is stored. */
    static ServerActivityData activityByVaskId(int activityTypeId, const QString &vaskId);
    static QList<ServerSubjectData> subjectsByVaskId(const QString &vaskId);
    static QList<ServerObjectData> objectsByVaskId(const QString &vaskId);
    static QList<ServerInspectorData> inspectorsByVaskId(const QString &vaskId);
    /** One document per stored file. */
    static QList<ServerActivityDocumentData> documentFilesByVaskId(const QString &vaskId);
    static QList<ServerMediaFileData> mediaFilesByVaskId(const QString &vaskId);
    static bool isActivityDownloaded(const QString &vaskId);
    [[nodiscard]] static bool setActivityDownloaded(const QString &vaskId);

private:
    /**
     * Replaces the activity's subjects, inspectors and document files (and its objects when
     * withObjects is set), and writes its media files over the stored ones.
     */
    [[nodiscard]] static bool replaceChildren(int activityTypeId, const ServerActivityData &activity, bool withObjects);
};
