/*
 * Expands the shared record macro for DenyEnterMessage in one source file.
 */
#include "vks/messages/envelopes/DenyEnterMessage.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(DenyEnterMessage)

} // namespace DataChannelMessage
