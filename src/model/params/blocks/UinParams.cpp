/*
 * Reads two optional codes, keeping an absent key apart from an empty text.
 */
#include "UinParams.h"

namespace {
boost::optional<QString> presentText(const QJsonObject &json, const QString &key)
{
    // value() alone could not tell this, since toString() gives an empty text for a missing key
    // too.
    if (!json.contains(key))
        return boost::none;
    return json.value(key).toString();
}
}

UinParams::UinParams(const boost::optional<QString> &kbk, const boost::optional<QString> &urn)
    : kbk(kbk)
    , urn(urn)
{
}

UinParams UinParams::fromJson(const QJsonObject &json)
{
    return UinParams(presentText(json, QStringLiteral("kbk")),
                     presentText(json, QStringLiteral("urn")));
}
