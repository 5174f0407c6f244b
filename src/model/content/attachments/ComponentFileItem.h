#pragma once

#include "model/content/attachments/ComponentIdItem.h"
#include "model/kinds/ComponentType.h"

#include <QPair>
#include <QString>

/** One file of a photo, audio, video or document component to be downloaded with its task. */
struct ComponentFileItem
{
    ComponentIdItem key;
    /** Server id and address: one element of the component's stored answer. */
    QPair<int, QString> file = qMakePair(0, QString());
    ComponentType componentType;

    ComponentFileItem() = default;
    ComponentFileItem(const ComponentIdItem &key, const QPair<int, QString> &file, const ComponentType &componentType)
        : key(key)
        , file(file)
        , componentType(componentType)
    {
    }

    bool operator==(const ComponentFileItem &other) const
    {
        return key == other.key && file == other.file && componentType == other.componentType;
    }
    bool operator!=(const ComponentFileItem &other) const { return !(*this == other); }
};
