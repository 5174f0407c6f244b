#pragma once

#include "device/position/CellCoords.h"

#include <string>

/** Writes a cell table to a file. */
class Writer
{
public:
    virtual ~Writer() = default;
    virtual void writeFile(const std::string &path, const CellTablePtr &table) const = 0;
};
