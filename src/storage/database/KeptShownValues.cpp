/*
 * Keeps values shown for component fields in the table keptshownvalue, one row per five-part
 * component key, and builds the Russian messages that tell the user which fields were not saved.
 * keep upserts a row, valueOf reads it, and forget and forgetInstance delete by field or by chain
 * instance. The methods that read or delete first ask canBeHeld, so they run no query on a schema
 * older than the table's migration. headersOf lists the headers of rows that still count under
 * holdsCondition, in the list form that notSentText and waitingReason take.
 */
#include "KeptShownValues.h"

#include "storage/dao/SqlTransaction.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/Migration_KeptShownValues.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The placeholder names must stay the same as those in keyMatch and in the INSERT of keep, since
// binding goes by name.
void bindKey(QSqlQuery &query, const ComponentIdItem &key)
{
    query.bindValue(QStringLiteral(":executionId"), key.executionId);
    query.bindValue(QStringLiteral(":chainId"), key.chainId);
    query.bindValue(QStringLiteral(":answeredPosition"), key.answeredPosition);
    query.bindValue(QStringLiteral(":questionId"), key.questionId);
    query.bindValue(QStringLiteral(":componentId"), key.componentId);
}

// The columns carry no table alias, so this fits statements over keptshownvalue alone; headersOf,
// which uses an alias, writes its own condition.
const QString keyMatch = QStringLiteral("executionId = :executionId AND chainId = :chainId AND answeredPosition = "
                                        ":answeredPosition AND questionId = :questionId AND componentId = :componentId");

} // namespace

bool KeptShownValues::canBeHeld()
{
    return MigrationManager::currentVersion() >= Migration_KeptShownValues().version();
}

bool KeptShownValues::keep(const ComponentIdItem &key, const QString &header, const QString &value)
{
    SqlTransaction transaction;
    QSqlQuery query;
    // The conflict target is the whole key, so keeping a field a second time replaces its header
    // and value instead of adding a row.
    query.prepare(QStringLiteral("INSERT INTO keptshownvalue (executionId, chainId, answeredPosition, questionId, "
                                 "componentId, header, value) VALUES (:executionId, :chainId, :answeredPosition, "
                                 ":questionId, :componentId, :header, :value) ON CONFLICT(executionId, chainId, "
                                 "answeredPosition, questionId, componentId) DO UPDATE SET header = excluded.header, "
                                 "value = excluded.value"));
    bindKey(query, key);
    query.bindValue(QStringLiteral(":header"), header);
    query.bindValue(QStringLiteral(":value"), value);
    if (!query.exec()) {
        qWarning().noquote() << "The value shown for" << key.componentId << "was not kept:" << query.lastError().text();
        return false;
    }
    return transaction.commit();
}

// None covers an older schema, a failed query and a missing row alike; a kept empty string comes
// back as a present, empty value.
boost::optional<QString> KeptShownValues::valueOf(const ComponentIdItem &key)
{
    if (!canBeHeld())
        return boost::none;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT value FROM keptshownvalue WHERE %1").arg(keyMatch));
    bindKey(query, key);
    if (!query.exec()) {
        qWarning().noquote() << "Kept shown values could not be read:" << query.lastError().text();
        return boost::none;
    }
    if (!query.next())
        return boost::none;
    return query.value(0).toString();
}

bool KeptShownValues::forget(const ComponentIdItem &key)
{
    // On an older schema there is nothing to forget, so this counts as success, just as a delete
    // that matches no row does.
    if (!canBeHeld())
        return true;
    SqlTransaction transaction;
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM keptshownvalue WHERE %1").arg(keyMatch));
    bindKey(query, key);
    if (!query.exec()) {
        qWarning().noquote() << "A kept shown value could not be forgotten:" << query.lastError().text();
        return false;
    }
    return transaction.commit();
}

bool KeptShownValues::forgetInstance(int executionId, int chainId, int answeredPosition)
{
    if (!canBeHeld())
        return true;
    SqlTransaction transaction;
    QSqlQuery query;
    // Leaving questionId and componentId out of the condition removes the values of every question
    // in that instance with one statement.
    query.prepare(QStringLiteral("DELETE FROM keptshownvalue WHERE executionId = :executionId AND chainId = :chainId "
                                 "AND answeredPosition = :answeredPosition"));
    query.bindValue(QStringLiteral(":executionId"), executionId);
    query.bindValue(QStringLiteral(":chainId"), chainId);
    query.bindValue(QStringLiteral(":answeredPosition"), answeredPosition);
    if (!query.exec()) {
        qWarning().noquote() << "The values kept for a chain instance could not be forgotten:"
                             << query.lastError().text();
        return false;
    }
    return transaction.commit();
}

