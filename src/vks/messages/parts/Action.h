#pragma once

#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** An answer set on the far side: which answer, of which component, and when. */
class Action
{
public:
    std::optional<std::string> title;
    std::optional<std::int64_t> answer;
    std::optional<std::string> uuid;
    std::optional<std::int64_t> endTime;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Reads the fields from a received object, each optional. */
    void readFields(const rapidjson::Value &value);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("title", self.title);
        visit("answer", self.answer);
        visit("uuid", self.uuid);
        visit("end_time", self.endTime);
    }
};

} // namespace DataChannelMessage
