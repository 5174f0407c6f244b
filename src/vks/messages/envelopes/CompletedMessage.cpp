/*
 * Expands the shared record macro for CompletedMessage, whose single field is "type".
 */
#include "vks/messages/envelopes/CompletedMessage.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(CompletedMessage)

} // namespace DataChannelMessage
