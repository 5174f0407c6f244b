/*
 * Sets, removes and prints the tags of a libexif data block and puts the block into a JPEG.
 * Setting and removing change only the data in memory; action_save_data then reads the input file,
 * swaps its Exif segment and returns the new JPEG as bytes, without writing a file. Failures are
 * reported through the given log, and a failed save also returns an empty array. An IFD outside
 * the valid range means all IFDs when showing, listing or removing, but is refused when setting.
 */
#include "platform/exif/ExifActions.h"

#include <QByteArray>
#include <QFile>

#include <libexif/exif-content.h>
#include <libexif/exif-entry.h>
#include <libexif/exif-format.h>
#include <libexif/exif-mem.h>
#include <libexif/exif-utils.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

const char *const logDomain = "exif";
// Lies outside libexif's own log codes, so a log function can tell a failed action from a message
// of the library.
const ExifLogCode failureCode = static_cast<ExifLogCode>(-1);

// A JPEG segment holds at most this many bytes after its two marker bytes, its length field included.
constexpr int maxSegmentLength = 0xffff;
// The explicit length keeps the two trailing NULs, at which a plain C string would end.
const QByteArray exifHeader("Exif\0\0", 6);
// The character code that starts a UserComment value: eight bytes, the name padded with NUL.
const QByteArray asciiCharacterCode("ASCII\0\0\0", 8);

// EXIF_IFD_COUNT fails this test, which is how it serves as the value for no IFD.
bool validIfd(ExifIfd ifd)
{
    return ifd >= EXIF_IFD_0 && ifd < EXIF_IFD_COUNT;
}

// Tag numbers repeat across IFDs (1 and 2 are Interoperability tags and GPS latitude tags): a name
// is looked up in the entry's own IFD.
const char *tagName(ExifTag tag, ExifIfd ifd)
{
    const char *name = validIfd(ifd) ? exif_tag_get_name_in_ifd(tag, ifd) : exif_tag_get_name(tag);
    // The name ends up in printf-style formats, so null is replaced by a word.
    return name ? name : "unknown";
}

// Replaces the entry's bytes; the entry frees them with libexif's default allocator, as here.
bool replaceEntryData(ExifEntry *entry, const QByteArray &bytes, unsigned long components)
{
    ExifMem *memory = exif_mem_new_default();
    // At least one byte is requested, so an empty value still gets a pointer and is not taken for
    // a failed allocation.
    auto *copy = static_cast<unsigned char *>(exif_mem_alloc(memory, ExifLong(qMax(1, bytes.size()))));
    if (!copy) {
        exif_mem_unref(memory);
        return false;
    }
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    // The old bytes are freed only once the new copy exists, so a failed allocation leaves the
    // entry unchanged.
    exif_mem_free(memory, entry->data);
    exif_mem_unref(memory);
    entry->data = copy;
    entry->size = unsigned(bytes.size());
    // Size counts bytes and components counts values: three rationals are 24 bytes but 3
    // components.
    entry->components = components;
    return true;
}

// The range is checked in 64 bits before the caller narrows the number, so 70000 for a SHORT is
// refused instead of wrapping to 4464. The output is written only on success.
bool parseInteger(const QByteArray &word, qint64 minimum, qint64 maximum, qint64 *value)
{
    bool ok = false;
    const qint64 parsed = word.toLongLong(&ok);
    if (!ok || parsed < minimum || parsed > maximum)
        return false;
    *value = parsed;
    return true;
}

