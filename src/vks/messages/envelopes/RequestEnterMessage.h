#pragma once

#include "vks/messages/parts/Participant.h"
#include "vks/messages/json/JsonWriters.h"

#include <optional>
#include <string>

namespace DataChannelMessage {

/** Asks the person who runs the room to let the sender in. */
class RequestEnterMessage
{
public:
    std::optional<std::string> type = std::string("request-enter");
    std::optional<std::string> from;
    std::optional<std::string> fio;
    std::optional<Participant> participant;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
        visit("from", self.from);
        visit("fio", self.fio);
        visit("participant", self.participant);
    }
};

} // namespace DataChannelMessage
