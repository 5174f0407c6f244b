#pragma once

#include <cstddef>
#include <functional>
#include <string>

/** The key of one mobile cell in the offline cell table. */
struct UniqueCellId
{
    unsigned char radio = 0;
    unsigned short mcc = 0;
    unsigned short net = 0;
    unsigned int area = 0;
    unsigned int cell = 0;

    UniqueCellId() = default;
    UniqueCellId(unsigned char radio, unsigned short mcc, unsigned short net, unsigned int area, unsigned int cell);

    /** "GSM" is 1, "UMTS" 2, anything else (also "LTE") 0, as the cell files number them. */
    static unsigned char radioFromString(const std::string &radio);

    bool operator==(const UniqueCellId &other) const;
    bool operator!=(const UniqueCellId &other) const { return !(*this == other); }
};

namespace std {
template <>
struct hash<UniqueCellId>
{
    size_t operator()(const UniqueCellId &id) const;
};
} // namespace std
