/*
 * Writes a position feature as JSON and fills one from a received object.
 */
#include "vks/messages/parts/Location.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Location)

void Location::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
