/*
 * Turns received text into a JSON document and copies typed values out of it, throwing at the
 * first thing that does not fit. parseJson() comes first and limits the nesting; the readValue()
 * overloads then check the type before they touch the target, so a refused scalar leaves it
 * unchanged. requiredMember() finds the value that the list reader, and the part reader in the
 * header, work on.
 */
#include "vks/messages/json/JsonReaders.h"

namespace DataChannelMessage {

namespace {

// The outermost value counts as level 1 and a scalar counts as a level too, so [[1]] is 3 levels
// deep.
constexpr int MaximumDepth = 64;

// Stops at the first level beyond the limit, so the walk itself stays shallow.
bool withinDepth(const rapidjson::Value &value, int depth)
{
    if (depth > MaximumDepth)
        return false;
    if (value.IsObject()) {
        for (const auto &member : value.GetObject()) {
            if (!withinDepth(member.value, depth + 1))
                return false;
        }
    } else if (value.IsArray()) {
        for (const auto &element : value.GetArray()) {
            if (!withinDepth(element, depth + 1))
                return false;
        }
    }
    return true;
}

} // namespace

JsonDocument parseJson(const std::string &text)
{
    JsonDocument document;
    // The iterative parser keeps a hostile, deeply nested text off the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError())
        throw JsonParsingFailed(text, document.GetParseError());
    // Checked after parsing, because the iterative parser sets no depth limit itself, while later
    // recursive walks over the document do use the call stack.
    if (!withinDepth(document, 1))
        throw JsonParsingFailed(text, std::string("Nesting deeper than 64 levels."));
    return document;
}

void readValue(const rapidjson::Value &value, const std::string &key, std::string &target)
{
    if (!value.IsString())
        throw JsonTypeMismatch(value, key);
    target.assign(value.GetString(), value.GetStringLength());
}

void readValue(const rapidjson::Value &value, const std::string &key, std::int64_t &target)
{
    // Refuses 5.0 as well as whole numbers beyond the signed 64-bit range.
    if (!value.IsInt64())
        throw JsonTypeMismatch(value, key);
    target = value.GetInt64();
}

void readValue(const rapidjson::Value &value, const std::string &key, double &target)
{
    if (!value.IsDouble())
        throw JsonTypeMismatch(value, key);
    target = value.GetDouble();
}

void readValue(const rapidjson::Value &value, const std::string &key, bool &target)
{
    if (!value.IsBool())
        throw JsonTypeMismatch(value, key);
    target = value.GetBool();
}

// The result refers into `container`, so use it only while the document lives.
const rapidjson::Value &requiredMember(const rapidjson::Value &container, const char *key)
{
    // Must come before FindMember, which asserts that it is called on an object.
    if (!container.IsObject())
        throw JsonTypeMismatch(container, key);
    const auto member = container.FindMember(key);
    if (member == container.MemberEnd())
        throw JsonMissingKey(container, key);
    return member->value;
}

// A bad element throws midway: [1.5, 2] leaves 1.5 in the target, as 2 is no double here.
// readOptionalMember() passes a fresh list, so its own target does not see such a partial result.
void readMember(const rapidjson::Value &container, const char *key, std::vector<double> &target)
{
    const rapidjson::Value &list = requiredMember(container, key);
    if (!list.IsArray())
        throw JsonTypeMismatch(list, key);
    target.clear();
    for (const auto &element : list.GetArray()) {
        double number = 0;
        readValue(element, key, number);
        target.push_back(number);
    }
}

} // namespace DataChannelMessage
