#include "vks/messages/parts/PropertiesFloat.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string PropertiesFloat::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument PropertiesFloat::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

void PropertiesFloat::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
