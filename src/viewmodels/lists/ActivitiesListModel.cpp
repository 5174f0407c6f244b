/*
 * Fills the rows from server pages or from the device's storage, and leads from a row or a
 * notification to an activity card. A listing request remembers the number it was asked under, and
 * its reply reaches the rows only while m_listing still holds that number, so a late answer can't
 * overwrite newer rows. New rows go in through replaceRows() and then update(), which resets the
 * model through a one-time filter and signals those who follow the list. Callbacks hold the model
 * by QPointer, since it may be gone when the server answers.
 */
#include "ActivitiesListModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/lists/PagedRows.h"
#include "viewmodels/tasks/ActivityModel.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

#include <utility>

bool ActivitiesListModel::s_isCompletedViewType = false;

namespace {
const QString kDateFormat = QStringLiteral("dd.MM.yyyy hh:mm");

// A missing time and a zero one both give an invalid QVariant, so zero isn't shown as a date in
// 1970. Other values are shown in the device's local time: 1700000000 reads 14.11.2023 22:13 where
// local time is UTC.
QVariant dateValue(const boost::optional<qint64> &seconds)
{
    if (!seconds || *seconds == 0)
        return QVariant();
    return QDateTime::fromSecsSinceEpoch(*seconds).toLocalTime().toString(kDateFormat);
}
} // namespace

ActivitiesListModel::ActivitiesListModel(InfoConnectionsModel *infoConnectionsModel,
                                         NetworkStateInteractor *networkStateInteractor, GlobalRouter *router,
                                         ProgressActivitiesListInteractor *activitiesInteractor,
                                         ActivityModel *activityModel, SettingsStore *settingsStore, QObject *parent)
    : QAbstractListModel(parent)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_router(router)
    , m_activitiesInteractor(activitiesInteractor)
    , m_activityModel(activityModel)
    , m_settingsStore(settingsStore)
{
    // activitiesUpdated carries this list type, and a queued connection can copy its argument only
    // once the type is registered.
    qRegisterMetaType<QList<ServerActivityData>>();
    connect(m_networkStateInteractor->networkManager(), &CDBNetworkManager::isStateOnlineChanged, this,
            &ActivitiesListModel::onOnlineChanged);
}

int ActivitiesListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a row has no children, so a valid parent counts zero.
    return parent.isValid() ? 0 : m_activities.size();
}

QVariant ActivitiesListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_activities.size())
        return QVariant();
    const ServerActivityData &activity = m_activities.at(index.row());
    switch (role) {
    case VaskIdRole:
        return activity.id;
    case ShortNameRole:
        return activity.shortName;
    case ShortNumRole:
        return activity.shortNum;
    case SubjectNameRole:
        // Only the first subject is shown. Without one, or when it has no name, the value is
        // invalid and not an empty text.
        if (activity.subjects.isEmpty() || !activity.subjects.first().name)
            return QVariant();
        return *activity.subjects.first().name;
    case BeginDateRole:
        return dateValue(activity.beginDate);
    case PlanDateRole:
        return dateValue(activity.planDate);
    case IsVksRole:
        return activity.mediaConnectionType == QLatin1String("vc");
    case VksStartTimeRole:
        // Unlike the date roles, an unset time is an empty string here, and a negative value
        // counts as unset just as zero does.
        if (activity.mediaSchedule < 1)
            return QString();
        return QDateTime::fromSecsSinceEpoch(activity.mediaSchedule).toLocalTime().toString(kDateFormat);
    case AppealStatusRole:
        return activity.status.code;
    case IsDownloadedActivityRole:
        return activity.isDownloadedActivity;
    default:
        // Qt's own roles, such as the display role, end here too, since only this model's roles
        // have a case.
        qInfo() << "Invalid role:" << role;
        return QVariant();
    }
}

QHash<int, QByteArray> ActivitiesListModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(VaskIdRole, "vaskId");
    roles.insert(ShortNameRole, "shortName");
    roles.insert(ShortNumRole, "shortNum");
    roles.insert(SubjectNameRole, "subjectName");
    roles.insert(BeginDateRole, "beginDate");
    roles.insert(PlanDateRole, "planDate");
    roles.insert(IsVksRole, "isVks");
    roles.insert(VksStartTimeRole, "vksStartTime");
    roles.insert(AppealStatusRole, "appealStatus");
    roles.insert(IsDownloadedActivityRole, "isDownloadedActivity");
    return roles;
}

