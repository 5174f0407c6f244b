#pragma once

#include "api/activities/ServerActivityData.h"

#include <boost/optional.hpp>

#include <QDateTime>
#include <QObject>
#include <QString>

class ActivityEvents;
class InfoConnectionsModel;
class NetworkStateInteractor;
class ProgressActivitiesListInteractor;
class SettingsStore;
class TaskProgressViewModel;
class VKSInteractor;

/**
 * The video conference of the selected activity: its schedule, the connection check, the meeting time
 * proposed, its room made or joined and closed, and its record sent by mail.
 */
class ActivityConference : public QObject
{
    Q_OBJECT

public:
    ActivityConference(const boost::optional<ServerActivityData> &activity, const ActivityEvents &events,
                       InfoConnectionsModel *infoConnectionsModel, NetworkStateInteractor *networkStateInteractor,
                       ProgressActivitiesListInteractor *activitiesInteractor,
                       TaskProgressViewModel *taskProgressViewModel, VKSInteractor *vksInteractor,
                       SettingsStore *settingsStore, QObject *parent = nullptr);

    QString vksStartTimeStr() const;
    QDateTime vksStartTime() const;
    int minuteBeforeVksStart();
    int mediaSchedule() const;
    bool isMeetingPlanAvailable() const;
    bool isControlPersonAccount() const;
    void checkVksConnection();
    void stopCheckVksConnection();
    void suggestVksMeetingPlan(QString date, QString time);
    /** Makes the room (an inspector) or joins it (a control person); createdRoomVaskVks once it is known. */
    void startVks(qlonglong connectionQuality);
    void closeRoomVaskVKS();
    /** No room made or joined stays. */
    void forget();
    void sendVksVideoRecordEmail(QString email);

    QString roomId() const { return m_roomId; }
    QString roomName() const { return m_roomName; }
    QString roomPin() const { return m_roomPin; }

signals:
    void createdRoomVaskVks();
    void selectTask();
    void resultCheckingVksConnection(bool wifiResult, QString wifiResultText, bool serverResult,
                                     QString serverResultText);

private:
    /** The room made or joined: kept, saved with the conference's task, then announced. */
    void enterRoom(const QString &roomId, const QString &roomName, const QString &roomPin, const QString &createdText,
                   const QString &startText);
    void saveVksTaskItem(const QString &createdText, const QString &startText);

    const boost::optional<ServerActivityData> &m_activity;
    const ActivityEvents &m_events;
    QString m_roomId;
    QString m_roomName;
    QString m_roomPin;
    int m_scheduleCopy = 0;

    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    ProgressActivitiesListInteractor *m_activitiesInteractor;
    TaskProgressViewModel *m_taskProgressViewModel;
    VKSInteractor *m_vksInteractor;
    SettingsStore *m_settingsStore;
};
