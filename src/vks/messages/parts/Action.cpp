#include "vks/messages/parts/Action.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string Action::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument Action::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

void Action::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
