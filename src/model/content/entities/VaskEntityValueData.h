/*
 * Extends a plain entity value with a code, a text, the submission's server id and an optional
 * classifier value, all compared together with the base part.
 */
#pragma once

#include "model/content/entities/EntityValueData.h"
#include "model/content/entities/ServerComplexEntityValueData.h"

#include <boost/optional.hpp>

#include <QString>

/** A value of a submission's entity: a coded value or a complex classifier value. */
struct VaskEntityValueData : EntityValueData
{
    QString code;
    QString value;
    QString sExecutionId;
    /* Unset when the value has no complex part. Two unset optionals compare equal, while an unset
       one differs from one that is set. */
    boost::optional<ServerComplexEntityValueData> complexValue;

    VaskEntityValueData() = default;
    VaskEntityValueData(const EntityValueData &entityValue, const QString &code, const QString &value,
                        const QString &sExecutionId, boost::optional<ServerComplexEntityValueData> complexValue)
        : EntityValueData(entityValue)
        , code(code)
        , value(value)
        , sExecutionId(sExecutionId)
        , complexValue(std::move(complexValue))
    {
    }

    bool operator==(const VaskEntityValueData &other) const
    {
        /* The base operator is named explicitly because this struct's own operator== hides it. */
        return EntityValueData::operator==(other) && code == other.code && value == other.value
            && sExecutionId == other.sExecutionId && complexValue == other.complexValue;
    }
    bool operator!=(const VaskEntityValueData &other) const { return !(*this == other); }
};
