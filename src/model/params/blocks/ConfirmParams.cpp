/*
 * Reads and writes a single "type" text; a missing key reads as empty.
 */
#include "ConfirmParams.h"

namespace {
const QString TypeKey = QStringLiteral("type");
}

ConfirmParams ConfirmParams::fromJson(const QJsonObject &json)
{
    return ConfirmParams(json.value(TypeKey).toString());
}

QJsonObject ConfirmParams::toJson() const
{
    return QJsonObject{{TypeKey, type}};
}
