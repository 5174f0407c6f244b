/*
 * Builds the exception text from the received text, quoted in full, and a reason.
 */
#include "vks/messages/json/JsonParsingFailed.h"

#include <rapidjson/error/en.h>

namespace DataChannelMessage {

// Turns the parser's code into its English text and delegates, so both constructors give the same
// layout.
JsonParsingFailed::JsonParsingFailed(const std::string &raw, rapidjson::ParseErrorCode code)
    : JsonParsingFailed(raw, std::string(rapidjson::GetParseError_En(code)))
{
}

JsonParsingFailed::JsonParsingFailed(const std::string &raw, const std::string &reason)
    : std::runtime_error("raw:" + raw + "\r\nwith error:\r\n" + reason)
{
}

} // namespace DataChannelMessage
