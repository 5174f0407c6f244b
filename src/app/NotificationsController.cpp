#include "app/NotificationsController.h"

#include "storage/settings/SettingsStore.h"

#include "api/notifications/NotificationData.h"
#include "app/CompositionRoot.h"
#include "app/ControlService.h"
#include "common/pages/PageNames.h"
#include "common/utils/JsonUtils.h"
#include "network/NetworkText.h"
#include "platform/AuroraApplication.h"
#include "platform/nemo/Notification.h"
#include "platform/nemo/NotificationActions.h"
#include "platform/push/Client.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QPointer>
#include <QTimer>

using Aurora::PushNotifications::Client;
using Aurora::PushNotifications::Push;
using Aurora::PushNotifications::PushList;

namespace {
const QString kNotSet = QStringLiteral("applicationId not set");
const QString kNotificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kActionMtype = QStringLiteral("action");
const QString kSound = QStringLiteral("/usr/share/ambience/ice/sounds/evenings-tone-2.wav");

/** The "Open app" action, the same for every notification of the run. */
const QVariantList &openAppAction()
{
    static const QVariantList actions{Notification::remoteAction(
        QStringLiteral("default"), NotificationsController::tr("Open app"), ControlService::serviceName(),
        ControlService::objectPath(), ControlService::interfaceName(), ControlService::wakeUpMethodName())};
    return actions;
}
} // namespace

NotificationsController::NotificationsController(QObject *parent, const QStringList &arguments, CompositionRoot *root,
                                                 QQuickView *view, const QString &applicationIdFile)
    : QObject(parent)
    , m_root(root)
    , m_view(view)
    , m_pushClient(new Client(this))
{
    qInfo() << "Push System is Ready?" << m_pushClient->isPushSystemReady();
    setApplicationId(readApplicationId(applicationIdFile));
    if (!arguments.contains(ControlService::noGuiSwitch()))
        showGui();

    connect(m_pushClient, &Client::clientInactive, this, [this] {
        if (!m_view)
            QCoreApplication::quit();
    });
    connect(m_pushClient, &Client::pushSystemReadinessChanged, this, [](bool ready) {
        qWarning() << "Push system is" << (ready ? "available" : "not available");
    });
    connect(m_pushClient, &Client::registrationId, this, &NotificationsController::setRegistrationId);
    connect(m_pushClient, &Client::registrationError, this,
            [] { qWarning() << "Push system have problems with registrationId"; });
    connect(m_pushClient, &Client::notifications, this, &NotificationsController::onPushNotifications);

    // Heard from the notifications' own bookkeeping, after the notification's action was called: closing it
    // here first would take that action away.
    connect(NotificationActions::instance(), &NotificationActions::actionInvoked, this,
            &NotificationsController::actionInvoked);
    // Subscribed without asking the service anything: one that hangs must not hold up the start, and one
    // that starts later is heard too.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kNotificationsName, kNotificationsPath, kNotificationsName, QStringLiteral("NotificationClosed"), this,
                SLOT(notificationClosed(uint, uint)));
}

NotificationsController::~NotificationsController() = default;

QString NotificationsController::defaultApplicationIdFile()
{
    return QStringLiteral("/usr/share/team.brisamontech.Telvarion/applicationid");
}

QString NotificationsController::readApplicationId(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return kNotSet;
    QByteArray content = file.readAll();
    const int nul = content.indexOf('\0');
    if (nul >= 0)
        content.truncate(nul);
    return QString::fromUtf8(content).trimmed();
}

QString NotificationsController::applicationId() const
{
    return m_pushClient->applicationId();
}

void NotificationsController::setApplicationId(const QString &id)
{
    qInfo() << QStringLiteral("set ApplicationId from %1 to %2").arg(m_pushClient->applicationId(), id);
    if (id == m_pushClient->applicationId())
        return;
    m_pushClient->setApplicationId(id);
    m_pushClient->registrate();
    emit applicationIdChanged(id);
}

void NotificationsController::setRegistrationId(const QString &id)
{
    // The registration id is the push token the server knows the device by: it never goes to the log.
    const bool changed = id != m_registrationId;
    qInfo() << "push system registrationId" << (changed ? "changed" : "unchanged");
    keptForRetry(m_root->settingsStore()->setPushToken(id.toUtf8()), "setPushToken");
    if (!changed)
        return;
    m_registrationId = id;
    emit registrationIdChanged(id);
}

void NotificationsController::onPushNotifications(const PushList &pushes)
{
    for (const Push &push : pushes)
        showPush(push);
}

