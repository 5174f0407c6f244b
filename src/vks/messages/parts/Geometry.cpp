/*
 * Writes a geometry as JSON and fills one from a received object.
 */
#include "vks/messages/parts/Geometry.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Geometry)

void Geometry::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
