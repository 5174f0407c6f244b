#pragma once

#include <rapidjson/document.h>

#include <stdexcept>
#include <string>

namespace DataChannelMessage {

/** A key that must be present is absent; names the key and shows the object searched. */
class JsonMissingKey : public std::runtime_error
{
public:
    JsonMissingKey(const rapidjson::Value &container, const std::string &key);
};

} // namespace DataChannelMessage
