/*
 * Lets a caller on the session bus play the push service: the exported slots turn their arguments
 * into this object's signals. Construction registers the push types and exports the object;
 * destruction takes it off the bus again. A registration request is only counted, and its answer
 * comes when deliverRegistrationId or failRegistration is called.
 */
#include "Client.h"

#include <QDBusConnection>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Aurora {
namespace PushNotifications {

Client::Client(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<Push>();
    qRegisterMetaType<PushList>();
    // ExportScriptableSlots limits the bus interface to slots marked Q_SCRIPTABLE.
    m_exported = QDBusConnection::sessionBus().registerObject(objectPath(), this,
                                                              QDBusConnection::ExportScriptableSlots);
    if (!m_exported)
        qWarning() << "The push client stand-in is not reachable on the session bus";
}

Client::~Client()
{
    // Without its own registration, the path may be held by another object, which this call would
    // remove.
    if (m_exported)
        QDBusConnection::sessionBus().unregisterObject(objectPath());
}

QString Client::objectPath()
{
    return QStringLiteral("/team/brisamontech/Telvarion/PushClient");
}

QString Client::interfaceName()
{
    return QStringLiteral("team.brisamontech.Telvarion.PushClient");
}

void Client::registrate()
{
    ++m_registrationRequests;
}

void Client::deliverRegistrationId(const QString &registrationId)
{
    // The parameter hides the signal of the same name, hence this->.
    emit this->registrationId(registrationId);
}

void Client::deliverPush(const QString &data, const QString &title, const QString &message)
{
    emit notifications(PushList{Push{data, title, message}});
}

void Client::deliverPushes(const QString &pushesJson)
{
    PushList pushes;
    // Text that is not a JSON array gives an empty array, and an empty list is still emitted.
    const QJsonArray array = QJsonDocument::fromJson(pushesJson.toUtf8()).array();
    for (const QJsonValue &value : array) {
        const QJsonObject push = value.toObject();
        pushes.append(Push{push.value(QStringLiteral("data")).toString(), push.value(QStringLiteral("title")).toString(),
                           push.value(QStringLiteral("message")).toString()});
    }
    emit notifications(pushes);
}

void Client::setPushSystemReady(bool ready)
{
    if (ready == m_ready)
        return;
    m_ready = ready;
    emit pushSystemReadinessChanged(ready);
}

void Client::failRegistration()
{
    emit registrationError();
}

void Client::deactivate()
{
    emit clientInactive();
}

} // namespace PushNotifications
} // namespace Aurora
