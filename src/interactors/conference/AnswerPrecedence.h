#pragma once

#include <QVariant>
#include <QVector>
#include <QtGlobal>

/**
 * Which answer of one component stands when the conference's two phones both set it. The later end time
 * wins; end times are whole seconds, so two answers given in the same second tie, and then the inspector's
 * answer stands on both phones: it is the one the inspector's phone sends to the server. An answer without a
 * time (0) ties with nothing.
 */
class AnswerPrecedence
{
public:
    /** Whether the answer stored here stands against one received from the peer. */
    static bool ownStands(qint64 ownEndTime, qint64 receivedEndTime, bool ownIsInspectors);
    /** Whether the inspector's phone keeps its own answer only because of the tie: the peer must hear of it. */
    static bool isTieKeptByInspector(qint64 ownEndTime, qint64 receivedEndTime, bool ownIsInspectors);
    /** Whether two chosen values are the same ids, however each was read (a number or its text). */
    static bool sameChoice(const QVector<QVariant> &one, const QVector<QVariant> &other);
};
