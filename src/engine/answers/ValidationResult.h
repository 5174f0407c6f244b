#pragma once

#include <QString>

/** Whether an answer is valid, with the message to show (empty when there is nothing to say). */
struct ValidationResult
{
    bool isValid = false;
    QString message;

    ValidationResult() = default;
    ValidationResult(bool isValid, const QString &message)
        : isValid(isValid)
        , message(message)
    {
    }
};
