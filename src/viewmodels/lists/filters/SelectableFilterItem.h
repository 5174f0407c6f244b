#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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

    /** Unselected elements carrying only these titles. */
    static QList<SelectableFilterItem> fromTitles(const QStringList &titles)
    {
        QList<SelectableFilterItem> items;
        for (const QString &title : titles)
            items.append(SelectableFilterItem(title));
        return items;
    }
};
