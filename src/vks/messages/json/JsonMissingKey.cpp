/*
 * Formats the whole text at construction, so the exception can outlive the JSON document it
 * describes.
 */
#include "vks/messages/json/JsonMissingKey.h"

#include "vks/messages/json/JsonWriters.h"

namespace DataChannelMessage {

JsonMissingKey::JsonMissingKey(const rapidjson::Value &container, const std::string &key)
    : std::runtime_error("JsonMissingKey:" + key + "\r\nwith json:\r\n" + prettyJsonText(container))
{
}

} // namespace DataChannelMessage
