/*
 * Takes the selected activity's video conference from schedule to closed room, passing requests to
 * the interactors and reporting back through signals and on-screen messages. Replies come through
 * callbacks, which hold a QPointer and do nothing once this object is gone. Creating and joining a
 * room both end in enterRoom, which keeps the room's id, name and pin, stores a task row and then
 * emits the signals. The schedule stored in that row is the copy taken by minuteBeforeVksStart, so
 * that call belongs before startVks. forget resets the room and the copy.
 */
#include "ActivityConference.h"

#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "interactors/conference/VKSInteractor.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/tasks/activity/ActivityEvents.h"
#include "viewmodels/tasks/activity/ActivityShared.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>

using ActivityShared::dateTimeFormat;

namespace {

// These two texts go out together, both when the check cannot start and when it fails, so the
// listener sees one wording for either case.
const QString noSpeedCheck = QStringLiteral("Нет возможности проверить скорость соединения");
const QString serverUnavailable = QStringLiteral("Медиасервер недоступен, повторите проверку позже");

// ISO text to seconds since the epoch; "1970-01-01T00:01:00Z" gives 60. Empty or unreadable text
// gives 0, which is then stored as the task's start time.
qint64 isoSeconds(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? time.toSecsSinceEpoch() : 0;
}

} // namespace

// The activity and the events are held by reference and must outlive this object. vksInteractor
// and taskProgressViewModel may be null, and the methods that need them test for it; the other
// pointers are used without a test and must be given.
ActivityConference::ActivityConference(const boost::optional<ServerActivityData> &activity,
                                       const ActivityEvents &events, InfoConnectionsModel *infoConnectionsModel,
                                       NetworkStateInteractor *networkStateInteractor,
                                       ProgressActivitiesListInteractor *activitiesInteractor,
                                       TaskProgressViewModel *taskProgressViewModel, VKSInteractor *vksInteractor,
                                       SettingsStore *settingsStore, QObject *parent)
    : QObject(parent)
    , m_activity(activity)
    , m_events(events)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_activitiesInteractor(activitiesInteractor)
    , m_taskProgressViewModel(taskProgressViewModel)
    , m_vksInteractor(vksInteractor)
    , m_settingsStore(settingsStore)
{
}

QString ActivityConference::vksStartTimeStr() const
{
    const QDateTime start = vksStartTime();
    return start.isValid() ? start.toString(dateTimeFormat) : QString();
}

