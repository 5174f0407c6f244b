/*
 * Writes a question as a map, with all its components in list order.
 */
#include "api/answers/ServerAnswerQuestionData.h"

#include "common/utils/DeviceUtils.h"

#include <QVariantList>

QVariantMap ServerAnswerQuestionData::toVariantMap() const
{
    QVariantList componentMaps;
    componentMaps.reserve(components.size());
    for (const ServerAnswerComponentData &component : components)
        componentMaps.append(component.toVariantMap());
    // The uuid is made in this call, so writing an unchanged question twice gives two unequal
    // maps.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("question_components"), componentMaps},
            {QStringLiteral("isValid"), true},
            {QStringLiteral("uuid"), newUuidString()}};
}
