/*
 * Maps a component's warning between a flat struct and JSON in which the distance sits one level
 * deeper, inside the "value" object. Both directions must keep that nesting, or a written warning
 * would read back with distance 0.
 */
#include "ComponentWarningData.h"

namespace {
const QString TypeKey = QStringLiteral("type");
const QString ValueKey = QStringLiteral("value");
const QString DistanceKey = QStringLiteral("distance_to_execution");
const QString DialogKey = QStringLiteral("warning_dialog");
const QString FailKey = QStringLiteral("warning_fail");
const QString OkKey = QStringLiteral("warning_ok");
}

ComponentWarningData::ComponentWarningData(const QString &type, int distanceToExecution,
                                           const QString &warningDialog, const QString &warningFail,
                                           const QString &warningOk)
    : type(type)
    , distanceToExecution(distanceToExecution)
    , warningDialog(warningDialog)
    , warningFail(warningFail)
    , warningOk(warningOk)
{
}

ComponentWarningData ComponentWarningData::fromJson(const QJsonObject &json)
{
    // For {"type": "a", "value": {"distance_to_execution": 50}} the distance is 50. If "value" is
    // missing or is not an object, toObject() gives an empty object and the distance falls back to
    // 0.
    return ComponentWarningData(json.value(TypeKey).toString(),
                                json.value(ValueKey).toObject().value(DistanceKey).toInt(),
                                json.value(DialogKey).toString(), json.value(FailKey).toString(),
                                json.value(OkKey).toString());
}

QJsonObject ComponentWarningData::toJson() const
{
    // The type decides alone: dialog texts and a distance set without a type are left out, so they
    // do not survive a round trip.
    if (type.isEmpty())
        return {};
    return QJsonObject{{TypeKey, type},
                       {ValueKey, QJsonObject{{DistanceKey, distanceToExecution}}},
                       {DialogKey, warningDialog},
                       {FailKey, warningFail},
                       {OkKey, warningOk}};
}

bool ComponentWarningData::operator==(const ComponentWarningData &other) const
{
    return type == other.type && distanceToExecution == other.distanceToExecution
        && warningDialog == other.warningDialog && warningFail == other.warningFail
        && warningOk == other.warningOk;
}
