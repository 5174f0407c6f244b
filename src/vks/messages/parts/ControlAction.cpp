/*
 * Writes a control action as JSON and fills one from a received object.
 */
#include "vks/messages/parts/ControlAction.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(ControlAction)

void ControlAction::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
