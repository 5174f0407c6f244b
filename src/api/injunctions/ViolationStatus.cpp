#include "ViolationStatus.h"

#include <QCoreApplication>
#include <QHash>

ViolationStatus violationStatusFromString(const QString &word)
{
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
    static const QHash<int, QString> texts = {
        {int(ViolationStatus::Fixed), QCoreApplication::translate("ViolationStatus", "Устранено")},
        {int(ViolationStatus::SuccessfullyAppealed), QCoreApplication::translate("ViolationStatus", "Успешно обжаловано")},
        {int(ViolationStatus::AwaitingEvaluation), QCoreApplication::translate("ViolationStatus", "Ожидает оценки")},
        {int(ViolationStatus::NotFixed), QCoreApplication::translate("ViolationStatus", "К устранению")},
        {int(ViolationStatus::NotFixedAgain), QCoreApplication::translate("ViolationStatus", "К устранению")},
        {int(ViolationStatus::Undetermined), QCoreApplication::translate("ViolationStatus", "Статус не определен")},
    };
    return texts.value(status);
}
