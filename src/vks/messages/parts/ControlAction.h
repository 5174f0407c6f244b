#pragma once

#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** A control action chosen on the far side. */
class ControlAction
{
public:
    std::optional<std::string> name;
    std::optional<std::string> vaskId;
    std::optional<std::string> code;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Reads the fields from a received object, each optional. */
    void readFields(const rapidjson::Value &value);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("name", self.name);
        visit("vask_id", self.vaskId);
        visit("code", self.code);
    }
};

} // namespace DataChannelMessage
