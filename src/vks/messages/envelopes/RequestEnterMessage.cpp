/*
 * Expands the shared record macro for the message that asks for entry.
 */
#include "vks/messages/envelopes/RequestEnterMessage.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(RequestEnterMessage)

} // namespace DataChannelMessage
