/*
 * Expands the shared record macro for the message that asks for a position.
 */
#include "vks/messages/envelopes/RequestParticipantLocation.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(RequestParticipantLocation)

} // namespace DataChannelMessage
