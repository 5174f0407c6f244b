#include "model/convert/EntitySelectionData.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// The form in which a value id and a selected id meet: a whole number as its decimal digits, so that
// 5, 5.0 and the text "5" find the same value; any other number by its shortest exact text; a text as
// itself. Ids of any other JSON type (booleans, null, lists, objects) match nothing.
bool normalisedId(const QVariant &id, QString *key)
{
    switch (id.userType()) {
    case QMetaType::QString:
        *key = id.toString();
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        *key = QString::number(id.toLongLong());
        return true;
    case QMetaType::ULongLong:
        *key = QString::number(id.toULongLong());
        return true;
    case QMetaType::Double: {
        const double number = id.toDouble();
        // Below 2^53 every whole double is exactly a long long.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
            *key = QString::number(static_cast<qlonglong>(number));
        else
            *key = QString::number(number, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

EntitySelectionData EntitySelectionData::find(const QList<ServerEntityData> &entities,
                                              const ServerListParamsData &selection)
{
    EntitySelectionData result;
    const auto entity = std::find_if(entities.cbegin(), entities.cend(),
                                     [&](const ServerEntityData &e) { return e.id == selection.entityId; });
    if (entity == entities.cend())
        return result;

    result.found = true;
    result.entityId = selection.entityId;
    result.entityName = entity->entityName;
    if (selection.entityIds.isEmpty())
        return result;

    // One lookup per selection: a linear search per id made large external lists quadratic.
    QHash<QString, int> indexById;
    indexById.reserve(entity->values.size());
    QString key;
    for (int index = 0; index < entity->values.size(); ++index) {
        // The first value of a repeated id is the one found.
        if (normalisedId(entity->values.at(index).id, &key) && !indexById.contains(key))
            indexById.insert(key, index);
    }
    for (const QVariant &valueId : selection.entityIds) {
        if (!normalisedId(valueId, &key))
            continue;
        const auto found = indexById.constFind(key);
        if (found != indexById.cend())
            result.values.append(entity->values.at(found.value()));
    }
    return result;
}
