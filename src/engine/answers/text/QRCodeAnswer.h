#pragma once

#include "engine/answers/text/StringAnswer.h"

/** The text read from a QR code: a text answer of its own kind. */
class QRCodeAnswer : public StringAnswer
{
public:
    QRCodeAnswer() = default;
    QRCodeAnswer(const QString &text, const ValidationItem &validation);

    int typeId() const override { return QRCode; }
};
