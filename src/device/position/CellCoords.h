#pragma once

#include "device/position/UniqueCellId.h"

#include <memory>
#include <unordered_map>

/** Where one cell stands, in degrees. */
struct CellCoords
{
    double lon = 0;
    double lat = 0;

    CellCoords() = default;
    CellCoords(double lon, double lat)
        : lon(lon)
        , lat(lat)
    {
    }
};

using CellTable = std::unordered_map<UniqueCellId, CellCoords>;
/** An empty pointer means no table could be read. */
using CellTablePtr = std::unique_ptr<CellTable>;
