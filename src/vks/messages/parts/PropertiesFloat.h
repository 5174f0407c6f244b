#pragma once

#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** The properties of a position fix; the time stamp is its only integer. */
class PropertiesFloat
{
public:
    std::optional<double> accuracy;
    std::optional<bool> mocked;
    std::optional<double> speed;
    std::optional<std::int64_t> timestamp;
    std::optional<double> heading;
    std::optional<double> altitude;
    std::optional<double> altitudeAccuracy;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Reads the fields from a received object, each optional. */
    void readFields(const rapidjson::Value &value);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("accuracy", self.accuracy);
        visit("mocked", self.mocked);
        visit("speed", self.speed);
        visit("timestamp", self.timestamp);
        visit("heading", self.heading);
        visit("altitude", self.altitude);
        visit("altitudeAccuracy", self.altitudeAccuracy);
    }
};

} // namespace DataChannelMessage
