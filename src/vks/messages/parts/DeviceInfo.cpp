/*
 * Writes the device state as JSON and fills one from a received object.
 */
#include "vks/messages/parts/DeviceInfo.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(DeviceInfo)

void DeviceInfo::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
