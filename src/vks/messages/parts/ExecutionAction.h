#pragma once

#include "vks/messages/parts/Object.h"
#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** The execution a change of execution moves to; only ever sent. */
class ExecutionAction
{
public:
    std::optional<std::string> executionUuid;
    std::optional<Object> object;
    std::optional<std::string> name;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("execution_uuid", self.executionUuid);
        visit("object", self.object);
        visit("name", self.name);
    }
};

} // namespace DataChannelMessage