// "n/d" as it stands, or a decimal number as a fraction over a power of ten.
bool parseFraction(const QByteArray &word, bool isSigned, qint64 *numerator, qint64 *denominator)
{
    const qint64 minimum = isSigned ? std::numeric_limits<qint32>::min() : 0;
    const qint64 maximum = isSigned ? std::numeric_limits<qint32>::max() : std::numeric_limits<quint32>::max();
    const int slash = word.indexOf('/');
    if (slash >= 0) {
        // The sign belongs to the numerator: -1/2 suits a signed entry, 1/-2 does not. A zero
        // denominator is accepted as written.
        return parseInteger(word.left(slash), minimum, maximum, numerator)
            && parseInteger(word.mid(slash + 1), 0, maximum, denominator);
    }
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    // The scale grows tenfold until the scaled value is whole: 2.8 stops at 10 and becomes 28/10.
    // It ends at a million at the latest, so 0.3333333 becomes 333333/1000000. The last condition
    // stops earlier if the numerator would pass its maximum: a signed 5000.123456 becomes
    // 500012346/100000.
    qint64 scale = 1;
    while (scale < 1000000 && std::fabs(value * scale - std::round(value * scale)) > 1e-9
           && std::fabs(value * scale * 10) <= double(maximum))
        scale *= 10;
    const double scaled = std::round(value * scale);
    // Catches values that do not fit even at scale 1, and negative ones for an unsigned entry.
    if (scaled < double(minimum) || scaled > double(maximum))
        return false;
    *numerator = qint64(scaled);
    *denominator = scale;
    return true;
}

// The value text in the entry's own format; numbers are separated by blanks, one per component.
bool encodeValue(ExifEntry *entry, ExifByteOrder order, const char *text)
{
    const QByteArray value(text);
    // The terminating NUL belongs to the value and is counted: "abc" is stored as 4 bytes and 4
    // components.
    if (entry->format == EXIF_FORMAT_ASCII)
        return replaceEntryData(entry, value + '\0', unsigned(value.size() + 1));
    // Raw bytes without a terminator; a user comment gets its character code in front, so "abc"
    // takes 11 bytes.
    if (entry->format == EXIF_FORMAT_UNDEFINED) {
        const QByteArray bytes = entry->tag == EXIF_TAG_USER_COMMENT ? asciiCharacterCode + value : value;
        return replaceEntryData(entry, bytes, unsigned(bytes.size()));
    }

    // simplified() trims the text and collapses runs of blanks, so extra spaces do not produce
    // empty words.
    const QList<QByteArray> words = value.simplified().split(' ');
    const int unit = exif_format_get_size(entry->format);
    // A format of unknown size cannot be laid out, and blank text would still split into one empty
    // word.
    if (unit == 0 || value.simplified().isEmpty())
        return false;
    // The numbers are collected in a separate buffer, so one unsuitable word leaves the entry's
    // old value whole.
    QByteArray bytes(words.size() * unit, '\0');
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    for (int i = 0; i < words.size(); ++i) {
        unsigned char *at = out + i * unit;
        qint64 number = 0;
        qint64 denominator = 1;
        switch (entry->format) {
        case EXIF_FORMAT_BYTE:
            if (!parseInteger(words[i], 0, 0xff, &number))
                return false;
            *at = static_cast<unsigned char>(number);
            break;
        case EXIF_FORMAT_SBYTE:
            if (!parseInteger(words[i], -128, 127, &number))
                return false;
            *at = static_cast<unsigned char>(static_cast<signed char>(number));
            break;
        case EXIF_FORMAT_SHORT:
            if (!parseInteger(words[i], 0, 0xffff, &number))
                return false;
            // Entry data is kept in the byte order of the whole block, so every multi-byte number
            // has to be written in that order.
            exif_set_short(at, order, ExifShort(number));
            break;
        case EXIF_FORMAT_SSHORT:
            if (!parseInteger(words[i], -32768, 32767, &number))
                return false;
            exif_set_sshort(at, order, ExifSShort(number));
            break;
        case EXIF_FORMAT_LONG:
            if (!parseInteger(words[i], 0, std::numeric_limits<quint32>::max(), &number))
                return false;
            exif_set_long(at, order, ExifLong(number));
            break;
        case EXIF_FORMAT_SLONG:
            if (!parseInteger(words[i], std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                              &number))
                return false;
            exif_set_slong(at, order, ExifSLong(number));
            break;
        case EXIF_FORMAT_RATIONAL:
            if (!parseFraction(words[i], false, &number, &denominator))
                return false;
            exif_set_rational(at, order, ExifRational{ExifLong(number), ExifLong(denominator)});
            break;
        case EXIF_FORMAT_SRATIONAL:
            if (!parseFraction(words[i], true, &number, &denominator))
                return false;
            exif_set_srational(at, order, ExifSRational{ExifSLong(number), ExifSLong(denominator)});
            break;
        // FLOAT and DOUBLE have a known size and pass the check above, but are refused here.
        default:
            return false;
        }
    }
    // The number of words becomes the component count, whatever the entry held before.
    return replaceEntryData(entry, bytes, unsigned(words.size()));
}

