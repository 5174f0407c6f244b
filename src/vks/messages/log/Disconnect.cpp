/*
 * Builds the log event for a lost network and writes it as JSON; payload fields left empty here
 * have no key in the text.
 */
#include "vks/messages/log/Disconnect.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Disconnect)

Disconnect Disconnect::make(const std::string &fio, const std::string &accountType, std::int64_t actorId,
                            std::int64_t lostAtMs)
{
    Data payload;
    payload.fio = fio;
    payload.type = accountType;
    payload.actorId = actorId;
    payload.timestamp = lostAtMs;
    Disconnect event;
    event.data = payload;
    return event;
}

} // namespace DataChannelMessage
