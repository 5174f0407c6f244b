#pragma once

#include "model/content/attachments/ComponentIdItem.h"

#include <QString>

/** A text once typed into a text component of an appeal, offered again as a quick input. */
struct QuickInputItem
{
    /** Where it was typed; the server execution id is not kept. */
    ComponentIdItem componentIdItem;
    QString stringAnswer;

    QuickInputItem() = default;
    QuickInputItem(const ComponentIdItem &componentIdItem, const QString &stringAnswer)
        : componentIdItem(componentIdItem)
        , stringAnswer(stringAnswer)
    {
    }

    bool operator==(const QuickInputItem &other) const
    {
        return componentIdItem == other.componentIdItem && stringAnswer == other.stringAnswer;
    }
    bool operator!=(const QuickInputItem &other) const { return !(*this == other); }
};
