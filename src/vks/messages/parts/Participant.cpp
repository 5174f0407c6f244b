/*
 * Writes a participant with its nested parts as JSON and fills one from a received object.
 */
#include "vks/messages/parts/Participant.h"

#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

DATA_CHANNEL_RECORD_DEFINITIONS(Participant)

void Participant::readFields(const rapidjson::Value &value)
{
    readRecordFields(value, *this);
}

} // namespace DataChannelMessage
