/*
 * Carries one screen record between ScreenDao and its callers as a plain value that can be copied
 * and compared.
 */
#pragma once

#include <QString>

/** One stored screen of the signed-in account (table screendata). */
struct ScreenDbItem
{
    int id = 0;
    QString name;
    QString description;
    QString title;
    QString platform;

    ScreenDbItem() = default;
    ScreenDbItem(int id, const QString &name, const QString &description, const QString &title,
                 const QString &platform)
        : id(id), name(name), description(description), title(title), platform(platform)
    {
    }

    /* Compares all the fields, not just the id: two records with id 7 but different titles are
       unequal. */
    bool operator==(const ScreenDbItem &other) const
    {
        return id == other.id && name == other.name && description == other.description
            && title == other.title && platform == other.platform;
    }
    bool operator!=(const ScreenDbItem &other) const { return !(*this == other); }
};
