/*
 * Stores the state of the work on executions in one settings group: the last position, the list
 * filters, the recording tracks, the audio recordings and the late acceptances. Values that belong
 * together share one opened group and one commit. The recording tracks are held in memory: read
 * from the file once, changed there and written back whole after each change, with a failed write
 * only logged. Audio recordings and late acceptances are arrays read anew on each call, with
 * unusable entries passed over, and replaced whole on each write.
 */
#include "ExecutionSettings.h"

#include "common/constants/SettingsKeys.h"

#include <QDebug>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Keys = SettingsKeys::Execution;
using SettingsKeys::executionGroup;

namespace {

// The texts are the entries' keys in the file, so a changed one leaves what is already stored
// unread. Both groups may use the same text, such as "account", because they name fields of two
// separate arrays.
const QString recordingComponent = QStringLiteral("component");
const QString recordingChain = QStringLiteral("chain");
const QString recordingPosition = QStringLiteral("answeredPosition");
const QString recordingQuestion = QStringLiteral("question");
const QString recordingExecution = QStringLiteral("execution");
const QString recordingServerExecution = QStringLiteral("serverExecution");
const QString recordingFile = QStringLiteral("file");
const QString recordingAccount = QStringLiteral("account");
const QString recordingKind = QStringLiteral("kind");
const QString recordingViolation = QStringLiteral("violation");
const QString recordingDescription = QStringLiteral("description");
const QString recordingLongitude = QStringLiteral("longitude");
const QString recordingLatitude = QStringLiteral("latitude");
const QString recordingTrack = QStringLiteral("track");
const QString recordingDelivered = QStringLiteral("delivered");
const QString lateAccount = QStringLiteral("account");
const QString lateExecution = QStringLiteral("execution");
const QString lateRevision = QStringLiteral("revision");
const QString lateServerTime = QStringLiteral("serverTime");
const QString lateAttachment = QStringLiteral("attachment");
const QString lateFile = QStringLiteral("file");
const QString lateServerId = QStringLiteral("serverId");
const QString lateServerUrl = QStringLiteral("serverUrl");
const QString lateRecorded = QStringLiteral("recorded");

// "longitude latitude" pairs joined by ";", every digit kept: the route goes to the server as it was recorded.
QString trackText(const QList<QPair<double, double>> &track)
{
    // The shortest form that still reads back as the same double is used, longitude first: the
    // points (37.5, 55.75) and (37.6, 55.8) become "37.5 55.75;37.6 55.8".
    QStringList points;
    for (const QPair<double, double> &point : track)
        points << QString::number(point.first, 'g', QLocale::FloatingPointShortest) + QLatin1Char(' ')
                      + QString::number(point.second, 'g', QLocale::FloatingPointShortest);
    return points.join(QLatin1Char(';'));
}

// Reads back what trackText wrote. An empty text, as a missing entry gives, is an empty route
// without a warning; "37.5 55.75;37.6" fails at its second point and gives no route at all, the
// first point included.
QList<QPair<double, double>> trackFromText(const QString &text)
{
    QList<QPair<double, double>> track;
    for (const QString &point : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList numbers = point.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool longitudeRead = false;
        bool latitudeRead = false;
        // value() gives an empty text for an index past the end, and that fails to convert, so a
        // point with too few numbers is caught by the check below instead of reading outside the
        // list.
        const double longitude = numbers.value(0).toDouble(&longitudeRead);
        const double latitude = numbers.value(1).toDouble(&latitudeRead);
        // A damaged route is no route: a part of it would pass for the whole.
        if (numbers.size() != 2 || !longitudeRead || !latitudeRead) {
            qWarning() << "A kept upload's route is unreadable and goes without it";
            return {};
        }
        track.append(qMakePair(longitude, latitude));
    }
    return track;
}

} // namespace

