#pragma once

#include "device/position/CellCoords.h"
#include "device/position/Reader.h"
#include "device/position/Writer.h"

#include <optional>
#include <string>

/** The offline cell table, read once, answering the coordinates of single cells. */
class OfflineGeoProvider
{
public:
    OfflineGeoProvider();
    ~OfflineGeoProvider();

    /** True when a table was read; an empty table counts. */
    bool readBinFile(const std::string &path);
    std::optional<CellCoords> getOneCellCoords(const UniqueCellId &id);
    [[nodiscard]] bool saveCsvFile(const std::string &path);

private:
    std::unique_ptr<Reader> m_reader;
    std::unique_ptr<Writer> m_writer;
    CellTablePtr m_table;
    CellTable m_cache;
};
