#include "vks/messages/envelopes/ChangeControlAction.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string ChangeControlAction::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument ChangeControlAction::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

std::shared_ptr<ChangeControlAction> ChangeControlAction::fromJson(const std::string &text, std::string &error)
{
    return readActionMessage<ChangeControlAction>(text, error);
}

} // namespace DataChannelMessage
