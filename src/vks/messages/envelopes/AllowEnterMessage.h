#pragma once

#include "vks/messages/parts/Participant.h"
#include "vks/messages/json/JsonWriters.h"

#include <optional>
#include <string>

namespace DataChannelMessage {

/** Lets the person who asked to enter in. */
class AllowEnterMessage
{
public:
    std::optional<std::string> type = std::string("allow-enter");
    std::optional<std::string> to;
    std::optional<Participant> participant;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
        visit("to", self.to);
        visit("participant", self.participant);
    }
};

} // namespace DataChannelMessage
