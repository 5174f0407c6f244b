#pragma once

#include "engine/answers/Answer.h"
#include "model/address/ServerAddressResponse.h"

#include <QVariantMap>

/** A chosen address, kept with the JSON it was read from. */
class AddressAnswer : public Answer
{
public:
    AddressAnswer() = default;
    AddressAnswer(const ServerAddressResponse &address, const ValidationItem &validation);

    /** The string rule on the trimmed full address. */
    ValidationResult validate() const override;
    int typeId() const override { return Address; }
    /** Never empty, even for a default address; ComponentItem::isValid looks at the full address. */
    bool isEmpty() const override { return false; }
    /** The compact JSON the address was read from. */
    QString stringAnswer() const override { return address.sourceJson; }

    /** The form sent to the server. */
    QVariantMap addressMap() const { return address.toVariantMap(); }

    ServerAddressResponse address;
    ValidationItem validation;
};
