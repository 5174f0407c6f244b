/*
 * Describes a template by id, address and size and offers two JSON forms of it.
 */
#pragma once

#include <QJsonObject>
#include <QString>

/** A printed-form template of an execution. */
struct PaperTemplateItem
{
    int id = 0;
    QString url;
    qint64 size = 0; // bytes
    // Goes into neither JSON form but does count in equality, so two templates with the same JSON
    // can still be unequal.
    bool flag = false;

    PaperTemplateItem() = default;
    PaperTemplateItem(int id, const QString &url, qint64 size, bool flag)
        : id(id), url(url), size(size), flag(flag)
    {
    }

    QJsonObject toJson() const;
    /** The same without the size. */
    QJsonObject toShortJson() const;

    bool operator==(const PaperTemplateItem &other) const
    {
        return id == other.id && url == other.url && size == other.size && flag == other.flag;
    }
    bool operator!=(const PaperTemplateItem &other) const { return !(*this == other); }
};
