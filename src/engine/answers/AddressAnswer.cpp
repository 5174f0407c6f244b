/*
 * An address answer checks its full address with the string check, so one made only of spaces
 * counts as empty and fails.
 */
#include "engine/answers/AddressAnswer.h"

#include "engine/answers/AnswerValidators.h"

AddressAnswer::AddressAnswer(const ServerAddressResponse &address, const ValidationItem &validation)
    : address(address)
    , validation(validation)
{
}

ValidationResult AddressAnswer::validate() const
{
    QString message;
    const bool ok = validateString(address.fullAddress.trimmed(), &validation, message);
    return result(ok, message, &validation);
}
