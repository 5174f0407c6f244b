#pragma once

#include "model/account/ProfileSchema.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** The server's description of the profile form. */
struct ProfileSchemaResponse
{
    struct FieldResponse
    {
        QString name;
        QString type;
        QString title;
        QString defaultValue;
        bool required = false;
        QString readOnly; // the server sends a text here, not a flag

        static FieldResponse fromJson(const QJsonObject &json);
    };

    QList<FieldResponse> fields;
    /** Whether the reply held its fields as a list: a form of no fields says so with an empty one. */
    bool fieldsListed = false;

    static ProfileSchemaResponse fromJson(const QJsonObject &json);
};

ProfileSchema toProfileSchema(const ProfileSchemaResponse &response);
