/*
 * Holds the fixed strings of D-Bus calls to the notification service: the address, two method
 * names and the keys of the hints map. The constants are inline, so the sources that include them
 * share one definition.
 */
#pragma once

#include <QString>

// The desktop notification service on the session bus and the hints this program sends it.
namespace NotificationNames {
inline const QString service = QStringLiteral("org.freedesktop.Notifications");
inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
inline const QString interface = QStringLiteral("org.freedesktop.Notifications");
inline const QString notifyMethod = QStringLiteral("Notify");
inline const QString closeMethod = QStringLiteral("CloseNotification");

// Hint keys are matched as exact text by the receiver, so a changed spelling here means a
// different hint.
inline const QString urgencyHint = QStringLiteral("urgency");
inline const QString transientHint = QStringLiteral("transient");
inline const QString soundHint = QStringLiteral("sound-file");
inline const QString itemCountHint = QStringLiteral("x-nemo-item-count");
inline const QString subTextHint = QStringLiteral("x-nemo-sub-text");
inline const QString previewSummaryHint = QStringLiteral("x-nemo-preview-summary");
inline const QString previewBodyHint = QStringLiteral("x-nemo-preview-body");
inline const QString ownerHint = QStringLiteral("x-nemo-owner");
} // namespace NotificationNames
