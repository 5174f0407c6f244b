#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DataChannelMessage {

using JsonAllocator = rapidjson::Document::AllocatorType;
using JsonDocument = rapidjson::Document;

/** The value written with the pretty writer's defaults: four spaces a level, no final line break. */
std::string prettyJsonText(const rapidjson::Value &value);

// Each writer adds the member only when the field holds a value. Texts are referred to, not copied,
// so the object must not outlive the record that holds them.
void writeMember(rapidjson::Value &object, const char *key, const std::optional<std::string> &field,
                 JsonAllocator &allocator);
void writeMember(rapidjson::Value &object, const char *key, const std::optional<std::int64_t> &field,
                 JsonAllocator &allocator);
/** JSON has no form for NaN or infinity: such a value is left out like an empty field. */
void writeMember(rapidjson::Value &object, const char *key, const std::optional<double> &field,
                 JsonAllocator &allocator);
void writeMember(rapidjson::Value &object, const char *key, const std::optional<bool> &field,
                 JsonAllocator &allocator);
/** A list holding NaN or infinity is left out whole: a position with a hole in it means nothing. */
void writeMember(rapidjson::Value &object, const char *key, const std::optional<std::vector<double>> &field,
                 JsonAllocator &allocator);

template<typename Part>
void writeMember(rapidjson::Value &object, const char *key, const std::optional<Part> &field,
                 JsonAllocator &allocator)
{
    if (!field)
        return;
    JsonDocument part = field->toJsonValue(&allocator);
    object.AddMember(rapidjson::StringRef(key), static_cast<rapidjson::Value &>(part), allocator);
}

/** The record's fields, in the order its `fields` lists them, as an object in the given pool (or its own). */
template<typename Record>
JsonDocument recordJsonValue(const Record &record, JsonAllocator *allocator)
{
    JsonDocument document(rapidjson::kObjectType, allocator);
    JsonAllocator &pool = document.GetAllocator();
    Record::fields(record, [&document, &pool](const char *key, const auto &field) {
        writeMember(document, key, field, pool);
    });
    return document;
}

template<typename Record>
std::string recordJsonText(const Record &record)
{
    return prettyJsonText(record.toJsonValue());
}

} // namespace DataChannelMessage

// Every record has these two virtual operations, in this order, written from its `fields`.
#define DATA_CHANNEL_RECORD_OPERATIONS                                                              \
    virtual std::string toJson() const;                                                             \
    virtual DataChannelMessage::JsonDocument toJsonValue(DataChannelMessage::JsonAllocator *allocator \
                                                         = nullptr) const;

#define DATA_CHANNEL_RECORD_DEFINITIONS(Record)                                                     \
    std::string Record::toJson() const                                                              \
    {                                                                                               \
        return recordJsonText(*this);                                                               \
    }                                                                                               \
    JsonDocument Record::toJsonValue(JsonAllocator *allocator) const                                \
    {                                                                                               \
        return recordJsonValue(*this, allocator);                                                   \
    }