boost::optional<QStringList> KeptShownValues::headersOf(int executionId)
{
    // An older schema gives an empty list, meaning nothing is kept, while none is left for a query
    // that failed.
    if (!canBeHeld())
        return QStringList();
    QSqlQuery query;
    // The alias k has to match the one passed to holdsCondition. Rows that fail the condition are
    // skipped here but stay in the table.
    query.prepare(QStringLiteral("SELECT k.header FROM keptshownvalue k WHERE k.executionId = :executionId AND %1 "
                                 "ORDER BY k.chainId, k.answeredPosition, k.questionId, k.componentId")
                      .arg(holdsCondition(QStringLiteral("k"))));
    query.bindValue(QStringLiteral(":executionId"), executionId);
    if (!query.exec()) {
        qWarning().noquote() << "Kept shown values could not be read:" << query.lastError().text();
        return boost::none;
    }
    QStringList headers;
    while (query.next())
        headers << query.value(0).toString();
    return headers;
}

// Builds an SQL condition to embed in a query whose kept-values table is named by alias. A NULL
// isVisible counts as visible in both lookups, so an answered row with NULL passes, while one with
// 0 fails even if the component's default is 1. Position 0 needs no further check; position 2 also
// needs at least one answered row of that chain at position 2. The alias must not be a, c or i:
// the subqueries use those names, and a comparison such as a.chainId = a.chainId would no longer
// refer to the outer row.
QString KeptShownValues::holdsCondition(const QString &alias)
{
    // The field's own row says whether a save hid it; without one, the component's stored default does. Neither
    // there, the component is gone. A produced chain's instance is gone with its rows.
    return QStringLiteral(
               "COALESCE((SELECT COALESCE(a.isVisible, 1) FROM answeredcomponentdata a WHERE a.executionId = "
               "%1.executionId AND a.chainId = %1.chainId AND a.answeredPosition = %1.answeredPosition AND "
               "a.questionId = %1.questionId AND a.id = %1.componentId), (SELECT COALESCE(c.isVisible, 1) FROM "
               "componentdata c WHERE c.executionId = %1.executionId AND c.chainId = %1.chainId AND c.questionId = "
               "%1.questionId AND c.id = %1.componentId), 0) <> 0 AND (%1.answeredPosition = 0 OR EXISTS (SELECT 1 "
               "FROM answeredcomponentdata i WHERE i.executionId = %1.executionId AND i.chainId = %1.chainId AND "
               "i.answeredPosition = %1.answeredPosition))")
        .arg(alias);
}

// An empty list gives empty text, but a list of only blank headers still gives the general
// sentence, because some value was left unsaved.
QString KeptShownValues::notSentText(const QStringList &headers)
{
    if (headers.isEmpty())
        return QString();
    QStringList named;
    for (const QString &header : headers) {
        if (!header.trimmed().isEmpty())
            named << QStringLiteral("«%1»").arg(header.trimmed());
    }
    if (named.isEmpty())
        return QCoreApplication::translate("KeptShownValues",
                                           "Введённое значение поля не сохранено: ответы задания не отправляются");
    // The wording follows the number of usable names, not the number of headers: one named header
    // and one blank one give the singular form.
    if (named.size() == 1)
        return QCoreApplication::translate("KeptShownValues",
                                           "Значение поля %1 не сохранено: ответы задания не отправляются")
            .arg(named.first());
    return QCoreApplication::translate("KeptShownValues",
                                       "Значения полей %1 не сохранены: ответы задания не отправляются")
        .arg(named.join(QStringLiteral(", ")));
}

QString KeptShownValues::waitingReason(const QStringList &headers)
{
    // Without this check an empty list would still produce the separator and the instruction to
    // open the task, with no reason before them.
    if (headers.isEmpty())
        return QString();
    return notSentText(headers) + QStringLiteral(". ")
        + QCoreApplication::translate("KeptShownValues",
                                      "Откройте задание, исправьте значение и нажмите «Отправить».");
}
