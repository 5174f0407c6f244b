#include "vks/messages/envelopes/ParticipiantInfoMessage.h"

namespace DataChannelMessage {

std::string ParticipiantInfoMessage::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument ParticipiantInfoMessage::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
