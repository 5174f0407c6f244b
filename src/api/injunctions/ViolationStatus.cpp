/*
 * Maps the server's status words to the enumeration, and status numbers to their display texts.
 */
#include "ViolationStatus.h"

#include "common/constants/Titles.h"

#include <QCoreApplication>
#include <QHash>

ViolationStatus violationStatusFromString(const QString &word)
{
    // Static, so the table is built once, on the first call; a new status word needs an entry
    // here.
    static const QHash<QString, ViolationStatus> statuses = {
        {QStringLiteral("fixed"), ViolationStatus::Fixed},
        {QStringLiteral("successfully_appealed"), ViolationStatus::SuccessfullyAppealed},
        {QStringLiteral("awaiting_evaluation"), ViolationStatus::AwaitingEvaluation},
        {QStringLiteral("not_fixed"), ViolationStatus::NotFixed},
        {QStringLiteral("not_fixed_again"), ViolationStatus::NotFixedAgain},
    };
    return statuses.value(word, ViolationStatus::Undetermined);
}

QString violationStatusText(int status)
{
    // Looks the title up by the enumeration's number, such as 3 for NotFixed, so the titles must
    // follow that numbering.
    return InjunctionTitles::statusTitles.value(status);
}
