/*
 * Formats the key and the offending value at construction, so the exception can outlive the JSON
 * document.
 */
#include "vks/messages/json/JsonTypeMismatch.h"

#include "vks/messages/json/JsonWriters.h"

namespace DataChannelMessage {

JsonTypeMismatch::JsonTypeMismatch(const rapidjson::Value &value, const std::string &key)
    : std::runtime_error("JsonTypeMismatch:" + key + "\r\nwith json:\r\n" + prettyJsonText(value))
{
}

} // namespace DataChannelMessage
