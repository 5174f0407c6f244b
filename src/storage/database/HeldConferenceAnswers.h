#pragma once

#include "model/content/answers/AnsweredComponentData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QString>
#include <QtGlobal>

/**
 * The answers this phone sent in a conference that the peer has not acknowledged. They belong to their
 * execution, not to the call: kept here through a stop, a kill and a start until the peer acknowledges them
 * in a conference of that execution. One answer per uuid, the last one sent. Reads and writes the default
 * connection.
 */
class HeldConferenceAnswers
{
public:
    struct Held
    {
        /** Its uuid, title (stringAnswer), chosen ids (listAnswer), end time and execution. */
        AnsweredComponentData answer;
        /** Grows with each answer kept, across runs: the order they were sent in within one end time. */
        qint64 order = 0;
    };

    /** Keeps the answer in place of the one kept for its uuid; the order it got, or none when not written. */
    static boost::optional<qint64> keep(int executionId, const AnsweredComponentData &answer);
    /** The peer acknowledged the answer kept under that order; a later one of the same uuid stays. */
    static bool release(const QString &uuid, qint64 order);
    /** The answers kept for the execution, oldest end time first; none when they could not be read. */
    static boost::optional<QList<Held>> of(int executionId);
    /** How many answers are kept, for every execution; -1 when unreadable. */
    static int count();
};
