#include "vks/messages/log/Data.h"

namespace DataChannelMessage {

std::string Data::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument Data::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
