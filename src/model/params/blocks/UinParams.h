#pragma once

#include <QJsonObject>
#include <QString>

#include <boost/optional.hpp>

/** The "uin" settings of a component that generates a payment identifier. */
struct UinParams
{
    boost::optional<QString> kbk;
    boost::optional<QString> urn;

    UinParams() = default;
    UinParams(const boost::optional<QString> &kbk, const boost::optional<QString> &urn);

    /** A code is set whenever its key is present; a null or a number gives a set, empty text. */
    static UinParams fromJson(const QJsonObject &json);

    bool operator==(const UinParams &other) const { return kbk == other.kbk && urn == other.urn; }
    bool operator!=(const UinParams &other) const { return !(*this == other); }
};
