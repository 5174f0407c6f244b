/*
 * Adds optional record fields to a JSON object and prints JSON values as indented text. An unset
 * field adds no key at all, not a null, which readOptionalMember() treats as "keep the default".
 * Keys and strings are referenced, not copied, so the record must stay alive and unchanged until
 * the object has been written out.
 */
#include "vks/messages/json/JsonWriters.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>

namespace DataChannelMessage {

std::string prettyJsonText(const rapidjson::Value &value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The allocator serves the object's member table only; the characters stay in `field`. An empty
// string that is set is still written, as "".
void writeMember(rapidjson::Value &object, const char *key, const std::optional<std::string> &field,
                 JsonAllocator &allocator)
{
    if (!field)
        return;
    object.AddMember(rapidjson::StringRef(key),
                     rapidjson::Value(rapidjson::StringRef(field->data(), field->size())), allocator);
}

void writeMember(rapidjson::Value &object, const char *key, const std::optional<std::int64_t> &field,
                 JsonAllocator &allocator)
{
    if (!field)
        return;
    object.AddMember(rapidjson::StringRef(key), rapidjson::Value(static_cast<int64_t>(*field)), allocator);
}

void writeMember(rapidjson::Value &object, const char *key, const std::optional<double> &field,
                 JsonAllocator &allocator)
{
    // JSON has no NaN or infinity, and RapidJSON's writer by default stops with an error on them,
    // so such a number is left out like an unset one.
    if (!field || !std::isfinite(*field))
        return;
    object.AddMember(rapidjson::StringRef(key), rapidjson::Value(*field), allocator);
}

void writeMember(rapidjson::Value &object, const char *key, const std::optional<bool> &field,
                 JsonAllocator &allocator)
{
    if (!field)
        return;
    object.AddMember(rapidjson::StringRef(key), rapidjson::Value(*field), allocator);
}

// An empty list that is set is written as [], unlike an unset one.
void writeMember(rapidjson::Value &object, const char *key, const std::optional<std::vector<double>> &field,
                 JsonAllocator &allocator)
{
    if (!field)
        return;
    rapidjson::Value array(rapidjson::kArrayType);
    array.Reserve(static_cast<rapidjson::SizeType>(field->size()), allocator);
    for (double number : *field) {
        // One bad number drops the whole key: leaving out just that element would shift the ones
        // after it.
        if (!std::isfinite(number))
            return;
        array.PushBack(rapidjson::Value(number), allocator);
    }
    // AddMember takes over the array's contents and leaves `array` null, so this has to be the
    // last use of it.
    object.AddMember(rapidjson::StringRef(key), array, allocator);
}

} // namespace DataChannelMessage
