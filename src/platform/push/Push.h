#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace Aurora {
namespace PushNotifications {

/** One push as the platform's push service delivers it. */
struct Push
{
    QString data;
    QString title;
    QString message;
};

using PushList = QList<Push>;

} // namespace PushNotifications
} // namespace Aurora

Q_DECLARE_METATYPE(Aurora::PushNotifications::Push)
Q_DECLARE_METATYPE(Aurora::PushNotifications::PushList)
