#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

// Titles of statuses, attachment groups, signature kinds and notification periods. Tables marked
// translated go through the translator when they are built.

namespace InjunctionTitles {
/** By injunction status (0 fixed ... 5 unknown word); translated. A number outside has no title. */
inline const QMap<int, QString> statusTitles = {
    {3, QCoreApplication::translate("QObject", "К устранению")},
    {4, QCoreApplication::translate("QObject", "К устранению")},
    {2, QCoreApplication::translate("QObject", "Ожидает оценки")},
    {0, QCoreApplication::translate("QObject", "Устранено")},
    {1, QCoreApplication::translate("QObject", "Успешно обжаловано")},
    {5, QCoreApplication::translate("QObject", "Статус не определен")},
};
} // namespace InjunctionTitles

namespace ViolationTitles {
/** The fix methods a violation may name, in the order they are kept. */
inline const QStringList fixMethods = {
    QStringLiteral("photo"), QStringLiteral("video"), QStringLiteral("document"), QStringLiteral("text"),
};

inline const QHash<QString, QString> attachmentStatusTitles = {
    {QStringLiteral("approved"), QStringLiteral("Принято")},
    {QStringLiteral("rejected"), QStringLiteral("Отказано")},
    {QStringLiteral("awaiting_evaluation"), QStringLiteral("Ожидает оценки")},
    {QStringLiteral("uploaded"), QStringLiteral("Не отправлено")},
    {QStringLiteral("not_fixed"), QStringLiteral("К устранению")},
    {QStringLiteral("draft"), QStringLiteral("Черновик")},
    {QStringLiteral("unclaimed"), QStringLiteral("Не востребовано")},
};

/** By the violation view's attachment kind: Photo 0, Video 1, File 2, Comment 3, Placeholder 4. */
inline const QHash<int, QString> attachmentGroupTitles = {
    {0, QStringLiteral("Фото")},
    {1, QStringLiteral("Видео")},
    {2, QStringLiteral("Файл")},
    {3, QStringLiteral("Комментарий")},
    {4, QString()},
};

/** The order in which attachment groups appear. */
inline const QStringList attachmentStatusTitleOrder = {
    QStringLiteral("Принято"), QStringLiteral("Отказано"), QStringLiteral("Ожидает оценки"),
    QStringLiteral("Не отправлено"), QStringLiteral("К устранению"), QStringLiteral("Черновик"),
    QStringLiteral("Не востребовано"),
};
} // namespace ViolationTitles

namespace NoticeTitles {
/** Submission status titles; translated. */
inline const QMap<QString, QString> submissionStatusTitles = {
    {QStringLiteral("in_process"), QCoreApplication::translate("QObject", "В процессе")},
    {QStringLiteral("completed"), QCoreApplication::translate("QObject", "Отправлено")},
    {QStringLiteral("error"), QCoreApplication::translate("QObject", "Ошибка")},
};
inline const QString unknownStatusTitle = QStringLiteral("Статус неизвестен");
} // namespace NoticeTitles

namespace SignatureKinds {
inline const QString officialKey = QStringLiteral("sigContractOfficial");
inline const QString officialTitle = QStringLiteral("УКЭП Казначейства");
inline const QMap<QString, QString> contractKinds = {
    {QStringLiteral("sigContract"), QStringLiteral("УНЭП")},
    {QStringLiteral("sigContractUkep"), QStringLiteral("УКЭП")},
};
inline const QMap<QString, QString> allKinds = {
    {officialKey, officialTitle},
    {QStringLiteral("sigContract"), QStringLiteral("УНЭП")},
    {QStringLiteral("sigContractUkep"), QStringLiteral("УКЭП")},
};
} // namespace SignatureKinds

namespace NotificationPeriods {
inline const QString today = QStringLiteral("Уведомления за сегодня");
inline const QString week = QStringLiteral("Уведомления за неделю");
inline const QString month = QStringLiteral("Уведомления за месяц");
} // namespace NotificationPeriods

namespace QuestionTitles {
/** Shown for a question without a title; translated. */
inline const QString untitled = QCoreApplication::translate("QObject", "Вопрос без названия");
} // namespace QuestionTitles
