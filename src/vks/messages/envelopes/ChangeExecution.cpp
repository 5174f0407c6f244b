#include "vks/messages/envelopes/ChangeExecution.h"

namespace DataChannelMessage {

std::string ChangeExecution::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument ChangeExecution::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
