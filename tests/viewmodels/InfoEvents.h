#pragma once

#include "common/pages/InfoConnectionsModel.h"

#include <QStringList>

/** A message as the tests compare it: its type ("info", "warning", "error", "red"), then the text. */
inline QString messageOf(int type, const QString &text)
{
    static const QStringList kinds{"info", "warning", "error", "red"};
    return kinds.value(type) + ": " + text;
}

/** Writes down what the message service shows, in order: "busy", "idle" and each message. */
inline void recordInfoEvents(InfoConnectionsModel *info, QStringList *events)
{
    QObject::connect(info, &InfoConnectionsModel::showBusyIndicator, [events] { *events << "busy"; });
    QObject::connect(info, &InfoConnectionsModel::hideBusyIndicator, [events] { *events << "idle"; });
    QObject::connect(info, &InfoConnectionsModel::showMessage,
                     [events](const QString &text, InfoConnectionsModel::MessageType type) {
                         *events << messageOf(type, text);
                     });
}
