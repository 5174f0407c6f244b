/*
 * Writes the details of a position fix as JSON and fills one from a received object.
 */
#include "vks/messages/parts/PropertiesFloat.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(PropertiesFloat)

void PropertiesFloat::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
