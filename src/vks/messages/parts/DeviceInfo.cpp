#include "vks/messages/parts/DeviceInfo.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string DeviceInfo::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument DeviceInfo::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

void DeviceInfo::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
