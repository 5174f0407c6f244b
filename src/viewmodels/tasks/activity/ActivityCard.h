#pragma once

#include "api/activities/ServerActivityData.h"

#include <boost/optional.hpp>

#include <QDateTime>
#include <QGeoCoordinate>
#include <QList>
#include <QString>

/**
 * What the card of the selected activity shows of it: its names, dates and statuses, its subjects,
 * objects, inspectors, control actions and check lists. Reads the activity its model selected.
 */
class ActivityCard
{
public:
    explicit ActivityCard(const boost::optional<ServerActivityData> &activity);

    const boost::optional<ServerActivityData> &activity() const { return m_activity; }

    QString shortName() const;
    QString shortNum() const;
    QString kno() const;
    QString selectedActivityId() const;
    int activityTypeId() const;
    QString createdAt() const;
    QString beginDateStr() const;
    QString planDateStr() const;
    QDateTime beginDate() const;
    QDateTime planDate() const;
    bool isActivityExists() const;
    bool isAllowComplete() const;
    bool isCompletedStatus() const;
    bool isProcessStatus() const;
    bool isVksExist() const;
    bool isVksFilesExist() const;
    bool isVksFilesAvailable() const;
    bool isSubjectExists() const;
    bool isObjectExists() const;
    bool isDocumentExists() const;
    bool isCheckListExist() const;
    bool isControlActionsExists() const;
    bool isInspectorExists() const;
    bool isVaskCheckListExist() const;
    int subjectsCount() const;
    int objectsCount() const;
    int controlActionsCount() const;
    int mediaCount() const;
    QString subjectName(int index) const;
    QString subjectInn(int index) const;
    QString subjectOgrn(int index) const;
    QString objectName(int index) const;
    QString objectAddress(int index) const;
    int inspectorsCount() const;
    QString inspectorName(int index) const;
    QString inspectorPosition(int index) const;
    QString controlActionName(int index) const;
    QString controlActionInteractionCategory(int index) const;
    QString controlActionBeginDate(int index) const;
    QString controlActionEndDate(int index) const;
    bool controlActionIsRemote(int index) const;
    int controlCheckListsCountByObjectAddress(QString address) const;
    QString controlCheckListNameByObjectAddressAndIndex(QString address, int index) const;
    QString controlCheckListGuidByObjectAddressAndIndex(QString address, int index) const;
    int controlCheckListStdEntityIdByObjectAddressAndIndex(QString address, int index) const;
    /** The activity's page on the web site, under the appeal its events belong to. */
    QString activityLink(const QString &webLink, const QString &appealId) const;
    /** The point of the object at the index; invalid without one. */
    QGeoCoordinate objectGeo(int index) const;
    /** Latitude and longitude of the object at the index; empty without a point. */
    QList<double> objectCoords(int index) const;

private:
    const QList<ServerInspectorData> &shownInspectors() const;
    const ServerControlCheckListsObject *checkListEntryByTitle(const QString &address) const;

    const boost::optional<ServerActivityData> &m_activity;
};
