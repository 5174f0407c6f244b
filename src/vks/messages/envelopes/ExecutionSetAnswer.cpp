#include "vks/messages/envelopes/ExecutionSetAnswer.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string ExecutionSetAnswer::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument ExecutionSetAnswer::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

std::shared_ptr<ExecutionSetAnswer> ExecutionSetAnswer::fromJson(const std::string &text, std::string &error)
{
    return readActionMessage<ExecutionSetAnswer>(text, error);
}

} // namespace DataChannelMessage
