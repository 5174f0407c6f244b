/*
 * Answers questions about the selected activity for display, reading it afresh on each call
 * through a reference to an optional that someone else owns. With no activity selected, lookups
 * fall back to an empty string, false, 0, -1, an empty list or an invalid date or point;
 * activityLink still formats its text. Indexed lookups give the same fallback for an index outside
 * the list, so callers need no check of their own. Check lists are found by the title of their
 * object first and by index second.
 */
#include "ActivityCard.h"

#include "viewmodels/tasks/activity/ActivityShared.h"

using ActivityShared::dateTimeFormat;
using ActivityShared::inRange;

namespace {

// Seconds since the epoch as local date and time text. An unset value and 0 both mean no date;
// without the 0 test a missing date would be shown as one around 1 January 1970.
QString secondsText(const boost::optional<qint64> &seconds)
{
    if (!seconds || *seconds == 0)
        return QString();
    return QDateTime::fromSecsSinceEpoch(*seconds).toString(dateTimeFormat);
}

// Same rule as secondsText, but the missing date comes back as an invalid QDateTime, so a caller
// tests isValid() rather than an empty string.
QDateTime secondsTime(const boost::optional<qint64> &seconds)
{
    if (!seconds || *seconds == 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(*seconds);
}

// Path segment of the web page for an activity type, used by activityLink. A type not listed,
// including the -1 that activityTypeId gives without an activity, yields an empty string.
QString routeWord(int activityTypeId)
{
    switch (activityTypeId) {
    case 2:
        return QStringLiteral("kmnControlActivities");
    case 3:
        return QStringLiteral("preventionAppeals");
    // Types 4 and 8 share one page: both give licensingActivityAppeals.
    case 4:
    case 8:
        return QStringLiteral("licensingActivityAppeals");
    case 5:
        return QStringLiteral("landKnmControlActivities");
    case 6:
        return QStringLiteral("gsnKnmControlActivities");
    case 7:
        return QStringLiteral("knmHousingSupervision");
    default:
        return QString();
    }
}

} // namespace

// Binds the member to the caller's optional instead of copying it. The optional must outlive the
// card, and a selection changed there is seen by the next call without any update here.
ActivityCard::ActivityCard(const boost::optional<ServerActivityData> &activity)
    : m_activity(activity)
{
}

QString ActivityCard::shortName() const
{
    return m_activity ? m_activity->shortName : QString();
}

QString ActivityCard::shortNum() const
{
    return m_activity ? m_activity->shortNum : QString();
}

QString ActivityCard::kno() const
{
    return m_activity ? m_activity->kno : QString();
}

QString ActivityCard::selectedActivityId() const
{
    return m_activity ? m_activity->id : QString();
}

// -1 stands for no activity, and routeWord has no case for it.
int ActivityCard::activityTypeId() const
{
    return m_activity ? m_activity->activityTypeId : -1;
}

QString ActivityCard::createdAt() const
{
    // Day only, unlike the other date texts, which use dateTimeFormat. createdAt is a plain number
    // here, not an optional, so it does not go through secondsText.
    return m_activity ? QDateTime::fromSecsSinceEpoch(m_activity->createdAt).toString(QStringLiteral("dd.MM.yyyy"))
                      : QString();
}

QString ActivityCard::beginDateStr() const
{
    return m_activity ? secondsText(m_activity->beginDate) : QString();
}

QString ActivityCard::planDateStr() const
{
    return m_activity ? secondsText(m_activity->planDate) : QString();
}

QDateTime ActivityCard::beginDate() const
{
    return m_activity ? secondsTime(m_activity->beginDate) : QDateTime();
}

QDateTime ActivityCard::planDate() const
{
    return m_activity ? secondsTime(m_activity->planDate) : QDateTime();
}

bool ActivityCard::isActivityExists() const
{
    return m_activity.has_value();
}

bool ActivityCard::isAllowComplete() const
{
    return m_activity && m_activity->allowComplete;
}

bool ActivityCard::isCompletedStatus() const
{
    return m_activity && m_activity->status.code == QLatin1String("complete");
}

bool ActivityCard::isProcessStatus() const
{
    return m_activity && m_activity->status.code == QLatin1String("process");
}

bool ActivityCard::isVksExist() const
{
    return m_activity && m_activity->mediaConnectionType == QLatin1String("vc");
}

// True as soon as the connection type is "vc", even before a file is there. With "vc" and an empty
// mediaFiles this gives true while isVksFilesAvailable gives false.
bool ActivityCard::isVksFilesExist() const
{
    return m_activity && (isVksExist() || !m_activity->mediaFiles.isEmpty());
}

bool ActivityCard::isVksFilesAvailable() const
{
    return m_activity && !m_activity->mediaFiles.isEmpty();
}

bool ActivityCard::isSubjectExists() const
{
    return m_activity && !m_activity->subjects.isEmpty();
}

bool ActivityCard::isObjectExists() const
{
    return m_activity && !m_activity->objects.isEmpty();
}

bool ActivityCard::isDocumentExists() const
{
    return m_activity && !m_activity->documents.isEmpty();
}

bool ActivityCard::isCheckListExist() const
{
    return m_activity && !m_activity->controlCheckLists.isEmpty();
}

bool ActivityCard::isControlActionsExists() const
{
    return m_activity && !m_activity->controlActions.isEmpty();
}

// Either source is enough: the activity's own inspectors or those of its appeal. shownInspectors
// falls back to the second in the same way.
bool ActivityCard::isInspectorExists() const
{
    return m_activity && (!m_activity->inspectors.isEmpty() || !m_activity->appealInfo.inspectors.isEmpty());
}

bool ActivityCard::isVaskCheckListExist() const
{
    // Only the first object's entry is looked at. isCheckListExist has to come first: it proves
    // both that an activity is set and that the list is not empty, which first() requires.
    return isCheckListExist() && !m_activity->controlCheckLists.first().checkLists.isEmpty();
}

int ActivityCard::subjectsCount() const
{
    return m_activity ? m_activity->subjects.size() : 0;
}

int ActivityCard::objectsCount() const
{
    return m_activity ? m_activity->objects.size() : 0;
}

int ActivityCard::controlActionsCount() const
{
    return m_activity ? m_activity->controlActions.size() : 0;
}

int ActivityCard::mediaCount() const
{
    return m_activity ? m_activity->mediaFiles.size() : 0;
}

QString ActivityCard::subjectName(int index) const
{
    // The order of the tests matters: the activity, then the index, then at(), which must not be
    // given an index outside the list. A subject without a name also reads as an empty string, so
    // the result does not tell a missing name from a bad index.
    return m_activity && inRange(m_activity->subjects, index) ? m_activity->subjects.at(index).name.value_or(QString())
                                                              : QString();
}

QString ActivityCard::subjectInn(int index) const
{
    return m_activity && inRange(m_activity->subjects, index) ? m_activity->subjects.at(index).inn.value_or(QString())
                                                              : QString();
}

QString ActivityCard::subjectOgrn(int index) const
{
    return m_activity && inRange(m_activity->subjects, index) ? m_activity->subjects.at(index).ogrn.value_or(QString())
                                                              : QString();
}

QString ActivityCard::objectName(int index) const
{
    return m_activity && inRange(m_activity->objects, index) ? m_activity->objects.at(index).name : QString();
}

QString ActivityCard::objectAddress(int index) const
{
    return m_activity && inRange(m_activity->objects, index)
        ? m_activity->objects.at(index).fullAddress.value_or(QString())
        : QString();
}

// Picks the activity's own inspectors, or the appeal's when there are none; the lists are not
// merged. Dereferences m_activity without a test, so callers must check it first, as inspectorName
// and inspectorPosition do on the left of &&. The reference points into the activity and must not
// be kept past a change of selection.
const QList<ServerInspectorData> &ActivityCard::shownInspectors() const
{
    return m_activity->inspectors.isEmpty() ? m_activity->appealInfo.inspectors : m_activity->inspectors;
}

int ActivityCard::inspectorsCount() const
{
    return m_activity ? qMax(m_activity->inspectors.size(), m_activity->appealInfo.inspectors.size()) : 0;
}

QString ActivityCard::inspectorName(int index) const
{
    return m_activity && inRange(shownInspectors(), index) ? shownInspectors().at(index).name : QString();
}

QString ActivityCard::inspectorPosition(int index) const
{
    return m_activity && inRange(shownInspectors(), index) ? shownInspectors().at(index).position : QString();
}

QString ActivityCard::controlActionName(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index) ? m_activity->controlActions.at(index).name
                                                                    : QString();
}

