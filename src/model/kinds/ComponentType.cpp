/*
 * Translates a component kind between its number and three vocabularies: database names, server
 * words and upload types. Two parallel tables indexed by kind minus one serve the first two, and
 * the upload type is derived from the database name with a few exceptions. The remaining methods
 * sort kinds by how their answers refer to files.
 */
#include "ComponentType.h"

#include <array>

namespace {

// Index = database kind - 1.
const std::array<const char *, 27> databaseNames = {
    "LIST_SINGLE_CHOICE", "INPUT_INT", "INPUT_FLOAT", "INPUT_STRING", "LIST_MULTIPLE_CHOICE", "GEO",
    "WRITE_TRACK", "TRACK", "PHOTO", "VIDEO", "DOCUMENT", "DATE", "DATE_TIME", "TIME", "POLYGON",
    "CHAIN_MANAGER", "AUDIO", "SINGLE_CHOICE_PHOTO", "MULTI_CHOICE_PHOTO", "QR_CODE", "PAPER_TEMPLATES",
    "CONFIRM", "UIN", "EXTERNAL_LIST", "EXTERNAL_CHECK_BOX", "ADDRESS", "UNKNOWN",
};

// The server's words for the same kinds; the server numbering itself differs (see ServerComponentType).
const std::array<const char *, 27> serverWords = {
    "list", "int", "float", "text", "check_box", "geo", "record_track", "track", "gallery", "video",
    "document", "date", "date_time", "time", "polygon", "chain_manager", "audio", "list_gallery",
    "check_box_gallery", "qr_code", "paper_template", "confirm", "uin", "external_list",
    "external_check_box", "address", "UNKNOWN",
};

bool inTable(int value)
{
    // One check guards both tables because each has 27 entries; a new kind needs an entry in both,
    // at the same index. Value 11 reads index 10, which is "DOCUMENT" in one and "document" in the
    // other.
    return value >= 1 && value <= int(databaseNames.size());
}

} // namespace

ComponentType ComponentType::fromString(const QString &name)
{
    for (std::size_t index = 0; index < databaseNames.size(); ++index) {
        if (name == QLatin1String(databaseNames[index]))
            return ComponentType(int(index) + 1);
    }
    return ComponentType();
}

ComponentType ComponentType::fromVariant(const QVariant &name)
{
    return fromString(name.toString());
}

QString ComponentType::toString() const
{
    return inTable(m_value) ? QString::fromLatin1(databaseNames[std::size_t(m_value - 1)]) : QString();
}

QVariant ComponentType::toVariant() const
{
    return QVariant(toString());
}

QString ComponentType::toUploadType() const
{
    switch (m_value) {
    case Photo:
        return QStringLiteral("image");
    case Audio:
        return QStringLiteral("file");
    case Document:
        return QStringLiteral("document_file");
    // The other kinds use their database name in lower case, so Video gives "video". A value
    // outside the table has an empty name and so gives empty text.
    default:
        return toString().toLower();
    }
}

QString ComponentType::toServerWord() const
{
    return inTable(m_value) ? QString::fromLatin1(serverWords[std::size_t(m_value - 1)]) : QString();
}

bool ComponentType::namesFiles() const
{
    // The two groups do not overlap: PaperTemplates is absent from the cases of namesFileRows.
    return namesFileRows() || namesDocuments();
}

bool ComponentType::namesFileRows() const
{
    switch (m_value) {
    case Photo:
    case Video:
    case Document:
    case Audio:
        return true;
    default:
        return false;
    }
}

bool ComponentType::namesDocuments() const
{
    return m_value == PaperTemplates;
}