void ActivitiesListModel::resetRows()
{
    // The filter takes rows out of m_activities itself, so it has to run between the begin and the
    // end of the reset. What it removes is gone until the rows are loaded again.
    beginResetModel();
    if (m_pendingListFilter) {
        // Taken out before it runs: a filter it sets for the next reset is kept, and this one is not destroyed
        // while it runs.
        const std::function<void(QList<ServerActivityData> &)> filter = std::exchange(m_pendingListFilter, nullptr);
        filter(m_activities);
    }
    endResetModel();
}

// Virtual, and the loads that replace the rows end in it, so a subclass can set its filter just
// before the reset. The reset comes first, so that activitiesUpdated carries the filtered rows.
void ActivitiesListModel::update()
{
    resetRows();
    emit activitiesUpdated(m_activities);
    emit resetActivitiesModel();
}

void ActivitiesListModel::forgetSignedInData()
{
    // Listing requests still on their way now carry an older number, so their replies can't bring
    // back rows of the previous session.
    ++m_listing;
    // Dropped before resetRows(), which would otherwise still run it.
    m_pendingListFilter = nullptr;
    m_activities.clear();
    m_activityTypeId = -1;
    s_isCompletedViewType = false;
    setIsDownloadedViewType(false);
    resetRows();
    // The markers drawn from the rows go too; the marker proxy keeps the list it shows.
    emit activitiesUpdated(m_activities);
}

QString ActivitiesListModel::viewType()
{
    return s_isCompletedViewType ? QStringLiteral("completed") : QStringLiteral("visible");
}

QString ActivitiesListModel::listErrorText()
{
    return tr("Не удалось загрузить список мероприятий");
}

// Takes a new listing number even when handed m_activities itself, where only the copy is skipped.
// Pages asked for the old rows go stale by this: a reply asked under 5 passes the check and moves
// m_listing to 6, so a page also asked under 5 is then dropped. Views aren't told here; the
// callers go on to update().
void ActivitiesListModel::replaceRows(const QList<ServerActivityData> &activities)
{
    ++m_listing;
    if (&activities != &m_activities)
        m_activities = activities;
}

void ActivitiesListModel::loadActivities(int activityTypeId,
                                         const std::function<void(const QList<ServerActivityData> &)> &success,
                                         const std::function<void(const QString &)> &error, const QString &search,
                                         int pageNumber, const QString &viewType)
{
    // On success the indicator is hidden below, before the caller checks its listing, so a stale
    // reply takes it down too. On failure nothing is hidden here: the error callback has to do it.
    m_infoConnectionsModel->showBusyIndicatorUi();
    // The success callback captures this pointer and not the model, so the indicator goes down
    // even if the model was destroyed in the meantime.
    InfoConnectionsModel *info = m_infoConnectionsModel;
    m_activitiesInteractor->loadActivitiesFromApi(
        activityTypeId, pageNumber, search, viewType,
        [info, success](const QList<ServerActivityData> &activities) {
            qInfo() << QStringLiteral("Getting %1 activities - succesfully.").arg(activities.size());
            info->hideBusyIndicatorUi();
            success(activities);
        },
        error);
}

bool ActivitiesListModel::asked(int listing) const
{
    if (listing == m_listing)
        return true;
    qInfo() << "Activities asked for an earlier listing came after a later one: not shown";
    return false;
}

// When this returns true the indicator is still up, and the caller's error handler has to hide it.
bool ActivitiesListModel::askedFailed(int listing, const QString &message)
{
    if (listing == m_listing)
        return true;
    // The indicator this request showed goes with it; the rows shown are another listing's.
    m_infoConnectionsModel->hideBusyIndicatorUi();
    qInfo() << "Activities asked for an earlier listing failed after a later one:" << message;
    return false;
}

void ActivitiesListModel::fallBackToStored()
{
    // The flag has to be set before the load, because loadAllActivities() chooses by it which
    // stored activities to read.
    setIsDownloadedViewType(true);
    loadAllActivities();
}

