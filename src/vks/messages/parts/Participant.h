#pragma once

#include "vks/messages/parts/DeviceInfo.h"
#include "vks/messages/parts/Location.h"
#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** One person in the conference; a new one has every field empty. */
class Participant
{
public:
    std::optional<std::int64_t> id;
    std::optional<std::string> fio;
    std::optional<Location> location;
    std::optional<std::string> type;
    std::optional<std::string> organization;
    std::optional<DeviceInfo> deviceInfo;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Reads the fields from a received object, each optional. */
    void readFields(const rapidjson::Value &value);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("id", self.id);
        visit("fio", self.fio);
        visit("location", self.location);
        visit("type", self.type);
        visit("organization", self.organization);
        visit("deviceInfo", self.deviceInfo);
    }
};

} // namespace DataChannelMessage
