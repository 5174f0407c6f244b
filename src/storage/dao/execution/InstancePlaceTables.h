#pragma once

#include <boost/optional.hpp>

/**
 * The place of a produced chain instance in every table that keys a row by chain and answered position: its
 * answered chain, questions and components, their track and polygon points, sign requests and quick inputs, the
 * server's selection it was read from and the values kept for its fields.
 */
class InstancePlaceTables
{
public:
    /** Whether an instance of the chain holds answer rows at the place; unset when the query fails. */
    boost::optional<bool> holdsAnswers(int executionId, int chainId, int answeredPosition) const;
    /**
     * Moves the instance at from, with everything keyed by its place, to the place to, where no instance holds
     * answers: what an instance removed there left (its chain and question rows, its selection) goes first. One unit.
     */
    [[nodiscard]] bool moveChainInstance(int executionId, int chainId, int from, int to);
    /** The chain, question and selection rows of a removed instance at the place. One unit. */
    [[nodiscard]] bool deleteChainInstanceRows(int executionId, int chainId, int answeredPosition);
};
