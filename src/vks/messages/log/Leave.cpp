/*
 * Builds the log event for leaving a room and writes it as JSON.
 */
#include "vks/messages/log/Leave.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Leave)

Leave Leave::make(const std::string &fio, const std::string &accountType, std::int64_t actorId)
{
    Data payload;
    // actorId stays empty, so the text has no "actorId" key.
    payload.id = actorId;
    payload.fio = fio;
    payload.type = accountType;
    payload.deviceInfo = DeviceInfo();
    Leave event;
    event.data = payload;
    return event;
}

} // namespace DataChannelMessage
