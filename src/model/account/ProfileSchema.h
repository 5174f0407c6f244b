/*
 * Wraps an ordered list of form fields; two schemas are equal only with equal fields in the same
 * order.
 */
#pragma once

#include "model/account/ProfileSchemaField.h"

#include <QList>

/** The field list of the profile form. */
struct ProfileSchema
{
    QList<ProfileSchemaField> fields;

    ProfileSchema() = default;
    /* Explicit, so a bare field list is not turned into a schema by accident. */
    explicit ProfileSchema(const QList<ProfileSchemaField> &fields) : fields(fields) {}

    bool operator==(const ProfileSchema &other) const { return fields == other.fields; }
    bool operator!=(const ProfileSchema &other) const { return !(*this == other); }
};
