#pragma once

#include "vks/messages/parts/Geometry.h"
#include "vks/messages/parts/PropertiesFloat.h"
#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** A position as a GeoJSON Feature. */
class Location
{
public:
    std::optional<std::string> type = std::string("Feature");
    std::optional<Geometry> geometry;
    std::optional<PropertiesFloat> properties;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Reads the fields from a received object, each optional. */
    void readFields(const rapidjson::Value &value);

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("type", self.type);
        visit("geometry", self.geometry);
        visit("properties", self.properties);
    }
};

} // namespace DataChannelMessage