// The type and the number are stored or removed in one commit, since lastPosition needs both to
// give a position.
bool ExecutionSettings::setLastPosition(const boost::optional<QPair<QString, int>> &position)
{
    auto settings = openGroup(executionGroup);
    if (position) {
        settings->setValue(Keys::lastPositionType, position->first);
        settings->setValue(Keys::lastPosition, position->second);
    } else {
        settings->remove(Keys::lastPosition);
        settings->remove(Keys::lastPositionType);
    }
    return settings.commit();
}

boost::optional<QPair<QString, int>> ExecutionSettings::lastPosition() const
{
    auto settings = openGroup(executionGroup);
    const int position = settings->value(Keys::lastPosition, -1).toInt();
    const QString type = settings->value(Keys::lastPositionType).toString();
    // Half a position is none: a stored number 4 without its type gives none, and so does a type
    // whose number is missing or -1.
    if (position == -1 || type.isEmpty())
        return boost::none;
    return qMakePair(type, position);
}

bool ExecutionSettings::isTrackRecordingRunning() const
{
    return value(executionGroup, Keys::isRunning, false).toBool();
}

bool ExecutionSettings::setTrackRecordingRunning(bool running)
{
    return setValue(executionGroup, Keys::isRunning, running);
}

bool ExecutionSettings::setSorting(int first, int second)
{
    return setListValue(Keys::filterSorting, {first, second});
}

QPair<int, int> ExecutionSettings::sorting() const
{
    const QList<int> values = intListValue(Keys::filterSorting);
    // Without a stored pair the answer is {-1, 0}; a list with the single number 3 would give {3,
    // 3}.
    if (values.isEmpty())
        return {-1, 0};
    return {values.first(), values.last()};
}

// An empty list removes the key, so a filter emptied and one never set read the same. The
// exec-before, planned, state and stage filters below work the same way.
bool ExecutionSettings::setPriorityFilter(const QList<int> &values)
{
    return setIntList(Keys::filterPriority, values);
}

QList<int> ExecutionSettings::priorityFilter() const
{
    return intListValue(Keys::filterPriority);
}

bool ExecutionSettings::setExecBeforeFilter(const QList<int> &values)
{
    return setIntList(Keys::filterExecBefore, values);
}

QList<int> ExecutionSettings::execBeforeFilter() const
{
    return intListValue(Keys::filterExecBefore);
}

bool ExecutionSettings::setPlannedFilter(const QList<int> &values)
{
    return setIntList(Keys::filterPlanned, values);
}

QList<int> ExecutionSettings::plannedFilter() const
{
    return intListValue(Keys::filterPlanned);
}

bool ExecutionSettings::setStateFilter(const QList<int> &values)
{
    return setIntList(Keys::filterState, values);
}

QList<int> ExecutionSettings::stateFilter() const
{
    return intListValue(Keys::filterState);
}

bool ExecutionSettings::setStageFilter(const QList<int> &values)
{
    return setIntList(Keys::filterStage, values);
}

QList<int> ExecutionSettings::stageFilter() const
{
    return intListValue(Keys::filterStage);
}

bool ExecutionSettings::setCompletedAtFilter(const QList<int> &values)
{
    if (!values.isEmpty())
        return setListValue(Keys::filterCompletedAt, values);
    // With no completion filter left, its two dates mean nothing, so all three keys go in one
    // commit; a list with values leaves the stored dates alone.
    auto settings = openGroup(executionGroup);
    settings->remove(Keys::filterCompletedAt);
    settings->remove(Keys::filterCompletedAtFromDate);
    settings->remove(Keys::filterCompletedAtToDate);
    return settings.commit();
}

QList<int> ExecutionSettings::completedAtFilter() const
{
    return intListValue(Keys::filterCompletedAt);
}

bool ExecutionSettings::setDistanceFilter(int metres)
{
    return setValue(executionGroup, Keys::filterDistance, metres);
}

int ExecutionSettings::distanceFilter() const
{
    return value(executionGroup, Keys::filterDistance, 0).toInt();
}

