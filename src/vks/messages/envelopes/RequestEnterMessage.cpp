#include "vks/messages/envelopes/RequestEnterMessage.h"

namespace DataChannelMessage {

std::string RequestEnterMessage::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument RequestEnterMessage::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
