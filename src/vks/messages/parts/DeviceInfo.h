#pragma once

#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** The state of the sending device; a new one holds the defaults, not empty fields. */
class DeviceInfo
{
public:
    std::optional<bool> isJailBroken = false;
    std::optional<std::string> batteryState = std::string("unknown");
    std::optional<bool> isLocationEnabled = true;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Reads the fields from a received object, each optional. */
    void readFields(const rapidjson::Value &value);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("isJailBroken", self.isJailBroken);
        visit("batteryState", self.batteryState);
        visit("isLocationEnabled", self.isLocationEnabled);
    }
};

} // namespace DataChannelMessage