QDateTime ActivityConference::vksStartTime() const
{
    // A schedule of 0 or less means no time is set. The invalid result is what makes
    // vksStartTimeStr return an empty string.
    if (!m_activity || m_activity->mediaSchedule <= 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(m_activity->mediaSchedule);
}

// Whole minutes until the start, negative once it has passed by a minute or more. It is not const
// because it also refreshes m_scheduleCopy, which saveVksTaskItem later writes into the task.
// Without an activity it returns 0 and leaves the copy as it was.
int ActivityConference::minuteBeforeVksStart()
{
    if (!m_activity)
        return 0;
    m_scheduleCopy = m_activity->mediaSchedule;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() / 1000;
    // The subtraction is done in 64 bits and the division drops the fraction towards zero: 150
    // seconds ahead gives 2, and both 59 seconds ahead and 59 seconds past give 0.
    return int((qint64(m_scheduleCopy) - now) / 60);
}

int ActivityConference::mediaSchedule() const
{
    return m_activity ? m_activity->mediaSchedule : 0;
}

bool ActivityConference::isMeetingPlanAvailable() const
{
    return m_activity && m_activity->meetingPlanAvailable;
}

bool ActivityConference::isControlPersonAccount() const
{
    return m_vksInteractor && m_vksInteractor->isControlPersonAccount();
}

void ActivityConference::checkVksConnection()
{
    // Without an activity no result signal is sent, so a caller must not wait for one.
    if (!m_activity)
        return;
    // Offline or without an interactor the negative result is emitted at once, inside this call,
    // so a listener has to be connected beforehand.
    if (!m_networkStateInteractor->isNetworkAvailable() || !m_vksInteractor) {
        emit resultCheckingVksConnection(false, noSpeedCheck, false, serverUnavailable);
        return;
    }
    QPointer<ActivityConference> self(this);
    m_vksInteractor->checkVksConnection(
        m_activity->mediaServerUrl,
        [self](bool fast) {
            if (!self)
                return;
            qInfo() << "Соединение успешно";
            self->m_vksInteractor->stopCheckVksConnection();
            const QString text = fast
                ? tr("Скорость интернет соединения соответствует минимально допустимым параметрам проведения ВКС")
                : tr("Скорость интернет соединения не соотвествует минимально допустимым параметрам для проведения "
                     "ВКС. Необходимо использовать более скоростное интернет-соединение");
            // Reaching this callback means the server answered, so the server result is true
            // whatever the speed. A slow link therefore reports false for the connection and true
            // for the server.
            emit self->resultCheckingVksConnection(fast, text, true, tr("Медиасервер доступен."));
        },
        [self](const QString &message) {
            if (!self)
                return;
            emit self->resultCheckingVksConnection(false, noSpeedCheck, false, serverUnavailable);
            self->m_vksInteractor->stopCheckVksConnection();
            qInfo().noquote() << message;
        });
}

// Resets local state only. Closing the room on the server is the work of closeRoomVaskVKS, which
// in turn leaves these fields alone.
void ActivityConference::forget()
{
    m_roomId.clear();
    m_roomName.clear();
    m_roomPin.clear();
    m_scheduleCopy = 0;
}

void ActivityConference::stopCheckVksConnection()
{
    if (m_vksInteractor)
        m_vksInteractor->stopCheckVksConnection();
}

void ActivityConference::suggestVksMeetingPlan(QString date, QString time)
{
    // The proposal is sent under the appeal id taken from m_events, so it needs events as well as
    // an activity.
    if (!m_activity || !m_events.isActivityEventsExists())
        return;
    // This only logs; the parsing below decides whether to go on. "25:00" fits the pattern but
    // gives an invalid QTime and is refused there.
    if (!QRegularExpression(QStringLiteral("^[0-9]{1,2}:[0-9]{2}$")).match(time).hasMatch())
        qWarning() << "Invalid time format";
    const QDate day = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    const QTime hour = QTime::fromString(time, QStringLiteral("h:mm"));
    // QDateTime replaces an invalid time with midnight when the date is valid. meeting alone would
    // then look fine for an unreadable hour, which is why hour is tested separately.
    const QDateTime meeting(day, hour);
    // An unreadable date or time would go out as whatever it converts to.
    if (!day.isValid() || !hour.isValid() || !meeting.isValid()) {
        m_infoConnectionsModel->showErrorMessageUi(tr("Неверный формат даты или времени"));
        return;
    }
    QPointer<ActivityConference> self(this);
    m_activitiesInteractor->updateActivityPlanTime(
        m_activity->activityTypeId, m_events.appealId(),
        meeting.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")),
        [self] {
            if (self)
                self->m_infoConnectionsModel->showInfoMessageUi(tr("Предложенное время отправлено на согласование"));
        },
        [self](const QString &message) {
            if (self)
                self->m_infoConnectionsModel->showErrorMessageUi(message);
        });
}

// Builds the task row from the activity and the room fields, so enterRoom must have set those
// fields first.
void ActivityConference::saveVksTaskItem(const QString &createdText, const QString &startText)
{
    if (!m_activity || !m_taskProgressViewModel)
        return;
    TaskItem task;
    task.executionId = 0;
    task.sExecutionId = m_activity->id;
    task.roomName = m_roomName;
    // Empty when a room is joined rather than created, as that reply passes no creation time;
    // roomCreated then keeps its default.
    if (!createdText.isEmpty())
        task.roomCreated = createdText;
    // The row holds the pin as a number: "0427" is stored as 427, and text that is not a number as
    // 0. m_roomPin keeps the original text.
    bool ok = false;
    const int pin = m_roomPin.toInt(&ok, 10);
    task.roomPin = ok ? pin : 0;
    task.startTime = isoSeconds(startText);
    task.mediaSchedule = m_scheduleCopy;
    task.mediaConnectionType = m_activity->mediaConnectionType;
    // The place is taken from the first check list's object only, and is left at its default if
    // that object has no geometry. The isEmpty test must stay ahead of first().
    if (!m_activity->controlCheckLists.isEmpty() && m_activity->controlCheckLists.first().object.geometry)
        task.coord = m_activity->controlCheckLists.first().object.geometry->toCoordinateList();
    // The room is entered from what is held here; the row only lets the conference task open offline.
    if (!m_taskProgressViewModel->saveTask(task))
        qWarning() << "The conference task of activity" << task.executionId << "was not stored";
}

// Shared end of both branches of startVks. The order matters: the fields are set before
// saveVksTaskItem reads them, and the signals come last so that slots can already read roomId,
// roomName and roomPin. It also hides the busy indicator that startVks showed; the error callbacks
// have to do that themselves.
void ActivityConference::enterRoom(const QString &roomId, const QString &roomName, const QString &roomPin,
                                   const QString &createdText, const QString &startText)
{
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_roomId = roomId;
    m_roomName = roomName;
    m_roomPin = roomPin;
    saveVksTaskItem(createdText, startText);
    emit selectTask();
    emit createdRoomVaskVks();
}

void ActivityConference::startVks(qlonglong connectionQuality)
{
    if (!m_activity || !m_vksInteractor)
        return;
    // Handed over before any room is requested, so the interactor already has the quality when the
    // request starts.
    m_vksInteractor->setConnectionQuality(connectionQuality);
    QPointer<ActivityConference> self(this);
    if (m_vksInteractor->isInspectorAccount()) {
        m_infoConnectionsModel->showBusyIndicatorUi();
        m_vksInteractor->createRoomVaskVKS(
            m_activity->activityTypeId, m_activity->id,
            [self](const ServerCreateRoomVaskVKSData &room) {
                if (self)
                    self->enterRoom(room.roomId, room.name, room.pin, room.createdAt, room.startTime);
            },
            [self](const QString &message) {
                if (!self)
                    return;
                qWarning().noquote() << QStringLiteral("Creating vask room error: %1").arg(message);
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                self->m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось создать комнату"));
            });
    }
    // A control person does not create a room but asks for the existing one, and passes an empty
    // creation time on to enterRoom. An account that is neither kind makes no request and gets no
    // signal.
    if (m_vksInteractor->isControlPersonAccount()) {
        m_infoConnectionsModel->showBusyIndicatorUi();
        m_vksInteractor->getRoomVaskVKSInfo(
            m_activity->activityTypeId, m_activity->id,
            [self](const ServerGetRoomVaskVKSData &info) {
                if (self)
                    self->enterRoom(info.mediaInfo.roomId, info.mediaInfo.roomName, info.mediaInfo.pin, QString(),
                                    info.mediaInfo.startTime);
            },
            [self](const QString &message) {
                if (!self)
                    return;
                qWarning().noquote() << QStringLiteral("Get vask room info error: %1").arg(message);
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                self->m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось получить информацию о комнате"));
            });
    }
}

void ActivityConference::closeRoomVaskVKS()
{
    if (!m_activity || !m_vksInteractor)
        return;
    m_infoConnectionsModel->showBusyIndicatorUi();
    // Copied because m_activity refers to a selection that may have changed or been cleared by the
    // time the reply arrives; the log then still names the room's own activity.
    const QString cardId = m_activity->id;
    QPointer<ActivityConference> self(this);
    m_vksInteractor->closeRoomVaskVKS(
        m_activity->activityTypeId, cardId,
        [self, cardId] {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            qInfo().noquote() << QStringLiteral("Комната закрыта %1").arg(cardId);
            // The remembered last started task is cleared only after the server confirms the
            // closing. On an error it stays, and the failure is logged without a message to the
            // user.
            keptForRetry(self->m_settingsStore->clearLastStartedVksTask(), "clearLastStartedVksTask");
        },
        [self](const QString &message) {
            if (!self)
                return;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            qInfo().noquote() << QStringLiteral("Ошибка при попытке закрыть комнату: ") + message;
        });
}

void ActivityConference::sendVksVideoRecordEmail(QString email)
{
    if (!m_activity || !m_taskProgressViewModel)
        return;
    QPointer<ActivityConference> self(this);
    m_taskProgressViewModel->sendVksVideoRecordEmail(
        m_activity->roomId, email,
        [self](const QString &message) {
            if (self)
                self->m_infoConnectionsModel->showInfoMessageUi(message);
        },
        [self](const QString &message) {
            if (self)
                self->m_infoConnectionsModel->showErrorMessageUi(message);
        });
}
