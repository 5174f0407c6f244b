#include "ProfileSchemaResponse.h"

#include <QJsonArray>
#include <QJsonValue>

ProfileSchemaResponse::FieldResponse ProfileSchemaResponse::FieldResponse::fromJson(const QJsonObject &json)
{
    FieldResponse field;
    field.defaultValue = json.value(QLatin1String("default")).toString();
    field.name = json.value(QLatin1String("name")).toString();
    field.readOnly = json.value(QLatin1String("readOnly")).toString();
    field.required = json.value(QLatin1String("required")).toBool(false);
    field.title = json.value(QLatin1String("title")).toString();
    field.type = json.value(QLatin1String("type")).toString();
    return field;
}

ProfileSchemaResponse ProfileSchemaResponse::fromJson(const QJsonObject &json)
{
    ProfileSchemaResponse response;
    const QJsonArray fields = json.value(QLatin1String("fields")).toArray();
    response.fields.reserve(fields.size());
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
