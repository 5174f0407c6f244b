/*
 * Reads optional record fields so that a missing key stays distinct from a key present with null
 * or an unusable value.
 */
#include "JsonRecordReaders.h"

#include "JsonUtils.h"

boost::optional<QString> jsonTextUnlessMissing(const QJsonObject &json, const QString &key)
{
    if (!json.contains(key))
        return boost::none;
    return json.value(key).toString();
}

boost::optional<qint64> jsonInt64UnlessMissing(const QJsonObject &json, const QString &key)
{
    if (!json.contains(key))
        return boost::none;
    return jsonInt64Value(json, key);
}
