#include "vks/messages/envelopes/RequestParticipantLocation.h"

namespace DataChannelMessage {

std::string RequestParticipantLocation::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument RequestParticipantLocation::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