void NotificationsController::showPush(const Push &push)
{
    // Pushes name people and places: only their shape reaches the log, which leaves the device.
    qInfo().noquote() << "field data in push notification:" << messageTextForLog(push.data.toUtf8()) << "title size"
                      << push.title.size() << "message size" << push.message.size();
    const QJsonObject json = jsonObjectFromString(push.data);
    if (json.value(QStringLiteral("mtype")).toString() == kActionMtype)
        return;

    Notification notification;
    notification.setAppName(tr("Телварион"));
    notification.setSummary(push.title);
    notification.setBody(push.message);
    notification.setIsTransient(false);
    notification.setItemCount(1);
    notification.setRemoteActions(openAppAction());
    notification.setSound(kSound);
    notification.setHintValue(QStringLiteral("resident"), true);
    // Stored records are found by the id of the notification tapped, which the service gives when it
    // answers; a push it never shows has none, and an id of 0 would overwrite the last such record.
    NotificationData data = NotificationData::fromPushJson(json);
    data.title = push.title;
    data.body = push.message;
    QPointer<NotificationsController> self(this);
    notification.publish([self, data](uint id) mutable {
        if (!self)
            return;
        data.id = static_cast<int>(id);
        // The system shows the notification either way; only opening the program from it would miss it.
        if (!self->m_root->notificationRepository()->savePushNotifications({notificationDataToItem(data)}))
            qWarning() << "Push notification" << data.id << "was not stored";
    });

    m_root->loadNotifications();
}

void NotificationsController::actionInvoked(uint id, QString action_key)
{
    qInfo() << "actionInvoked";
    qInfo() << id << action_key;
    m_pushId = id;
    // Closed from the event loop, so that what the tap started runs first.
    QTimer::singleShot(0, this, [id] {
        const QList<Notification *> shown = Notification::notifications(QCoreApplication::applicationName());
        for (Notification *notification : shown) {
            if (notification->replacesId() == id) {
                qInfo() << QStringLiteral("push %1 closed").arg(id);
                notification->close();
                break;
            }
        }
        qDeleteAll(shown);
    });
}

void NotificationsController::notificationClosed(uint id, uint reason)
{
    qInfo() << "notificationClosed";
    qInfo() << id << reason;
}

void NotificationsController::showGui()
{
    if (m_view) {
        bringViewForward();
    } else {
        m_root->storeUniqueDeviceId();
        m_ownedView.reset(Aurora::Application::createView());
        m_view = m_ownedView.get();
        // Sets the main page as source; setting it again would build the whole page a second time.
        m_root->setupView(m_view);
        m_view->show();
    }
    const uint pushId = m_pushId;
    m_pushId = 0;
    if (pushId != 0)
        openPushTarget(static_cast<int>(pushId));
}

void NotificationsController::bringViewForward()
{
    m_view->showFullScreen();
    // Headless platforms have no window stack to raise in, and say so on every call.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        m_view->raise();
        m_view->requestActivate();
    }
}

bool NotificationsController::isCurrentPageFullHeight() const
{
    QQuickItem *rootObject = m_view ? m_view->rootObject() : nullptr;
    if (!rootObject)
        return false;
    QVariant result;
    QMetaObject::invokeMethod(rootObject, "isCurrentPageFullHeight", Q_RETURN_ARG(QVariant, result));
    return result.toBool();
}

void NotificationsController::openPushTarget(int pushId)
{
    NotificationRepository *repository = m_root->notificationRepository();
    const QList<NotificationItem> found = repository->getNotificationsByIds({pushId});
    if (found.isEmpty())
        return;
    // A row that stays only opens the same target again once more.
    if (!repository->deleteNotifications({pushId}))
        qWarning() << "Push notification" << pushId << "stays stored after it was opened";
    if (isCurrentPageFullHeight())
        return;

    const NotificationItem &item = found.constFirst();
    qInfo() << "push id" << item.id << "title size" << item.title.size() << "body size" << item.body.size();
    qInfo() << "activityTypeId" << item.activityTypeId;
    qInfo() << "appealId" << item.appealId;
    qInfo() << "executionId" << item.executionId;
    qInfo() << "noticeKey" << item.noticeKey;
    qInfo() << "submissionId" << item.submissionId;

    Models *models = m_root->models();
    if (item.isActivityNotification()) {
        models->activitiesListModel()->loadActivityCardByNotificationData(item.activityTypeId, item.appealId);
    } else if (item.isNoticeNotification()) {
        models->noticeSubmissionsListModel()->selectSubmission(item.noticeKey, item.submissionId);
    } else if (item.executionId != -1) {
        models->activityModel()->unselectActivity();
        if (models->taskModel()->selectTask(item.executionId) && models->taskModel()->isTaskExists()) {
            m_root->globalRouter()->pushScreen(PageNames::TaskDetails);
            models->taskDetailsViewModel()->loadTaskFromTaskModel();
        } else {
            models->taskDetailsViewModel()->loadTaskByIdAndOpenIt(item.executionId);
        }
    }
}
