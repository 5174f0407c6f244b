#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Callbacks of the transports: success first, then error. An empty callback is simply not called.

using RawHeaderPairs = QList<QPair<QByteArray, QByteArray>>;
using JsonSuccessCallback = std::function<void(const QJsonObject &reply, const RawHeaderPairs &headers)>;
using RawSuccessCallback = std::function<void(const QByteArray &reply, const RawHeaderPairs &headers)>;
using ErrorCallback = std::function<void(const QString &message)>;
