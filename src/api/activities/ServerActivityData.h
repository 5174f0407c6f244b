/*
 * Holds one activity card of the platform together with the few values the device adds to it. A
 * card is built by fromJson from its JSON object plus the activity type id of the request, which
 * the caller has to pass in. Nested records such as subjects, documents, media files and check
 * lists are held by value, so changing a copy of a card leaves the original as it was. Comparison
 * and the metatype declaration let whole cards be compared and passed around as single values.
 */
#pragma once

#include "api/activities/ServerActivityDocumentData.h"
#include "api/activities/ServerAppealInfoData.h"
#include "api/activities/ServerControlCheckListsObject.h"
#include "api/activities/ServerInspectorData.h"
#include "api/activities/ServerMediaFileData.h"
#include "api/activities/ServerObjectData.h"
#include "api/activities/ServerSubjectData.h"
#include "model/reply/activity/ServerActivityStatusData.h"
#include "model/reply/activity/ServerControlActionData.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <boost/optional.hpp>

/**
 * One activity (appeal) card. `id` addresses the activity in requests; `vaskId` is the platform's
 * own id, under which the device stores it. Times are seconds since the epoch.
 */
struct ServerActivityData
{
    QString id;
    QString vaskId;
    QString kno;
    QString actorEsia;
    QString activityType;
    QString activityName;
    QString shortNum;
    QString shortName;
    QString name;
    QString mediaConnectionType;
    bool meetingPlanAvailable = false;
    QString roomId;
    QString mediaServerUrl;
    int mediaSchedule = 0; // 0 or less: no start time
    qint64 createdAt = 0;
    qint64 updatedAt = 0;
    // Absent only when the key is missing; null gives a present empty text or 0.
    boost::optional<QString> erpId;
    boost::optional<QString> reglamentCode;
    boost::optional<QString> knmType;
    boost::optional<QString> drenForm;
    boost::optional<qint64> beginDate;
    boost::optional<qint64> planDate;
    QList<ServerSubjectData> subjects;
    QList<ServerObjectData> objects;
    QList<ServerInspectorData> inspectors;
    QList<ServerActivityDocumentData> documents;
    QList<ServerMediaFileData> mediaFiles;
    // Carries its own knmType, drenForm and inspectors beside the card's members of the same
    // names; they are separate values, so changing one side does not update the other.
    ServerAppealInfoData appealInfo;
    QList<ServerControlActionData> controlActions;
    QList<ServerControlCheckListsObject> controlCheckLists;
    ServerActivityStatusData status;
    bool allowComplete = false;
    int activityTypeId = 0; // the request's, not the reply's
    bool isDownloadedActivity = false; // set on the device
    int num = 0; // shortNum as a decimal integer, 0 when it is not one

    // The initialisers above matter here: without them the numbers and flags of a
    // default-constructed local card would be indeterminate.
    ServerActivityData() = default;
    // Arguments follow the member order. Neighbours often share a type, so two swapped texts or
    // times still compile. `num` is not a parameter, as it depends on shortNum.
    ServerActivityData(const QString &id, const QString &vaskId, const QString &kno, const QString &actorEsia,
                       const QString &activityType, const QString &activityName, const QString &shortNum,
                       const QString &shortName, const QString &name, const QString &mediaConnectionType,
                       bool meetingPlanAvailable, const QString &roomId, const QString &mediaServerUrl,
                       int mediaSchedule, qint64 createdAt, qint64 updatedAt, const boost::optional<QString> &erpId,
                       const boost::optional<QString> &reglamentCode, const boost::optional<QString> &knmType,
                       const boost::optional<QString> &drenForm, const boost::optional<qint64> &beginDate,
                       const boost::optional<qint64> &planDate, const QList<ServerSubjectData> &subjects,
                       const QList<ServerObjectData> &objects, const QList<ServerInspectorData> &inspectors,
                       const QList<ServerActivityDocumentData> &documents,
                       const QList<ServerMediaFileData> &mediaFiles, const ServerAppealInfoData &appealInfo,
                       const QList<ServerControlActionData> &controlActions,
                       const QList<ServerControlCheckListsObject> &controlCheckLists,
                       const ServerActivityStatusData &status, bool allowComplete, int activityTypeId,
                       bool isDownloadedActivity);

    // ServerActivityPageData::fromJson passes the same id for each element of a page.
    static ServerActivityData fromJson(const QJsonObject &json, int activityTypeId);

    bool operator==(const ServerActivityData &other) const;
    bool operator!=(const ServerActivityData &other) const { return !(*this == other); }
};

// Lets a card be stored in a QVariant, which needs the type to keep a public default constructor
// and copy constructor.
Q_DECLARE_METATYPE(ServerActivityData)
