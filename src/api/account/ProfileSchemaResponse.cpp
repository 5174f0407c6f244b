/*
 * Turns the server's description of the profile form into the domain ProfileSchema in two steps:
 * fromJson reads the JSON into a response, and toProfileSchema copies its fields in their order.
 * The fieldsListed flag stays on the response, so a caller who needs it must look before
 * converting.
 */
#include "ProfileSchemaResponse.h"

#include "common/constants/AccountKeys.h"

#include <QJsonArray>
#include <QJsonValue>

ProfileSchemaResponse::FieldResponse ProfileSchemaResponse::FieldResponse::fromJson(const QJsonObject &json)
{
    FieldResponse field;
    field.defaultValue = json.value(ProfileSchemaKeys::defaultValue).toString();
    field.name = json.value(ProfileSchemaKeys::name).toString();
    field.readOnly = json.value(ProfileSchemaKeys::readOnly).toString();
    field.required = json.value(ProfileSchemaKeys::required).toBool(false);
    field.title = json.value(ProfileSchemaKeys::title).toString();
    field.type = json.value(ProfileSchemaKeys::type).toString();
    return field;
}

ProfileSchemaResponse ProfileSchemaResponse::fromJson(const QJsonObject &json)
{
    ProfileSchemaResponse response;
    const QJsonValue listed = json.value(ProfileSchemaKeys::fields);
    // Noted before toArray, which gives an empty array for a missing or non-list value as well as
    // for an empty list.
    response.fieldsListed = listed.isArray();
    const QJsonArray fields = listed.toArray();
    response.fields.reserve(fields.size());
    // An entry that is not an object still adds a field, with empty texts and required false.
    for (const QJsonValue &field : fields)
        response.fields.append(FieldResponse::fromJson(field.toObject()));
    return response;
}

ProfileSchema toProfileSchema(const ProfileSchemaResponse &response)
{
    QList<ProfileSchemaField> fields;
    fields.reserve(response.fields.size());
    for (const ProfileSchemaResponse::FieldResponse &field : response.fields)
        fields.append(ProfileSchemaField(field.name, field.type, field.title, field.defaultValue, field.required,
                                         field.readOnly));
    return ProfileSchema(fields);
}
