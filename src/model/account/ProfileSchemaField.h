/*
 * Describes one form field as a value, mostly in texts: both the type and the default value are
 * kept as text, whatever the field holds.
 */
#pragma once

#include <QString>

/** One field of the profile form (table ProfileSchema). */
struct ProfileSchemaField
{
    QString name;
    QString type;
    QString title;
    QString defaultValue;
    bool isRequired = false;
    /* A text, unlike the isRequired flag above, so "false" is a non-empty value here and must not
       be tested as a bool. */
    QString readOnly;

    ProfileSchemaField() = default;
    ProfileSchemaField(const QString &name, const QString &type, const QString &title,
                       const QString &defaultValue, bool isRequired, const QString &readOnly)
        : name(name), type(type), title(title), defaultValue(defaultValue), isRequired(isRequired),
          readOnly(readOnly)
    {
    }

    bool operator==(const ProfileSchemaField &other) const
    {
        return name == other.name && type == other.type && title == other.title
            && defaultValue == other.defaultValue && isRequired == other.isRequired
            && readOnly == other.readOnly;
    }
    bool operator!=(const ProfileSchemaField &other) const { return !(*this == other); }
};
