#pragma once

#include "network/NetworkFailure.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Callbacks of the transports: success first, then error. An empty callback is simply not called.

using RawHeaderPairs = QList<QPair<QByteArray, QByteArray>>;
// The reply object is handed over: a callback that takes it by value holds the only copy and may
// drop it (and the parsed document with it) as soon as it has read what it needs.
using JsonSuccessCallback = std::function<void(QJsonObject reply, const RawHeaderPairs &headers)>;
using RawSuccessCallback = std::function<void(const QByteArray &reply, const RawHeaderPairs &headers)>;
// The failure converts to its text, so a callback that takes a QString reads only the words.
using ErrorCallback = std::function<void(const NetworkFailure &failure)>;
