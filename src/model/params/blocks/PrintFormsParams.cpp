/*
 * Reads the document settings but leaves both lists as JSON text, which
 * DocumentFileSettings::fromParams later parses into lists.
 */
#include "PrintFormsParams.h"

#include "common/utils/JsonUtils.h"

PrintFormsParams PrintFormsParams::fromJson(const QJsonObject &json)
{
    return PrintFormsParams(jsonValueToString(json.value(QLatin1String("formats"))),
                            jsonValueToString(json.value(QLatin1String("print_forms"))),
                            json.value(QLatin1String("with_print_form")).toBool());
}