bool ExecutionSettings::setShowExecuted(bool show)
{
    return setValue(executionGroup, Keys::isExecutedFilter, show);
}

bool ExecutionSettings::showExecuted() const
{
    return value(executionGroup, Keys::isExecutedFilter, false).toBool();
}

bool ExecutionSettings::setHideOverdue(bool hide)
{
    return setValue(executionGroup, Keys::isOverdueFilter, hide);
}

bool ExecutionSettings::hideOverdue() const
{
    return value(executionGroup, Keys::isOverdueFilter, true).toBool();
}

bool ExecutionSettings::setCompletedAtDates(const QString &from, const QString &to)
{
    auto settings = openGroup(executionGroup);
    settings->setValue(Keys::filterCompletedAtFromDate, from);
    settings->setValue(Keys::filterCompletedAtToDate, to);
    return settings.commit();
}

QPair<QString, QString> ExecutionSettings::completedAtDates() const
{
    auto settings = openGroup(executionGroup);
    return {settings->value(Keys::filterCompletedAtFromDate).toString(),
            settings->value(Keys::filterCompletedAtToDate).toString()};
}

// The notification filters are plain numbers, kept as given without a check of their range; each
// reads as 0 when not set.
bool ExecutionSettings::setNotificationGroupFilter(int value)
{
    return setValue(executionGroup, Keys::filterNotificationGroup, value);
}

int ExecutionSettings::notificationGroupFilter() const
{
    return value(executionGroup, Keys::filterNotificationGroup, 0).toInt();
}

bool ExecutionSettings::setNotificationUpdatedAtFilter(int value)
{
    return setValue(executionGroup, Keys::filterNotificationUpdatedAt, value);
}

int ExecutionSettings::notificationUpdatedAtFilter() const
{
    return value(executionGroup, Keys::filterNotificationUpdatedAt, 0).toInt();
}

bool ExecutionSettings::setNotificationUnseenFilter(int value)
{
    return setValue(executionGroup, Keys::filterNotificationUnseen, value);
}

int ExecutionSettings::notificationUnseenFilter() const
{
    return value(executionGroup, Keys::filterNotificationUnseen, 0).toInt();
}

bool ExecutionSettings::setNotificationTypeFilter(int value)
{
    return setValue(executionGroup, Keys::filterNotificationType, value);
}

int ExecutionSettings::notificationTypeFilter() const
{
    return value(executionGroup, Keys::filterNotificationType, 0).toInt();
}

bool ExecutionSettings::setNotificationIsVksFilter(int value)
{
    return setValue(executionGroup, Keys::filterNotificationIsVks, value);
}

int ExecutionSettings::notificationIsVksFilter() const
{
    return value(executionGroup, Keys::filterNotificationIsVks, 0).toInt();
}

bool ExecutionSettings::clearFilters()
{
    auto settings = openGroup(executionGroup);
    // Only the keys named in filterSet go, so a filter whose key is not added there outlives the
    // clearing. After it the getters of the removed keys fall back to their defaults.
    for (const QString &key : Keys::filterSet)
        settings->remove(key);
    return settings.commit();
}

void ExecutionSettings::addRecordingTrack(const ComponentIdItem &key)
{
    // The stored entries must be in memory before the change: storing writes the whole list, and
    // without the read it would replace the file's entries with the new one alone. A key already
    // in the list is added again.
    readRecordingTracks();
    m_recordingTracks.append(key);
    storeRecordingTracks();
}

void ExecutionSettings::removeRecordingTrack(const ComponentIdItem &key)
{
    readRecordingTracks();
    // Only the first equal key goes, so a key added twice needs two removals.
    m_recordingTracks.removeOne(key);
    storeRecordingTracks();
}

void ExecutionSettings::clearRecordingTracks()
{
    // Marked as read without reading, since the old entries are to go. Without the mark the next
    // call would load them again if the write below failed.
    m_recordingTracksRead = true;
    m_recordingTracks.clear();
    storeRecordingTracks();
}

