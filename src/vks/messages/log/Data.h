#pragma once

#include "vks/messages/json/JsonWriters.h"
#include "vks/messages/parts/DeviceInfo.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DataChannelMessage {

/** The payload of a conference log event; a new one has every field empty. */
class Data
{
public:
    std::optional<std::int64_t> id;
    std::optional<std::string> fio;
    std::optional<std::string> pin;
    std::optional<std::string> room;
    std::optional<std::string> type;
    std::optional<std::int64_t> actorId;
    std::optional<DeviceInfo> deviceInfo;
    std::optional<std::int64_t> timestamp;
    std::optional<std::int64_t> connectionQuality;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("id", self.id);
        visit("fio", self.fio);
        visit("pin", self.pin);
        visit("room", self.room);
        visit("type", self.type);
        visit("actorId", self.actorId);
        visit("deviceInfo", self.deviceInfo);
        visit("timestamp", self.timestamp);
        visit("connectionQuality", self.connectionQuality);
    }
};

} // namespace DataChannelMessage
