#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/** One print form a document component offers. */
struct PrintFormItem
{
    /** A numeric id reads as empty. */
    QString id;
    QString title;

    PrintFormItem() = default;
    PrintFormItem(const QString &id, const QString &title)
        : id(id)
        , title(title)
    {
    }

    static PrintFormItem fromJson(const QJsonObject &json);
    /** An element that is not an object gives an empty item, never a gap. */
    static QList<PrintFormItem> listFromJson(const QJsonArray &array);

    bool operator==(const PrintFormItem &other) const { return id == other.id && title == other.title; }
    bool operator!=(const PrintFormItem &other) const { return !(*this == other); }
};