QString ActivityCard::controlActionInteractionCategory(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index)
        ? m_activity->controlActions.at(index).categoryName
        : QString();
}

QString ActivityCard::controlActionBeginDate(int index) const
{
    // The action's date formats itself, so no conversion from seconds is needed as in
    // beginDateStr.
    return m_activity && inRange(m_activity->controlActions, index)
        ? m_activity->controlActions.at(index).beginDate.toString(dateTimeFormat)
        : QString();
}

QString ActivityCard::controlActionEndDate(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index)
        ? m_activity->controlActions.at(index).endDate.toString(dateTimeFormat)
        : QString();
}

bool ActivityCard::controlActionIsRemote(int index) const
{
    return m_activity && inRange(m_activity->controlActions, index) && m_activity->controlActions.at(index).isRemote;
}

// The address is compared with the object's title, exactly and with case. The first match wins, so
// a later entry with the same title is not reached, and entries without a title are skipped. The
// pointer leads into the activity's own list: use it at once and do not store it. Null means no
// activity or no match.
const ServerControlCheckListsObject *ActivityCard::checkListEntryByTitle(const QString &address) const
{
    if (!m_activity)
        return nullptr;
    for (const ServerControlCheckListsObject &entry : m_activity->controlCheckLists) {
        if (entry.object.title && *entry.object.title == address)
            return &entry;
    }
    return nullptr;
}

