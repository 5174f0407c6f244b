/*
 * Normalises the chosen ids on construction and later matches them against the options to find
 * their names.
 */
#include "engine/answers/choice/BaseChoiceAnswer.h"

#include "common/utils/ListUtils.h"

#include <QStringList>

BaseChoiceAnswer::BaseChoiceAnswer(const QVariantList &selectedIds, const QList<EntityValueData> &options,
                                   const QMap<int, QString> &colors)
    : selectedIds(selectedIds)
    , options(options)
    , colors(colors)
{
    // this-> picks the member over the parameter of the same name, which is const and stays
    // unconverted.
    for (QVariant &id : this->selectedIds)
        convertVariantToInt(id);
}

QString BaseChoiceAnswer::stringAnswer() const
{
    QStringList names;
    for (const EntityValueData &option : options) {
        if (selectedIds.contains(option.id))
            names.append(option.name);
    }
    return names.join(QStringLiteral(", "));
}
