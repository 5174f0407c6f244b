/*
 * Parses the JSON texts held by the stored parameters into lists; a format that is not a text
 * becomes an empty entry and keeps its place.
 */
#include "model/params/blocks/DocumentFileSettings.h"

#include "common/utils/JsonUtils.h"

DocumentFileSettings DocumentFileSettings::fromParams(const PrintFormsParams &params)
{
    QStringList formats;
    for (const QJsonValue &format : jsonArrayFromString(params.formats))
        formats.append(format.toString());
    return DocumentFileSettings(formats, PrintFormItem::listFromJson(jsonArrayFromString(params.printForms)),
                                params.withPrintForm);
}