QList<ComponentIdItem> ExecutionSettings::recordingTracks() const
{
    readRecordingTracks();
    return m_recordingTracks;
}

// One text per key: "component,chain,answered position,question,execution,server execution id".
void ExecutionSettings::readRecordingTracks() const
{
    // The file is read on first use only. A second pass would append the same entries to the list
    // again.
    if (m_recordingTracksRead)
        return;
    m_recordingTracksRead = true;
    for (const QString &entry : value(executionGroup, Keys::recordingTracks).toStringList()) {
        const QStringList parts = entry.split(QLatin1Char(','));
        QList<int> numbers;
        for (int i = 0; i < 5 && i < parts.size(); ++i) {
            bool ok = false;
            numbers.append(parts.at(i).toInt(&ok));
            if (!ok)
                break;
        }
        if (numbers.size() < 5) {
            qWarning() << "A recording track entry that names no component is passed over:" << entry;
            continue;
        }
        // All parts past the fifth are joined again, because the server execution id may itself
        // hold commas: "7,2,1,40,15,a,b" gives the five numbers and the id "a,b".
        m_recordingTracks.append(ComponentIdItem(numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3),
                                                 numbers.at(4), parts.mid(5).join(QLatin1Char(','))));
    }
}

void ExecutionSettings::storeRecordingTracks()
{
    QStringList entries;
    // The server execution id is filled in last: a % sequence in it is then not taken for a place
    // that a later arg() would fill. It also stands last in the text, where readRecordingTracks
    // allows it commas.
    for (const ComponentIdItem &key : qAsConst(m_recordingTracks))
        entries.append(QStringLiteral("%1,%2,%3,%4,%5,%6")
                           .arg(key.componentId)
                           .arg(key.chainId)
                           .arg(key.answeredPosition)
                           .arg(key.questionId)
                           .arg(key.executionId)
                           .arg(key.sExecutionId));
    const bool stored = entries.isEmpty() ? remove(executionGroup, Keys::recordingTracks)
                                          : setValue(executionGroup, Keys::recordingTracks, entries);
    // The list in memory holds either way; only a run ended before the next write forgets the change.
    if (!stored)
        qWarning() << "The recording tracks were not written to the settings file";
}

bool ExecutionSettings::addAudioRecording(const AudioRecordingEntry &entry)
{
    QList<AudioRecordingEntry> entries = audioRecordings();
    // An entry is known by its file and account together, so a second call for the same pair
    // replaces the first entry and moves it to the end, while another account's entry for that
    // file stays.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&entry](const AudioRecordingEntry &kept) {
                                     return kept.filePath == entry.filePath && kept.account == entry.account;
                                 }),
                  entries.end());
    entries.append(entry);
    return writeAudioRecordings(entries);
}

bool ExecutionSettings::removeAudioRecording(const QString &filePath, const QString &account)
{
    QList<AudioRecordingEntry> entries = audioRecordings();
    const int before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&filePath, &account](const AudioRecordingEntry &kept) {
                                     return kept.filePath == filePath && kept.account == account;
                                 }),
                  entries.end());
    // An unchanged size means that no entry matched: the recording is already gone, which counts
    // as success and spares the write.
    return entries.size() == before || writeAudioRecordings(entries);
}

