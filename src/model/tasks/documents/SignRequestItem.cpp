/*
 * Maps between the server's status words and the numeric codes kept in a request. The constructors
 * translate the word on entry, so an unfamiliar word is not preserved: it becomes Other, is
 * written back as "unknown", and reads as Other again.
 */
#include "model/tasks/documents/SignRequestItem.h"

SignRequestItem::SignRequestItem(const ComponentIdItem &key, int id, const QString &statusWord)
    : id(id)
    , status(statusFromString(statusWord))
    , key(key)
{
}

// The key keeps its default of all -1, which marks the request as having no component.
SignRequestItem::SignRequestItem(int id, const QString &statusWord, const QString &appealId, int journalId)
    : id(id)
    , status(statusFromString(statusWord))
    , appealId(appealId)
    , journalId(journalId)
{
}

int SignRequestItem::statusFromString(const QString &word)
{
    if (word == QLatin1String("completed"))
        return Completed;
    if (word == QLatin1String("uncompleted"))
        return Uncompleted;
    if (word == QLatin1String("in_process"))
        return InProcess;
    return Other;
}

QString SignRequestItem::statusWord(int status)
{
    switch (status) {
    case Completed:
        return QStringLiteral("completed");
    case Uncompleted:
        return QStringLiteral("uncompleted");
    case InProcess:
        return QStringLiteral("in_process");
    default:
        return QStringLiteral("unknown");
    }
}
