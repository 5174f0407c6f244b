#pragma once

#include "device/position/Reader.h"

#include <fstream>

/** The binary cell file: the magic "Zuvo", a kind word, then records of fixed size to the end. */
class ReaderBinMLS : public Reader
{
public:
    static constexpr int shortRecordSize = 29;

    CellTablePtr readBinFile(const std::string &path) const override;
    /** Never empty; a cut last record is dropped. */
    CellTablePtr readShortBinCells(std::ifstream &stream) const;
    /** Full records are known but not read: always no table. */
    CellTablePtr readFullBinCells(std::ifstream &stream) const;
};
