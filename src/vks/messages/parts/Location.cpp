#include "vks/messages/parts/Location.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string Location::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument Location::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

void Location::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
