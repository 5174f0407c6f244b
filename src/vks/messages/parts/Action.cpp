/*
 * Writes an answer action as JSON and fills one from a received object.
 */
#include "vks/messages/parts/Action.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Action)

void Action::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