void ActivitiesListModel::openActivities(int activityTypeId, int pageNumber)
{
    // Set before the network check, because the stored read takes the type from here as well.
    m_activityTypeId = activityTypeId;
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        fallBackToStored();
        update();
        emit m_router->pushActivitiesList(m_activityTypeId, pageNumber);
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    setIsDownloadedViewType(false);
    QPointer<ActivitiesListModel> self(this);
    // Of two openings in a row only the later one shows its rows and pushes a page. If type 1 is
    // asked under 1 and type 2 under 2, the reply for type 1 finds m_listing at 2 and is dropped.
    const int listing = ++m_listing;
    // The list page always starts at the first server page; the page number only goes to the router.
    loadActivities(
        m_activityTypeId,
        [self, pageNumber, listing](const QList<ServerActivityData> &activities) {
            if (!self || !self->asked(listing))
                return;
            self->replaceRows(activities);
            self->update();
            emit self->m_router->pushActivitiesList(self->m_activityTypeId, pageNumber);
        },
        [self, pageNumber, listing](const QString &message) {
            if (!self || !self->askedFailed(listing, message))
                return;
            qWarning() << QStringLiteral("Getting activities error: %1").arg(message);
            // A failed opening still leads to the list page, with the stored rows in place before
            // it is pushed.
            self->fallBackToStored();
            self->update();
            emit self->m_router->pushActivitiesList(self->m_activityTypeId, pageNumber);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(listErrorText());
        },
        QString(), 0, viewType());
}

// A search starts a new listing from the first page. When the server fails, the rows shown stay as
// they are, whereas openActivities() turns to the stored ones.
void ActivitiesListModel::searchActivitiesPage(QString search)
{
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        fallBackToStored();
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    if (m_isDownloadedViewType) {
        // The stored activities are shown whole: the search text is not applied to them.
        loadAllActivities();
        return;
    }
    QPointer<ActivitiesListModel> self(this);
    const int listing = ++m_listing;
    loadActivities(
        m_activityTypeId,
        [self, listing](const QList<ServerActivityData> &activities) {
            if (!self || !self->asked(listing))
                return;
            self->replaceRows(activities);
            self->update();
        },
        [self, listing](const QString &message) {
            if (!self || !self->askedFailed(listing, message))
                return;
            qWarning() << QStringLiteral("Getting activities error: %1").arg(message);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(listErrorText());
        },
        search, 0, viewType());
}

void ActivitiesListModel::loadActivitiesPage(int pageNumber, QString search)
{
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        fallBackToStored();
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    QPointer<ActivitiesListModel> self(this);
    // A next page belongs to the rows listed now.
    const int listing = m_listing;
    // The number is read and not raised, so several pages can be on their way for the same rows. A
    // search or a reload in between makes them stale.
    loadActivities(
        m_activityTypeId,
        [self, listing](const QList<ServerActivityData> &page) {
            if (!self || !self->asked(listing))
                return;
            const QList<ServerActivityData> activities = PagedRows::unlisted(
                self->m_activities, page, [](const ServerActivityData &activity) { return activity.id; });
            // An empty insert has no valid range. With 20 rows listed and 5 to add, the range is
            // 20 to 24; with none to add it would be 20 to 19.
            if (activities.isEmpty())
                return;
            const int count = self->m_activities.size();
            self->beginInsertRows(QModelIndex(), count, count + activities.size() - 1);
            self->m_activities.append(activities);
            self->endInsertRows();
        },
        [self, listing](const QString &message) {
            if (!self || !self->askedFailed(listing, message))
                return;
            qWarning() << QStringLiteral("Getting activities error: %1").arg(message);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            // A failed page replaces the whole list with stored activities. The view flag is left
            // as it was and decides which ones are read.
            self->loadAllActivities();
        },
        search, pageNumber, viewType());
}

void ActivitiesListModel::loadAllActivities()
{
    QList<ServerActivityData> stored;
    if (m_isDownloadedViewType)
        m_activitiesInteractor->loadDownloadedActivitiesFromDb(stored, m_activityTypeId, s_isCompletedViewType);
    else
        m_activitiesInteractor->loadActivitiesFromDb(stored, m_activityTypeId, s_isCompletedViewType);
    replaceRows(stored);
    // Marker ids have to be in place before update(), because a marker filter set there compares
    // them.
    ProgressActivitiesListInteractor::assignObjectMarkerIds(m_activities);
    update();
}

