#pragma once

#include "vks/messages/parts/Participant.h"
#include "vks/messages/json/JsonWriters.h"

#include <optional>
#include <string>

namespace DataChannelMessage {

/** Asks the peer for its position; "t" is the asking time as ISO 8601 text. */
class RequestParticipantLocation
{
public:
    std::optional<std::string> type = std::string("request-participant-location");
    std::optional<std::string> t;
    std::optional<Participant> participant;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
        visit("t", self.t);
        visit("participant", self.participant);
    }
};

} // namespace DataChannelMessage