// An array of the file's own: a path or an execution id may hold any character.
QList<AudioRecordingEntry> ExecutionSettings::audioRecordings() const
{
    QList<AudioRecordingEntry> entries;
    auto settings = openGroup(executionGroup);
    const int count = settings->beginReadArray(Keys::audioRecordings);
    for (int i = 0; i < count; ++i) {
        settings->setArrayIndex(i);
        AudioRecordingEntry entry;
        bool component = false;
        // Only the component's conversion is checked within the key, since it tells below whether
        // the entry has an owner; the key's other numbers read as 0 when missing.
        entry.key.componentId = settings->value(recordingComponent).toInt(&component);
        entry.key.chainId = settings->value(recordingChain).toInt();
        entry.key.answeredPosition = settings->value(recordingPosition).toInt();
        entry.key.questionId = settings->value(recordingQuestion).toInt();
        entry.key.executionId = settings->value(recordingExecution).toInt();
        entry.key.sExecutionId = settings->value(recordingServerExecution).toString();
        entry.filePath = settings->value(recordingFile).toString();
        entry.account = settings->value(recordingAccount).toString();
        // The number is checked before the cast, so that one beyond ViolationFile falls back to
        // Audio. writeAudioRecordings leaves the kind out for Audio and a missing one reads as 0,
        // which fits only while 0 is Audio's number.
        const int kind = settings->value(recordingKind, 0).toInt();
        entry.kind = kind >= 0 && kind <= int(AudioRecordingEntry::Kind::ViolationFile)
                         ? AudioRecordingEntry::Kind(kind)
                         : AudioRecordingEntry::Kind::Audio;
        entry.violationId = settings->value(recordingViolation).toString();
        entry.description = settings->value(recordingDescription).toString();
        bool placed = false;
        const double longitude = settings->value(recordingLongitude).toDouble(&placed);
        const double latitude = settings->value(recordingLatitude).toDouble(&placed);
        if (placed) {
            entry.longitude = longitude;
            entry.latitude = latitude;
        }
        entry.track = trackFromText(settings->value(recordingTrack).toString());
        entry.deliveredDocumentId = settings->value(recordingDelivered).toString();
        // A component that converts, even 0, is enough of an owner; a violation file may do
        // without one if it names its violation.
        const bool owned = component || (entry.kind == AudioRecordingEntry::Kind::ViolationFile
                                         && !entry.violationId.isEmpty());
        // A passed-over entry stays in the file until the next write by addAudioRecording or
        // removeAudioRecording, which store a list built from this one and so drop it for good.
        if (!owned || entry.filePath.isEmpty()) {
            qWarning() << "An audio recording entry without a component or a file is passed over";
            continue;
        }
        entries.append(entry);
    }
    settings->endArray();
    return entries;
}

bool ExecutionSettings::writeAudioRecordings(const QList<AudioRecordingEntry> &entries)
{
    auto settings = openGroup(executionGroup);
    // The old array goes first, because writing over it would leave remains. Of three entries cut
    // to one, the other two would keep their keys, and an optional field such as the kind or the
    // track would pass from the old entry at an index to the new one there. An empty list thus
    // leaves no array at all.
    settings->remove(Keys::audioRecordings);
    if (!entries.isEmpty()) {
        settings->beginWriteArray(Keys::audioRecordings, entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            const AudioRecordingEntry &entry = entries.at(i);
            settings->setArrayIndex(i);
            settings->setValue(recordingComponent, entry.key.componentId);
            settings->setValue(recordingChain, entry.key.chainId);
            settings->setValue(recordingPosition, entry.key.answeredPosition);
            settings->setValue(recordingQuestion, entry.key.questionId);
            settings->setValue(recordingExecution, entry.key.executionId);
            settings->setValue(recordingServerExecution, entry.key.sExecutionId);
            settings->setValue(recordingFile, entry.filePath);
            settings->setValue(recordingAccount, entry.account);
            // Written only where they say something, so that a recording's entry reads as an older release wrote it.
            if (entry.kind != AudioRecordingEntry::Kind::Audio)
                settings->setValue(recordingKind, int(entry.kind));
            // The description is kept only beside a violation id; on an entry without one it is
            // not stored.
            if (!entry.violationId.isEmpty()) {
                settings->setValue(recordingViolation, entry.violationId);
                settings->setValue(recordingDescription, entry.description);
            }
            // A place is stored only whole: with either coordinate not a number, neither is
            // written, and the read finds no place.
            if (!std::isnan(entry.longitude) && !std::isnan(entry.latitude)) {
                settings->setValue(recordingLongitude, entry.longitude);
                settings->setValue(recordingLatitude, entry.latitude);
            }
            if (!entry.track.isEmpty())
                settings->setValue(recordingTrack, trackText(entry.track));
            if (!entry.deliveredDocumentId.isEmpty())
                settings->setValue(recordingDelivered, entry.deliveredDocumentId);
        }
        settings->endArray();
    }
    return settings.commit();
}