void printEntry(ExifEntry *entry, unsigned int width)
{
    char value[1024] = {};
    exif_entry_get_value(entry, value, sizeof value);
    // The name column takes a third of the width, 26 characters for 80; the cap keeps it at 333 or
    // less for very large widths.
    const int nameWidth = int(qMin(width, 1000u) / 3);
    std::printf("%-*s|%s\n", nameWidth, tagName(entry->tag, exif_content_get_ifd(entry->parent)), value);
}

void printEntryMachine(ExifEntry *entry, void *ifdName)
{
    char value[1024] = {};
    exif_entry_get_value(entry, value, sizeof value);
    std::printf("%s\t0x%04x\t%s\n", static_cast<const char *>(ifdName), unsigned(entry->tag), value);
}

// Adapts printEntry to libexif's callback, whose single user pointer must here point to an
// unsigned int.
void printEntryOfWidth(ExifEntry *entry, void *width)
{
    printEntry(entry, *static_cast<unsigned int *>(width));
}

// A valid IFD is returned alone; any other value selects all of them in ascending order, which
// lets the callers use one loop for both cases.
std::vector<ExifIfd> ifdsOf(const ExifParams &params)
{
    if (validIfd(params.ifd))
        return {params.ifd};
    std::vector<ExifIfd> all;
    for (int ifd = EXIF_IFD_0; ifd < EXIF_IFD_COUNT; ++ifd)
        all.push_back(static_cast<ExifIfd>(ifd));
    return all;
}

struct JpegSegment
{
    QByteArray bytes; // as found, with any padding before the marker
    unsigned char marker = 0;
    // Counted from the start of bytes, not of the file: 4 for an ordinary segment without padding,
    // 2 for a marker that has no length field.
    int payloadAt = 0;
};

// The segments of a JPEG up to its image data; the image data and what follows stay one tail.
struct JpegLayout
{
    std::vector<JpegSegment> segments;
    // Begins at the start-of-scan or end-of-image marker, its padding included; empty when the
    // data stop right after a segment.
    QByteArray tail;
};

// The marker alone is not enough, because XMP data use 0xe1 too; the header tells them apart. A
// payload shorter than the header simply compares unequal.
bool isExifSegment(const JpegSegment &segment)
{
    return segment.marker == 0xe1 && segment.bytes.mid(segment.payloadAt, exifHeader.size()) == exifHeader;
}

// Returns false for a missing start marker, a truncated segment or a stray byte between segments;
// the layout may then be partly filled and must not be used.
bool splitJpeg(const QByteArray &jpeg, JpegLayout *layout)
{
    // The cast matters where char is signed: a byte 0xff would otherwise read as -1 and fail the
    // comparisons.
    const auto byteAt = [&jpeg](int index) { return static_cast<unsigned char>(jpeg.at(index)); };
    if (jpeg.size() < 2 || byteAt(0) != 0xff || byteAt(1) != 0xd8)
        return false;
    int position = 2;
    while (position < jpeg.size()) {
        if (byteAt(position) != 0xff)
            return false;
        // Any number of 0xff may pad the space before a marker.
        int markerAt = position;
        while (markerAt + 1 < jpeg.size() && byteAt(markerAt + 1) == 0xff)
            ++markerAt;
        if (markerAt + 1 >= jpeg.size())
            return false;
        const unsigned char marker = byteAt(markerAt + 1);
        // After a start of scan come compressed data without segment lengths, so the walk ends
        // here and the rest is kept as one piece.
        if (marker == 0xda || marker == 0xd9) {
            layout->tail = jpeg.mid(position);
            return true;
        }
        // These markers stand alone: reading a length after them would take the next marker's
        // bytes for a number.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            layout->segments.push_back({jpeg.mid(position, markerAt + 2 - position), marker, markerAt + 2 - position});
            position = markerAt + 2;
            continue;
        }
        if (markerAt + 4 > jpeg.size())
            return false;
        // The length is big-endian and counts its own two bytes: 0x00 0x10 means 16, that is 14
        // payload bytes, and the next segment starts 18 bytes after this marker.
        const int length = (byteAt(markerAt + 2) << 8) | byteAt(markerAt + 3);
        if (length < 2 || markerAt + 2 + length > jpeg.size())
            return false;
        // The padding stays with its segment, so every byte is copied as it came.
        layout->segments.push_back({jpeg.mid(position, markerAt + 2 + length - position), marker, markerAt + 4 - position});
        position = markerAt + 2 + length;
    }
    return true;
}

} // namespace

