/*
 * Gives the control object its JSON text and JSON value.
 */
#include "vks/messages/parts/Object.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Object)

} // namespace DataChannelMessage
