#include "vks/messages/log/Leave.h"

namespace DataChannelMessage {

std::string Leave::toJson() const
{
    return recordJsonText(*this);
}

JsonDocument Leave::toJsonValue(JsonAllocator *allocator) const
{
    return recordJsonValue(*this, allocator);
}

Leave Leave::make(const std::string &fio, const std::string &accountType, std::int64_t actorId)
{
    Data payload;
    payload.id = actorId;
    payload.fio = fio;
    payload.type = accountType;
    payload.deviceInfo = DeviceInfo();
    Leave event;
    event.data = payload;
    return event;
}

} // namespace DataChannelMessage
