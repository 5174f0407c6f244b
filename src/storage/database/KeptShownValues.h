#pragma once

#include "model/content/attachments/ComponentIdItem.h"

#include <boost/optional.hpp>

#include <QHash>
#include <QString>
#include <QStringList>

/**
 * The values fields showed that no road out of their page could store (a sign-out, the program's end): each is kept
 * with its field's key and header in the data of the inspector who left it, shown again in its field at the next
 * opening of the task, and counted as that execution's unsent work until the field stores another answer, while its
 * field is shown. Reads and
 * writes the default connection.
 */
class KeptShownValues
{
public:
    /** Whether the schema holds kept values: one an update has not reached yet (a start on a full disk) has none. */
    static bool canBeHeld();
    /** Keeps the value (the kind's own form of it) for the field; a value kept before for it is replaced. */
    [[nodiscard]] static bool keep(const ComponentIdItem &key, const QString &header, const QString &value);
    /** The value kept for the field; none when there is none or it cannot be read. */
    static boost::optional<QString> valueOf(const ComponentIdItem &key);
    /** The field stored an answer of its own: what was kept for it goes. */
    [[nodiscard]] static bool forget(const ComponentIdItem &key);
    /**
     * A new chain instance takes the place: what was kept for the fields of one that stood there before goes, as
     * it belongs to no field of the new one.
     */
    [[nodiscard]] static bool forgetInstance(int executionId, int chainId, int answeredPosition);
    /**
     * The headers of the fields of the execution whose kept values hold it back, in key order; none when unreadable.
     */
    static boost::optional<QStringList> headersOf(int executionId);
    /**
     * The condition under which the kept row named `alias` holds its execution back, in SQL: its field is one the
     * page shows (no save since hid it), of a component and a chain instance still stored. A value kept for a field
     * hidden or gone stays kept, shown again should the field appear, but holds no Send and counts as no work: the
     * answer of a field no page shows is not sent.
     */
    static QString holdsCondition(const QString &alias);
    /** Why an execution with kept values is not sent, naming the fields; empty for none. */
    static QString notSentText(const QStringList &headers);
    /** notSentText with what the inspector does about it, as the lists and the card tell it; empty for none. */
    static QString waitingReason(const QStringList &headers);
};
