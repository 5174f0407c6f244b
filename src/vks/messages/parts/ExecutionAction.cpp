/*
 * Gives the execution part its JSON text and JSON value.
 */
#include "vks/messages/parts/ExecutionAction.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(ExecutionAction)

} // namespace DataChannelMessage
