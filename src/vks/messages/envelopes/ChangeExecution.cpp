/*
 * Expands the shared record macro for ChangeExecution in one source file.
 */
#include "vks/messages/envelopes/ChangeExecution.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(ChangeExecution)

} // namespace DataChannelMessage