void action_set_value(ExifData *data, ExifLog *log, ExifParams params)
{
    // A new entry has to be placed in one definite IFD, so here no IFD cannot stand for all of
    // them.
    if (!validIfd(params.ifd)) {
        exif_log(log, failureCode, logDomain, "No IFD given for tag '%s'.", tagName(params.tag, params.ifd));
        return;
    }
    if (!params.setValue) {
        exif_log(log, failureCode, logDomain, "No value given for tag '%s'.", tagName(params.tag, params.ifd));
        return;
    }
    if (!exif_tag_get_name_in_ifd(params.tag, params.ifd)) {
        exif_log(log, failureCode, logDomain, "Unknown tag 0x%04x.", unsigned(params.tag));
        return;
    }
    ExifContent *content = data->ifd[params.ifd];
    ExifEntry *entry = exif_content_get_entry(content, params.tag);
    if (!entry) {
        entry = exif_entry_new();
        if (!entry) {
            exif_log(log, failureCode, logDomain, "Out of memory.");
            return;
        }
        // The entry is added before it is initialised, because libexif takes the byte order from
        // the data block the entry belongs to. The content then holds its own reference, so the
        // one from exif_entry_new can be dropped while the pointer stays usable.
        exif_content_add_entry(content, entry);
        exif_entry_initialize(entry, params.tag);
        exif_entry_unref(entry);
        // libexif leaves the format at zero for a tag it has no default for; such an entry could
        // not be encoded and is taken out again.
        if (!entry->format) {
            exif_log(log, failureCode, logDomain, "Tag '%s' has no known format.", tagName(params.tag, params.ifd));
            exif_content_remove_entry(content, entry);
            return;
        }
    }
    if (!encodeValue(entry, exif_data_get_byte_order(data), params.setValue)) {
        exif_log(log, failureCode, logDomain, "Value '%s' does not suit tag '%s'.", params.setValue,
                 tagName(params.tag, params.ifd));
    }
}

void action_remove_tag(ExifData *data, ExifLog *log, ExifParams params)
{
    bool removed = false;
    // Without a valid IFD the tag is removed from every IFD that has it, and the message appears
    // only if none did.
    for (ExifIfd ifd : ifdsOf(params)) {
        if (ExifEntry *entry = exif_content_get_entry(data->ifd[ifd], params.tag)) {
            exif_content_remove_entry(data->ifd[ifd], entry);
            removed = true;
        }
    }
    if (!removed)
        exif_log(log, failureCode, logDomain, "Tag '%s' is not present.", tagName(params.tag, params.ifd));
}

void action_show_tag(ExifData *data, ExifLog *log, ExifParams params)
{
    bool shown = false;
    for (ExifIfd ifd : ifdsOf(params)) {
        if (ExifEntry *entry = exif_content_get_entry(data->ifd[ifd], params.tag)) {
            printEntry(entry, params.width);
            shown = true;
        }
    }
    // One match in any searched IFD is enough to suppress the message.
    if (!shown)
        exif_log(log, failureCode, logDomain, "'%s' does not contain tag '%s'.",
                 params.inputFile ? params.inputFile : "", tagName(params.tag, params.ifd));
}