int ActivityCard::controlCheckListsCountByObjectAddress(QString address) const
{
    const ServerControlCheckListsObject *entry = checkListEntryByTitle(address);
    // 0 covers both an unknown address and an object that has no check lists.
    return entry ? entry->checkLists.size() : 0;
}

QString ActivityCard::controlCheckListNameByObjectAddressAndIndex(QString address, int index) const
{
    const ServerControlCheckListsObject *entry = checkListEntryByTitle(address);
    // The entry is tested before the index because inRange reads entry->checkLists, which a null
    // entry does not have.
    return entry && inRange(entry->checkLists, index) ? entry->checkLists.at(index).name : QString();
}

QString ActivityCard::controlCheckListGuidByObjectAddressAndIndex(QString address, int index) const
{
    const ServerControlCheckListsObject *entry = checkListEntryByTitle(address);
    return entry && inRange(entry->checkLists, index) ? entry->checkLists.at(index).guid : QString();
}

int ActivityCard::controlCheckListStdEntityIdByObjectAddressAndIndex(QString address, int index) const
{
    const ServerControlCheckListsObject *entry = checkListEntryByTitle(address);
    // 0 is the answer for an unknown address or index, so it cannot be told from a stored id of 0.
    return entry && inRange(entry->checkLists, index) ? entry->checkLists.at(index).standardEntityId : 0;
}

QString ActivityCard::activityLink(const QString &webLink, const QString &appealId) const
{
    // The three values go in with one arg() call, so a percent sign inside webLink is not taken
    // for a placeholder, as it could be with chained calls. For type 3 and appeal "15" the text
    // after webLink is /vask_appeals/preventionAppeals/15.
    return QStringLiteral("%1/vask_appeals/%2/%3")
        .arg(webLink, routeWord(activityTypeId()), appealId);
}

QGeoCoordinate ActivityCard::objectGeo(int index) const
{
    if (!m_activity || !inRange(m_activity->objects, index))
        return QGeoCoordinate();
    const boost::optional<ServerGeometryData> &geometry = m_activity->objects.at(index).geometry;
    // A point needs two numbers, so a geometry holding none or one counts as no point and is not
    // passed on to toCoordinate.
    if (!geometry || geometry->coordinates.size() <= 1)
        return QGeoCoordinate();
    return geometry->toCoordinate();
}

QList<double> ActivityCard::objectCoords(int index) const
{
    // Goes through objectGeo so that a missing activity, a bad index and an incomplete geometry
    // all arrive here as one invalid coordinate.
    const QGeoCoordinate coordinate = objectGeo(index);
    if (!coordinate.isValid())
        return {};
    // Latitude comes first: a point at latitude 55.5 and longitude 37.25 gives {55.5, 37.25}.
    // Callers must check for the empty list before reading either element.
    return {coordinate.latitude(), coordinate.longitude()};
}
