#pragma once

#include <QString>

/**
 * What the caller of a request whose sign-in has ended is told. The words concern the account that asked,
 * which is not the one at the screen any more (another inspector, or nobody): no page shows them, whatever
 * it wraps them in. The account that asked hears of its work at its own next sign-in.
 */
class EndedSignInWords
{
public:
    static QString text();
    /** Whether a message for the screen is, or carries, these words. */
    static bool isIn(const QString &message);
};
