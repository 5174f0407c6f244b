/*
 * Holds one table that pairs each server word with its upper-case type name, at the index of the
 * server kind minus one. Parsing searches the words and returns the index plus one, while the text
 * methods index the table directly after a range check. The step to the database numbering goes
 * through the type name, since the same number can mean different kinds on the two sides.
 */
#include "ServerComponentType.h"

#include <array>

namespace {

// The table's entries point to string literals, which live as long as the program, so nothing has
// to be freed.
struct KindNames
{
    const char *word;
    const char *typeName;
};

// Index = server kind - 1. Kind 21 is a singular word with a plural type name, as the server and the
// database each spell it.
const std::array<KindNames, 28> kindNames = {{
    {"list", "LIST_SINGLE_CHOICE"},
    {"int", "INPUT_INT"},
    {"float", "INPUT_FLOAT"},
    {"text", "INPUT_STRING"},
    {"check_box", "LIST_MULTIPLE_CHOICE"},
    {"geo", "GEO"},
    {"record_track", "WRITE_TRACK"},
    {"track", "TRACK"},
    {"gallery", "PHOTO"},
    {"video", "VIDEO"},
    {"date", "DATE"},
    {"date_time", "DATE_TIME"},
    {"time", "TIME"},
    {"polygon", "POLYGON"},
    {"chain_manager", "CHAIN_MANAGER"},
    {"audio", "AUDIO"},
    {"list_gallery", "SINGLE_CHOICE_PHOTO"},
    {"check_box_gallery", "MULTI_CHOICE_PHOTO"},
    {"document", "DOCUMENT"},
    {"qr_code", "QR_CODE"},
    {"paper_template", "PAPER_TEMPLATES"},
    {"confirm", "CONFIRM"},
    {"uin", "UIN"},
    {"external_list", "EXTERNAL_LIST"},
    {"external_check_box", "EXTERNAL_CHECK_BOX"},
    {"address", "ADDRESS"},
    {"guid", "GUID"},
    {"UNKNOWN", "UNKNOWN"},
}};

const KindNames *namesOf(int value)
{
    // Value 1 maps to the first entry and 28 to the last. Callers must test for null, which stands
    // for 0 and values outside the table.
    if (value < 1 || value > int(kindNames.size()))
        return nullptr;
    return &kindNames[std::size_t(value - 1)];
}

} // namespace

ServerComponentType ServerComponentType::fromString(const QString &word)
{
    // Lengths first: most words of the table differ in length from the one read.
    for (std::size_t index = 0; index < kindNames.size(); ++index) {
        const QLatin1String candidate(kindNames[index].word);
        if (candidate.size() == word.size() && word == candidate)
            return ServerComponentType(int(index) + 1);
    }
    return ServerComponentType();
}

ServerComponentType ServerComponentType::fromJson(const QJsonValue &word)
{
    // QJsonValue::toString gives empty text for a value that is not a string, and no word in the
    // table is empty.
    return fromString(word.toString());
}

ServerComponentType ServerComponentType::fromVariant(const QVariant &word)
{
    return fromString(word.toString());
}

QString ServerComponentType::toTypeName() const
{
    const KindNames *names = namesOf(m_value);
    return names ? QString::fromLatin1(names->typeName) : QString();
}

QString ServerComponentType::toString() const
{
    const KindNames *names = namesOf(m_value);
    return names ? QString::fromLatin1(names->word) : QString();
}

QVariant ServerComponentType::toVariant() const
{
    return QVariant(toString());
}

ComponentType ServerComponentType::toComponentType() const
{
    // "document" is 19 here, has the type name "DOCUMENT" and becomes 11 in ComponentType. "GUID"
    // is missing from that class's names, so the search there ends with 0.
    return ComponentType::fromString(toTypeName());
}
