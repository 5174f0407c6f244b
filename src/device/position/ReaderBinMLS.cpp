/*
 * Turns a binary cell file into a table in memory. readBinFile() checks the magic word and picks a
 * record reader by the kind word after it; that reader relies on the stream standing just past
 * these 8 bytes. A null result means the file was not accepted, while a short file with a good
 * header but no whole record gives an empty table.
 */
#include "ReaderBinMLS.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace {
constexpr quint32 magic = 0x6f76755a; // "Zuvo" read as a little-endian word
constexpr quint32 fullKind = 1;
constexpr quint32 shortKind = 2;

template <typename T>
T takeLittleEndian(const char *bytes)
{
    return qFromLittleEndian<T>(bytes);
}

double takeDouble(const char *bytes)
{
    // The byte order is settled on an integer first; memcpy then moves the bits into the double
    // without the aliasing trouble of a pointer cast.
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool readWord(std::ifstream &stream, quint32 &word)
{
    char bytes[4] = {};
    if (!stream.read(bytes, sizeof bytes))
        return false;
    word = qFromLittleEndian<quint32>(bytes);
    return true;
}
} // namespace

CellTablePtr ReaderBinMLS::readBinFile(const std::string &path) const
{
    std::ifstream stream(path, std::ios::in | std::ios::binary);
    quint32 word = 0;
    if (!stream || !readWord(stream, word) || word != magic)
        return nullptr;
    quint32 kind = 0;
    if (!readWord(stream, kind))
        return nullptr;
    if (kind == fullKind)
        return readFullBinCells(stream);
    if (kind == shortKind)
        return readShortBinCells(stream);
    return nullptr;
}

CellTablePtr ReaderBinMLS::readShortBinCells(std::ifstream &stream) const
{
    auto table = std::make_unique<CellTable>();
    table->max_load_factor(1.0);
    if (!stream)
        return table;
    char record[shortRecordSize];
    // A record cut by the end of the file would read its missing bytes as zero: a bogus cell, so it goes.
    while (stream.read(record, shortRecordSize)) {
        // Records are packed without padding: radio at 0, mcc at 1, net at 3, area at 5, cell at
        // 9, then doubles at 13 and 21. The last ends at 21 + 8 = 29, which is shortRecordSize.
        const UniqueCellId id(static_cast<unsigned char>(record[0]), takeLittleEndian<quint16>(record + 1),
                              takeLittleEndian<quint16>(record + 3), takeLittleEndian<quint32>(record + 5),
                              takeLittleEndian<quint32>(record + 9));
        // The first record of a key wins.
        table->emplace(id, CellCoords(takeDouble(record + 13), takeDouble(record + 21)));
    }
    return table;
}

CellTablePtr ReaderBinMLS::readFullBinCells(std::ifstream &) const
{
    return nullptr;
}
