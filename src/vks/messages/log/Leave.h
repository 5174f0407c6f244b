#pragma once

#include "vks/messages/json/JsonWriters.h"
#include "vks/messages/log/Data.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DataChannelMessage {

/** The user left the conference room; the actor id goes under "id" here. */
class Leave
{
public:
    std::optional<std::string> type = std::string("leave");
    std::optional<Data> data;

    DATA_CHANNEL_RECORD_OPERATIONS

    static Leave make(const std::string &fio, const std::string &accountType, std::int64_t actorId);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
        visit("data", self.data);
    }
};

} // namespace DataChannelMessage
