/*
 * Describes one pass through a question chain as a plain value that can be compared and logged.
 * Both the chain's id and answeredPosition take part in equality, so two passes of the same chain
 * at different answered positions are different values.
 */
#pragma once

#include <boost/optional.hpp>

#include <QString>

/** One pass of a question chain in an execution (table "answeredchaindata"). */
struct AnsweredChainData
{
    /** The chain id. */
    int id = 0;
    int answeredPosition = 0;
    /** The chain's own position. */
    int position = 0;
    /* May be unset, and unset is not equal to 0. Use value_or or a test before reading, as
       toString does. */
    boost::optional<int> executionId;
    QString name;
    QString viewType;
    QString color;
    int shuffleType = 0;
    QString sExecutionId;

    AnsweredChainData() = default;
    /* The first three parameters are ints, with answeredPosition before position: (7, 2, 0, ...)
       is chain 7 with answeredPosition 2 and its own position 0. Swapping them compiles. */
    AnsweredChainData(int id, int answeredPosition, int position, boost::optional<int> executionId,
                      const QString &name, const QString &viewType, const QString &color, int shuffleType,
                      const QString &sExecutionId)
        : id(id)
        , answeredPosition(answeredPosition)
        , position(position)
        , executionId(executionId)
        , name(name)
        , viewType(viewType)
        , color(color)
        , shuffleType(shuffleType)
        , sExecutionId(sExecutionId)
    {
    }

    /** Developer text; an absent execution id prints as -666. */
    QString toString() const;

    bool operator==(const AnsweredChainData &other) const
    {
        return id == other.id && answeredPosition == other.answeredPosition && position == other.position
            && executionId == other.executionId && name == other.name && viewType == other.viewType
            && color == other.color && shuffleType == other.shuffleType && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const AnsweredChainData &other) const { return !(*this == other); }
};
