/*
 * Expands the shared record macro for ChangeControlAction and reads a received one through the
 * common action-message reader.
 */
#include "vks/messages/envelopes/ChangeControlAction.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(ChangeControlAction)

std::shared_ptr<ChangeControlAction> ChangeControlAction::fromJson(const std::string &text, std::string &error)
{
    // `error` is written only on failure, so pass it in empty to tell the outcomes apart. Without
    // a "type" in the text, the default stays.
    return readActionMessage<ChangeControlAction>(text, error);
}

} // namespace DataChannelMessage
