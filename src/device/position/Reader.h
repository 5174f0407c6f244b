#pragma once

#include "device/position/CellCoords.h"

#include <string>

/** Reads a cell table from a file. */
class Reader
{
public:
    virtual ~Reader() = default;
    virtual CellTablePtr readBinFile(const std::string &path) const = 0;
};
