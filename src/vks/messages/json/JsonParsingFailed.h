#pragma once

#include <rapidjson/error/error.h>

#include <stdexcept>
#include <string>

namespace DataChannelMessage {

/** A received text that is not one JSON value. */
class JsonParsingFailed : public std::runtime_error
{
public:
    JsonParsingFailed(const std::string &raw, rapidjson::ParseErrorCode code);
    /** For refusals of our own that the parser has no code for. */
    JsonParsingFailed(const std::string &raw, const std::string &reason);
};

} // namespace DataChannelMessage
