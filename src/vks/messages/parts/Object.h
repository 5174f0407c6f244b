#pragma once

#include "vks/messages/parts/Geometry.h"
#include "vks/messages/json/JsonWriters.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

/** A control object of an execution; only ever sent. */
class Object
{
public:
    std::optional<std::string> title;
    std::optional<std::string> guid;
    std::optional<Geometry> geometry;

    DATA_CHANNEL_RECORD_OPERATIONS

    /** Every field with its key, in the order of the wire text. */
    template<typename Self, typename Visit>
    static void fields(Self &self, Visit &&visit)
    {
        visit("title", self.title);
        visit("guid", self.guid);
        visit("geometry", self.geometry);
    }
};

} // namespace DataChannelMessage
