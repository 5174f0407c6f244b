#include "vks/messages/envelopes/CompleteMessage.h"

namespace DataChannelMessage {

std::string CompleteMessage::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument CompleteMessage::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
