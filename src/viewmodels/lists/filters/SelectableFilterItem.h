#pragma once

#include <QString>
#include <QVariant>

/** One element of a choice filter; `data` is what the owning proxy matches rows or saves with. */
struct SelectableFilterItem
{
    QString title;
    bool isSelected = false;
    QVariant data;

    SelectableFilterItem() = default;
    SelectableFilterItem(const QString &title, bool isSelected = false, const QVariant &data = QVariant())
        : title(title), isSelected(isSelected), data(data)
    {
    }
};
