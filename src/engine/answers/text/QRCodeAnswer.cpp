/*
 * Behaves as a text answer throughout; only its type id differs.
 */
#include "engine/answers/text/QRCodeAnswer.h"

QRCodeAnswer::QRCodeAnswer(const QString &text, const ValidationItem &validation)
    : StringAnswer(text, validation)
{
}
