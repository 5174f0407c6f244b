#pragma once

#include "vks/messages/json/JsonWriters.h"
#include "vks/messages/log/Data.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DataChannelMessage {

/** The network was lost during the conference and came back. */
class Disconnect
{
public:
    std::optional<std::string> type = std::string("disconnect");
    std::optional<Data> data;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** `lostAtMs`: when the loss was found, in milliseconds since 1970-01-01 UTC. */
    static Disconnect make(const std::string &fio, const std::string &accountType, std::int64_t actorId,
                           std::int64_t lostAtMs);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
        visit("data", self.data);
    }
};

} // namespace DataChannelMessage