void action_tag_list(ExifData *data, ExifParams params)
{
    for (ExifIfd ifd : ifdsOf(params)) {
        std::printf("[%s]\n", exif_ifd_get_name(ifd));
        // The address of the by-value parameter is good for this use, as the callbacks run before
        // the call returns.
        exif_content_foreach_entry(data->ifd[ifd], printEntryOfWidth, &params.width);
    }
}

void action_tag_list_machine(ExifData *data, ExifParams params)
{
    for (ExifIfd ifd : ifdsOf(params))
        exif_content_foreach_entry(data->ifd[ifd], printEntryMachine, const_cast<char *>(exif_ifd_get_name(ifd)));
}

// Takes the tags from data and everything else from the file named in params. The result holds the
// whole picture, and writing it is left to the caller.
QByteArray action_save_data(ExifData *data, ExifLog *log, ExifParams params)
{
    if (!params.inputFile) {
        exif_log(log, failureCode, logDomain, "No file to save.");
        return QByteArray();
    }
    QFile input(QFile::decodeName(params.inputFile));
    if (!input.open(QIODevice::ReadOnly)) {
        exif_log(log, failureCode, logDomain, "'%s' could not be read.", params.inputFile);
        return QByteArray();
    }
    JpegLayout layout;
    if (!splitJpeg(input.readAll(), &layout)) {
        exif_log(log, failureCode, logDomain, "'%s' is not a well-formed JPEG file.", params.inputFile);
        return QByteArray();
    }

    unsigned char *block = nullptr;
    unsigned int blockSize = 0;
    // libexif allocates the block and hands it over, so it is copied into payload and freed right
    // after.
    exif_data_save_data(data, &block, &blockSize);
    if (!block) {
        exif_log(log, failureCode, logDomain, "The EXIF data could not be encoded.");
        return QByteArray();
    }
    QByteArray payload(reinterpret_cast<const char *>(block), int(blockSize));
    std::free(block);
    // The header is added only when the block lacks it, since a second one would shift the TIFF
    // data behind it.
    if (!payload.startsWith(exifHeader))
        payload.prepend(exifHeader);
    // The two length bytes count too, which leaves at most 65533 bytes for the payload.
    if (payload.size() + 2 > maxSegmentLength) {
        exif_log(log, failureCode, logDomain, "The EXIF data (%d bytes) do not fit into one JPEG segment.",
                 payload.size());
        return QByteArray();
    }
    QByteArray exifSegment("\xff\xe1", 2);
    // High byte first: a payload of 300 bytes gives 302, written as 0x01 0x2e.
    exifSegment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff));
    exifSegment.append(payload);

    QByteArray jpeg("\xff\xd8", 2);
    bool written = false;
    const bool hadExif = std::any_of(layout.segments.begin(), layout.segments.end(), isExifSegment);
    // A picture without Exif data gets the new segment directly after the start marker, ahead of
    // all others.
    if (!hadExif) {
        jpeg.append(exifSegment);
        written = true;
    }
    // The first Exif segment is replaced in its place and further ones are dropped, so the result
    // has exactly one. The others are copied byte for byte in their order.
    for (const JpegSegment &segment : layout.segments) {
        if (!isExifSegment(segment)) {
            jpeg.append(segment.bytes);
        } else if (!written) {
            jpeg.append(exifSegment);
            written = true;
        }
    }
    // The compressed image is copied as it was, so saving tags costs no picture quality.
    jpeg.append(layout.tail);

    return jpeg;
}

// Compares whole names with case, so "GPS" matches and "gps" does not. Null and unknown names give
// EXIF_IFD_COUNT, which the actions treat as no IFD.
ExifIfd exif_ifd_from_string(const char *name)
{
    if (!name)
        return EXIF_IFD_COUNT;
    for (int ifd = EXIF_IFD_0; ifd < EXIF_IFD_COUNT; ++ifd) {
        const char *ifdName = exif_ifd_get_name(static_cast<ExifIfd>(ifd));
        if (ifdName && std::strcmp(ifdName, name) == 0)
            return static_cast<ExifIfd>(ifd);
    }
    return EXIF_IFD_COUNT;
}
