#include "vks/messages/parts/ControlAction.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string ControlAction::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument ControlAction::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

void ControlAction::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
