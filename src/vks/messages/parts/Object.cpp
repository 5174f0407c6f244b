#include "vks/messages/parts/Object.h"

namespace DataChannelMessage {

std::string Object::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument Object::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
