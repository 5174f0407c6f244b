#include "vks/messages/envelopes/CompletedMessage.h"

namespace DataChannelMessage {

std::string CompletedMessage::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument CompletedMessage::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
