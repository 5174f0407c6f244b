#pragma once

#include "vks/messages/json/JsonMissingKey.h"
#include "vks/messages/json/JsonParsingFailed.h"
#include "vks/messages/json/JsonTypeMismatch.h"
#include "vks/messages/json/JsonWriters.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

// Strict readers of received data-channel messages: a value of the wrong JSON type throws instead of
// being bent into shape, so a message from a peer that speaks another version is refused whole.

namespace DataChannelMessage {

/** One JSON value and nothing after it; nesting deeper than 64 levels is refused too. */
JsonDocument parseJson(const std::string &text);

// Each accepts only its own JSON type; a double needs a fraction or an exponent (5 is refused, 5.0 not).
void readValue(const rapidjson::Value &value, const std::string &key, std::string &target);
void readValue(const rapidjson::Value &value, const std::string &key, std::int64_t &target);
void readValue(const rapidjson::Value &value, const std::string &key, double &target);
void readValue(const rapidjson::Value &value, const std::string &key, bool &target);

/** The member that must be present in the object `container`. */
const rapidjson::Value &requiredMember(const rapidjson::Value &container, const char *key);

/** Clears the list and reads every element as a double. */
void readMember(const rapidjson::Value &container, const char *key, std::vector<double> &target);

/** A record part: each of its fields read optionally, stored one by one as they are read. */
template<typename Part>
void readMember(const rapidjson::Value &container, const char *key, Part &target)
{
    target.readFields(requiredMember(container, key));
}

template<typename T>
constexpr bool isJsonScalar = std::is_same_v<T, std::string> || std::is_same_v<T, std::int64_t>
                              || std::is_same_v<T, double> || std::is_same_v<T, bool>;

/**
 * Leaves the target as it is when the key is absent or null. A part is read into a fresh one made
 * with its defaults, which the target takes only when it was read whole.
 */
template<typename T>
void readOptionalMember(const rapidjson::Value &container, const char *key, std::optional<T> &target)
{
    if (!container.IsObject())
        throw JsonTypeMismatch(container, key);
    const auto member = container.FindMember(key);
    if (member == container.MemberEnd() || member->value.IsNull())
        return;
    T fresh{};
    if constexpr (isJsonScalar<T>)
        readValue(member->value, key, fresh);
    else
        readMember(container, key, fresh);
    target = std::move(fresh);
}

/** Reads every field of a record from the object `value`, in the record's order. */
template<typename Record>
void readRecordFields(const rapidjson::Value &value, Record &record)
{
    Record::fields(record, [&value](const char *key, auto &field) { readOptionalMember(value, key, field); });
}

/**
 * A received message with "type", "action" and "participant": never throws; a failure sets `error`
 * to its text and leaves the message as far as it was read.
 */
template<typename Message>
std::shared_ptr<Message> readActionMessage(const std::string &text, std::string &error)
{
    auto message = std::make_shared<Message>();
    try {
        const JsonDocument document = parseJson(text);
        readOptionalMember(document, "type", message->type);
        readOptionalMember(document, "action", message->action);
        readOptionalMember(document, "participant", message->participant);
    } catch (const JsonParsingFailed &failure) {
        error = failure.what();
    } catch (const JsonTypeMismatch &failure) {
        error = failure.what();
    } catch (const JsonMissingKey &failure) {
        error = failure.what();
    }
    return message;
}

} // namespace DataChannelMessage
