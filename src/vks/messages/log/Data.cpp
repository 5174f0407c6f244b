/*
 * Gives the log payload its JSON text and JSON value.
 */
#include "vks/messages/log/Data.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Data)

} // namespace DataChannelMessage
