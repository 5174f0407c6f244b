#pragma once

#include <QString>

/** Where the fix of a violation stands, as the platform judges it. */
enum class ViolationStatus
{
    Fixed = 0,
    SuccessfullyAppealed = 1,
    AwaitingEvaluation = 2,
    NotFixed = 3,
    NotFixedAgain = 4,
    Undetermined = 5,
};

/** Exact, case-sensitive; any other word is `Undetermined`. */
ViolationStatus violationStatusFromString(const QString &word);
/** The text shown for a status; a value outside the enumeration gives an empty text. */
QString violationStatusText(int status);
