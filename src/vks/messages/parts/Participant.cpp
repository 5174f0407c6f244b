#include "vks/messages/parts/Participant.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

std::string Participant::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument Participant::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

void Participant::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
