/*
 * Expands the shared record macro for ExecutionSetAnswer and reads a received one through the
 * common action-message reader.
 */
#include "vks/messages/envelopes/ExecutionSetAnswer.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(ExecutionSetAnswer)

std::shared_ptr<ExecutionSetAnswer> ExecutionSetAnswer::fromJson(const std::string &text, std::string &error)
{
    // The result is never null; a failure shows only in `error`, which success leaves untouched.
    return readActionMessage<ExecutionSetAnswer>(text, error);
}

} // namespace DataChannelMessage
