/*
 * Makes the five fields of a cell key usable in a hash table: equality compares them all, and the
 * hash mixes the same five, so equal keys hash alike. A field that enters the hash must be
 * compared as well.
 */
#include "UniqueCellId.h"

#include <cstdint>

UniqueCellId::UniqueCellId(unsigned char radio, unsigned short mcc, unsigned short net, unsigned int area,
                           unsigned int cell)
    : radio(radio)
    , mcc(mcc)
    , net(net)
    , area(area)
    , cell(cell)
{
}

unsigned char UniqueCellId::radioFromString(const std::string &radio)
{
    // The match is exact, so "gsm" in lower case gives 0.
    if (radio == "GSM")
        return 1;
    if (radio == "UMTS")
        return 2;
    return 0;
}

bool UniqueCellId::operator==(const UniqueCellId &other) const
{
    return radio == other.radio && mcc == other.mcc && net == other.net && area == other.area
        && cell == other.cell;
}

namespace {
// The block step of MurmurHash3 (x86, 32-bit); five short fields need neither the tail nor the final mix.
uint32_t murmurBlock(uint32_t hash, uint32_t block)
{
    constexpr uint32_t c1 = 0xcc9e2d51;
    constexpr uint32_t c2 = 0x1b873593;
    block *= c1;
    // A left rotation by 15 (15 + 17 = 32): the top bits return at the bottom instead of being
    // lost.
    block = (block << 15) | (block >> 17);
    block *= c2;
    hash ^= block;
    hash = (hash << 13) | (hash >> 19);
    return hash * 5 + 0xe6546b64;
}
} // namespace

size_t std::hash<UniqueCellId>::operator()(const UniqueCellId &id) const
{
    uint32_t hash = 0;
    // Narrow fields are widened so that each fills one 32-bit block.
    for (uint32_t field : {uint32_t(id.radio), uint32_t(id.mcc), uint32_t(id.net), id.area, id.cell})
        hash = murmurBlock(hash, field);
    return hash;
}
