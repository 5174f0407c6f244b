#include "vks/messages/envelopes/AllowEnterMessage.h"

namespace DataChannelMessage {

std::string AllowEnterMessage::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument AllowEnterMessage::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
