#include "vks/messages/envelopes/DenyEnterMessage.h"

namespace DataChannelMessage {

std::string DenyEnterMessage::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument DenyEnterMessage::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
