#pragma once

#include "vks/messages/json/JsonWriters.h"

#include <optional>
#include <string>

namespace DataChannelMessage {

/** Tells the peer the execution is completed. */
class CompletedMessage
{
public:
    std::optional<std::string> type = std::string("completed-execution");

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
    }
};

} // namespace DataChannelMessage
