#pragma once

#include "api/activities/ServerActivityData.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>

class ActivityModel;
class GlobalRouter;
class InfoConnectionsModel;
class NetworkStateInteractor;
class ProgressActivitiesListInteractor;
class SettingsStore;

/**
 * The control activities of one activity type: server pages with a search text, falling back to the
 * activities stored on the device (the downloaded view) without a network or when the server fails,
 * and the activity card opened from a row or a notification.
 */
class ActivitiesListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        VaskIdRole = Qt::UserRole + 1,
        ShortNameRole,
        ShortNumRole,
        SubjectNameRole,
        BeginDateRole,
        PlanDateRole,
        IsVksRole,
        VksStartTimeRole,
        AppealStatusRole,
        IsDownloadedActivityRole,
    };

    ActivitiesListModel(InfoConnectionsModel *infoConnectionsModel, NetworkStateInteractor *networkStateInteractor,
                        GlobalRouter *router, ProgressActivitiesListInteractor *activitiesInteractor,
                        ActivityModel *activityModel, SettingsStore *settingsStore, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE virtual void update();
    /**
     * The sign-in session changed: no row, activity type, view choice or pending filter stays, and the map's
     * markers drawn from the rows are told the list is empty.
     */
    virtual void forgetSignedInData();

    Q_INVOKABLE void openActivities(int activityTypeId, int pageNumber);
    Q_INVOKABLE void openActivities(int activityTypeId) { openActivities(activityTypeId, 0); }
    Q_INVOKABLE void searchActivitiesPage(QString search);
    Q_INVOKABLE void searchActivitiesPage() { searchActivitiesPage(QString()); }
    Q_INVOKABLE void loadActivitiesPage(int pageNumber, QString search);
    Q_INVOKABLE void loadActivitiesPage(int pageNumber) { loadActivitiesPage(pageNumber, QString()); }
    Q_INVOKABLE void loadActivitiesPage() { loadActivitiesPage(0, QString()); }
    Q_INVOKABLE void loadAllActivities();
    Q_INVOKABLE void refreshView();
    Q_INVOKABLE void loadActivityCard(int activityIndex);
    Q_INVOKABLE void loadActivityCardByNotificationData(int activityTypeId, QString appealId);
    Q_INVOKABLE void setActivityTypeId(int newActivityTypeId) { m_activityTypeId = newActivityTypeId; }
    Q_INVOKABLE bool getIsCompletedViewType() const { return s_isCompletedViewType; }
    Q_INVOKABLE void setIsCompletedViewType(bool newIsCompletedViewType)
    {
        s_isCompletedViewType = newIsCompletedViewType;
    }
    Q_INVOKABLE bool getIsDownloadedViewType() const { return m_isDownloadedViewType; }
    Q_INVOKABLE void setIsDownloadedViewType(bool newIsDownloadedViewType);
    Q_INVOKABLE bool showDownloadedEventsMenu() const;

signals:
    void activitiesUpdated(QList<ServerActivityData> activities);
    void resetActivitiesModel();
    void isDownloadedViewTypeChanged(bool isDownloadedViewType);

protected:
    /** Applied to the rows by the next reset only; a marker list narrows its rows with it. */
    std::function<void(QList<ServerActivityData> &)> m_pendingListFilter;

    /** Resets the rows through the pending filter, without telling who draws markers from them. */
    void resetRows();

private:
    void loadActivities(int activityTypeId, const std::function<void(const QList<ServerActivityData> &)> &success,
                        const std::function<void(const QString &)> &error, const QString &search, int pageNumber,
                        const QString &viewType);
    void openActivityCardWithEvents();
    void replaceRows(const QList<ServerActivityData> &activities);
    void fallBackToStored();
    /** Whether a reply asked for this listing is still the rows' listing. */
    bool asked(int listing) const;
    /** The same for a failure; one of an earlier listing only takes down its indicator. */
    bool askedFailed(int listing, const QString &message);
    void onOnlineChanged(bool online);
    void showCard(const ServerActivityData &activity);
    static QString viewType();
    static QString listErrorText();

    InfoConnectionsModel *m_infoConnectionsModel;
    NetworkStateInteractor *m_networkStateInteractor;
    GlobalRouter *m_router;
    ProgressActivitiesListInteractor *m_activitiesInteractor;
    ActivityModel *m_activityModel;
    SettingsStore *m_settingsStore;
    QList<ServerActivityData> m_activities;
    // No type is listed until a page opens one.
    int m_activityTypeId = -1;
    // Grows with every request or read that lists the rows anew: a reply asked for an earlier listing (another
    // type, another search, the stored rows since) is not put in the rows shown.
    int m_listing = 0;
    bool m_isDownloadedViewType = false;

    // Shared by every activity list: the current or the completed activities are shown everywhere.
    static bool s_isCompletedViewType;
};
