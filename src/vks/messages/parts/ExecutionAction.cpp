#include "vks/messages/parts/ExecutionAction.h"

namespace DataChannelMessage {

std::string ExecutionAction::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument ExecutionAction::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

} // namespace DataChannelMessage
