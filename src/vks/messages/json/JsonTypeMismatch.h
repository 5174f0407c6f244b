#pragma once

#include <rapidjson/document.h>

#include <stdexcept>
#include <string>

namespace DataChannelMessage {

/** A received value of another JSON type than its key needs; names the key and shows the value. */
class JsonTypeMismatch : public std::runtime_error
{
public:
    JsonTypeMismatch(const rapidjson::Value &value, const std::string &key);
};

} // namespace DataChannelMessage