QList<LateAcceptance> ExecutionSettings::lateAcceptances() const
{
    QList<LateAcceptance> entries;
    auto settings = openGroup(executionGroup);
    const int count = settings->beginReadArray(Keys::lateAcceptances);
    for (int i = 0; i < count; ++i) {
        settings->setArrayIndex(i);
        LateAcceptance entry;
        entry.account = settings->value(lateAccount).toString();
        entry.executionId = settings->value(lateExecution).toInt();
        // A missing revision reads as -1, so that it is not mistaken for revision 0; a missing
        // server time reads as 0.
        entry.revision = settings->value(lateRevision, -1).toLongLong();
        entry.serverTime = settings->value(lateServerTime, 0).toLongLong();
        entry.attachmentId = settings->value(lateAttachment).toInt();
        entry.fileUrl = settings->value(lateFile).toString();
        entry.serverId = settings->value(lateServerId).toInt();
        entry.serverUrl = settings->value(lateServerUrl).toString();
        entry.recorded = settings->value(lateRecorded, false).toBool();
        // The account and the execution are needed by each entry, the attachment only by one that
        // is not about answers. An entry with an account, execution 12 and attachment 0 is thus
        // kept when isAnswers() holds and passed over otherwise.
        if (entry.account.isEmpty() || entry.executionId == 0 || (!entry.isAnswers() && entry.attachmentId == 0)) {
            qWarning() << "A late acceptance that names no owner, execution or file is passed over";
            continue;
        }
        entries.append(entry);
    }
    settings->endArray();
    return entries;
}

// The given list replaces the stored one whole: to add or drop one acceptance, the caller reads
// lateAcceptances, changes the list and passes all of it back. An entry left out is gone.
bool ExecutionSettings::setLateAcceptances(const QList<LateAcceptance> &entries)
{
    auto settings = openGroup(executionGroup);
    settings->remove(Keys::lateAcceptances);
    if (!entries.isEmpty()) {
        settings->beginWriteArray(Keys::lateAcceptances, entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            const LateAcceptance &entry = entries.at(i);
            settings->setArrayIndex(i);
            settings->setValue(lateAccount, entry.account);
            settings->setValue(lateExecution, entry.executionId);
            settings->setValue(lateRevision, entry.revision);
            settings->setValue(lateServerTime, entry.serverTime);
            settings->setValue(lateAttachment, entry.attachmentId);
            settings->setValue(lateFile, entry.fileUrl);
            settings->setValue(lateServerId, entry.serverId);
            settings->setValue(lateServerUrl, entry.serverUrl);
            settings->setValue(lateRecorded, entry.recorded);
        }
        settings->endArray();
    }
    return settings.commit();
}

bool ExecutionSettings::setIntList(const QString &key, const QList<int> &values)
{
    if (values.isEmpty())
        return remove(executionGroup, key);
    return setListValue(key, values);
}

// Every start saves the filters it has just restored: a list the file already holds, read back as the
// same numbers, is not written again, which would rewrite and sync the whole file.
bool ExecutionSettings::setListValue(const QString &key, const QList<int> &values)
{
    const QVariant stored = value(executionGroup, key);
    // The comparison counts the order too: with 2, 5 stored, setting 2, 5 writes nothing, while 5,
    // 2 is written. True here means that the settings already hold the values.
    if (stored.isValid() && intList(stored) == values)
        return true;
    return setValue(executionGroup, key, variantList(values));
}

QList<int> ExecutionSettings::intListValue(const QString &key) const
{
    return intList(value(executionGroup, key));
}
