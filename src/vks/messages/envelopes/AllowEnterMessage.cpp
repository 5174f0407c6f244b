/*
 * Expands the shared record macro for the message that grants entry.
 */
#include "vks/messages/envelopes/AllowEnterMessage.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(AllowEnterMessage)

} // namespace DataChannelMessage
