/*
 * Expands the shared record macro for ParticipiantInfoMessage in one source file.
 */
#include "vks/messages/envelopes/ParticipiantInfoMessage.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(ParticipiantInfoMessage)

} // namespace DataChannelMessage
