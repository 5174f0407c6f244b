/*
 * Builds the log event for entering a room and writes it as JSON.
 */
#include "vks/messages/log/Join.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Join)

Join Join::make(const std::string &fio, int pin, const std::string &room, const std::string &accountType,
                std::int64_t actorId, std::int64_t connectionQuality)
{
    Data payload;
    payload.fio = fio;
    payload.pin = std::to_string(pin);
    payload.room = room;
    payload.type = accountType;
    payload.actorId = actorId;
    // A default DeviceInfo writes its preset values; an empty optional would drop the "deviceInfo"
    // key.
    payload.deviceInfo = DeviceInfo();
    payload.connectionQuality = connectionQuality;
    Join event;
    event.data = payload;
    return event;
}

} // namespace DataChannelMessage
