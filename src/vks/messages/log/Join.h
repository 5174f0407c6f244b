#pragma once

#include "vks/messages/json/JsonWriters.h"
#include "vks/messages/log/Data.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DataChannelMessage {

/** The user joined the conference room. */
class Join
{
public:
    std::optional<std::string> type = std::string("join");
    std::optional<Data> data;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** The PIN is written in decimal, so leading zeros of a PIN typed as text are lost. */
    static Join make(const std::string &fio, int pin, const std::string &room, const std::string &accountType,
                     std::int64_t actorId, std::int64_t connectionQuality);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
        visit("data", self.data);
    }
};

} // namespace DataChannelMessage
