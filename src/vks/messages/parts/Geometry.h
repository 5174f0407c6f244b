#pragma once

#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** A GeoJSON geometry; a point's coordinates are longitude, then latitude. */
class Geometry
{
public:
    std::optional<std::vector<double>> coordinates;
    std::optional<std::string> type = std::string("Point");

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Reads the fields from a received object, each optional. */
    void readFields(const rapidjson::Value &value);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("coordinates", self.coordinates);
        visit("type", self.type);
    }
};

} // namespace DataChannelMessage