// Rereads the rows from the device without asking the server. Pages still on their way go stale,
// since replaceRows() takes a new number.
void ActivitiesListModel::refreshView()
{
    QList<ServerActivityData> stored;
    m_activitiesInteractor->loadActivitiesFromDb(stored, m_activityTypeId, s_isCompletedViewType);
    replaceRows(stored);
    update();
}

// Signals on every call, even when the value stays the same.
void ActivitiesListModel::setIsDownloadedViewType(bool newIsDownloadedViewType)
{
    m_isDownloadedViewType = newIsDownloadedViewType;
    emit isDownloadedViewTypeChanged(m_isDownloadedViewType);
}

bool ActivitiesListModel::showDownloadedEventsMenu() const
{
    return m_settingsStore->useAppealOffline();
}

// Only the loss of the network acts here. Coming back online leaves the downloaded view on until a
// list is opened or the flag is set anew.
void ActivitiesListModel::onOnlineChanged(bool online)
{
    if (online || m_isDownloadedViewType)
        return;
    // Set first, so that searchActivitiesPage() reads the stored rows even if isNetworkAvailable()
    // still answers true at this moment.
    setIsDownloadedViewType(true);
    searchActivitiesPage(QString());
}

void ActivitiesListModel::showCard(const ServerActivityData &activity)
{
    // Selected first, because the events are then loaded through the same activity model.
    m_activityModel->selectActivity(activity);
    m_infoConnectionsModel->hideBusyIndicatorUi();
    openActivityCardWithEvents();
}

void ActivitiesListModel::loadActivityCard(int activityIndex)
{
    // Checked before the indicator is shown, so a bad index leaves nothing to take down.
    if (activityIndex < 0 || activityIndex >= m_activities.size()) {
        qWarning() << "No activity row" << activityIndex;
        return;
    }
    // The rows may be reloaded before the server answers: the card falls back to this row's activity.
    const ServerActivityData activity = m_activities.at(activityIndex);
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        // Without a network only a downloaded activity opens, from the row's own data; the same
        // fallback serves when the server fails.
        if (activity.isDownloadedActivity) {
            showCard(activity);
            return;
        }
        m_infoConnectionsModel->hideBusyIndicatorUi();
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    QPointer<ActivitiesListModel> self(this);
    m_activitiesInteractor->loadActivityCardFromApi(
        m_activityTypeId, activity.id,
        [self](const ServerActivityData &card) {
            if (!self)
                return;
            qInfo() << "Getting activity - succesfully.";
            self->showCard(card);
        },
        [self, activity](const QString &message) {
            if (!self)
                return;
            qWarning() << QStringLiteral("Getting activities error: %1").arg(message);
            if (activity.isDownloadedActivity) {
                self->showCard(activity);
                return;
            }
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(listErrorText());
        });
}

// There is no row in hand to fall back to, so without a network or on a server error only a
// message is shown. The type id serves this request alone: m_activityTypeId keeps the type of the
// rows listed.
void ActivitiesListModel::loadActivityCardByNotificationData(int activityTypeId, QString appealId)
{
    m_infoConnectionsModel->showBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        m_infoConnectionsModel->hideBusyIndicatorUi();
        m_infoConnectionsModel->showErrorMessageUi(NetworkStateInteractor::noNetworkMessage());
        return;
    }
    QPointer<ActivitiesListModel> self(this);
    m_activitiesInteractor->loadActivityCardFromApi(
        activityTypeId, appealId,
        [self](const ServerActivityData &card) {
            if (!self)
                return;
            qInfo() << "Getting activity - succesfully.";
            self->showCard(card);
        },
        [self](const QString &message) {
            if (!self)
                return;
            qWarning() << QStringLiteral("Getting activities error: %1").arg(message);
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            self->m_infoConnectionsModel->showErrorMessageUi(tr("Не удалось загрузить мероприятие"));
        });
}

void ActivitiesListModel::openActivityCardWithEvents()
{
    QPointer<ActivitiesListModel> self(this);
    // The page is pushed from the callback, so it opens when loadActivityEvents() reports back and
    // not before.
    m_activityModel->loadActivityEvents([self] {
        if (self)
            emit self->m_router->push(QStringLiteral("activityCardPage"));
    });
}
