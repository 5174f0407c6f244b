#include "vks/messages/parts/Geometry.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string Geometry::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument Geometry::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

void Geometry::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
