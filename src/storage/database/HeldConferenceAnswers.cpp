/*
 * Stores sent answers as rows of heldconferenceanswer, one per uuid. keep writes or overwrites a
 * row and returns the order number it assigned; release deletes the row only when given that same
 * number, which callers get from keep or from the list that of returns. The chosen ids are stored
 * as JSON text, written by idsText and read back by idsOf. A failed query is logged by run and
 * reaches the caller as none, false or -1.
 */
#include "HeldConferenceAnswers.h"

#include "storage/dao/SqlTransaction.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Ids 3 and 7 become [3,7]; no ids become [], so the column gets text even for an empty choice.
QString idsText(const QVector<QVariant> &ids)
{
    QJsonArray array;
    for (const QVariant &id : ids)
        array.append(id.toLongLong());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QVector<QVariant> idsOf(const QString &text)
{
    QVector<QVariant> ids;
    // Text that does not parse as a JSON array yields an empty array here, so no ids come back.
    for (const QJsonValue &id : QJsonDocument::fromJson(text.toUtf8()).array())
        ids.append(static_cast<qint64>(id.toDouble()));
    return ids;
}

bool run(QSqlQuery &query, const char *what)
{
    if (query.exec())
        return true;
    qWarning().noquote() << "HeldConferenceAnswers:" << what << query.lastError().text();
    return false;
}

} // namespace

boost::optional<qint64> HeldConferenceAnswers::keep(int executionId, const AnsweredComponentData &answer)
{
    if (answer.uuid.isEmpty())
        return boost::none;
    SqlTransaction transaction;
    QSqlQuery last;
    // MAX over an empty table is NULL, which COALESCE turns into 0: the first answer gets 1, and
    // with 7 as the highest the next gets 8.
    last.prepare(QStringLiteral("SELECT COALESCE(MAX(sentOrder), 0) FROM heldconferenceanswer"));
    if (!run(last, "the last order could not be read:") || !last.next())
        return boost::none;
    const qint64 order = last.value(0).toLongLong() + 1;
    QSqlQuery write;
    // Sending again reuses the uuid's row but moves sentOrder on. After an answer was kept under 4
    // and then under 5, release with 4 matches nothing.
    write.prepare(QStringLiteral(
        "INSERT INTO heldconferenceanswer (uuid, executionId, title, answer, endTime, sentOrder)"
        " VALUES (:uuid, :executionId, :title, :answer, :endTime, :sentOrder) ON CONFLICT(uuid) DO UPDATE SET"
        " executionId = excluded.executionId, title = excluded.title, answer = excluded.answer,"
        " endTime = excluded.endTime, sentOrder = excluded.sentOrder"));
    write.bindValue(QStringLiteral(":uuid"), answer.uuid);
    write.bindValue(QStringLiteral(":executionId"), executionId);
    // A title not given is an empty one, never NULL.
    write.bindValue(QStringLiteral(":title"), answer.stringAnswer.isNull() ? QStringLiteral("") : answer.stringAnswer);
    write.bindValue(QStringLiteral(":answer"), idsText(answer.listAnswer));
    write.bindValue(QStringLiteral(":endTime"), answer.endTime);
    write.bindValue(QStringLiteral(":sentOrder"), order);
    if (!run(write, "an answer could not be kept:") || !transaction.commit())
        return boost::none;
    return order;
}

bool HeldConferenceAnswers::release(const QString &uuid, qint64 order)
{
    SqlTransaction transaction;
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM heldconferenceanswer WHERE uuid = :uuid AND sentOrder = :sentOrder"));
    query.bindValue(QStringLiteral(":uuid"), uuid);
    query.bindValue(QStringLiteral(":sentOrder"), order);
    // A delete that matches no row still succeeds, so true does not prove that a row was removed.
    return run(query, "an acknowledged answer could not be let go:") && transaction.commit();
}

boost::optional<QList<HeldConferenceAnswers::Held>> HeldConferenceAnswers::of(int executionId)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT uuid, title, answer, endTime, sentOrder FROM heldconferenceanswer"
                                 " WHERE executionId = :executionId ORDER BY endTime, sentOrder"));
    query.bindValue(QStringLiteral(":executionId"), executionId);
    if (!run(query, "the kept answers could not be read:"))
        return boost::none;
    QList<Held> held;
    while (query.next()) {
        Held one;
        one.answer.uuid = query.value(0).toString();
        one.answer.stringAnswer = query.value(1).toString();
        one.answer.listAnswer = idsOf(query.value(2).toString());
        one.answer.endTime = query.value(3).toLongLong();
        one.answer.executionId = executionId;
        one.order = query.value(4).toLongLong();
        held.append(one);
    }
    // An empty list means the read succeeded and found nothing, unlike the none returned above.
    return held;
}

int HeldConferenceAnswers::count()
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM heldconferenceanswer"));
    if (!run(query, "the kept answers could not be counted:") || !query.next())
        return -1;
    return query.value(0).toInt();
}
