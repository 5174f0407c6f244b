/*
 * Expands the shared record macro for CompleteMessage in one source file.
 */
#include "vks/messages/envelopes/CompleteMessage.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(CompleteMessage)

} // namespace DataChannelMessage
