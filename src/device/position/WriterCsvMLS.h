#pragma once

#include "device/position/Writer.h"

#include <fstream>

/** The cell table as CSV text, one line per cell. */
class WriterCsvMLS : public Writer
{
public:
    void writeFile(const std::string &path, const CellTablePtr &table) const override;
    void writeShortCells(std::ofstream &stream, const CellTablePtr &table) const;
    /** Only the short form exists. */
    void writeFullCells(std::ofstream &stream, const CellTablePtr &table) const;
};
