/*
 * Loads a cell table through a reader and answers single-cell look-ups, first from a cache of
 * cells already found, then from the table itself.
 */
#include "OfflineGeoProvider.h"

#include "device/position/ReaderBinMLS.h"
#include "device/position/WriterCsvMLS.h"

OfflineGeoProvider::OfflineGeoProvider() = default;
OfflineGeoProvider::~OfflineGeoProvider() = default;

bool OfflineGeoProvider::readBinFile(const std::string &path)
{
    m_reader = std::make_unique<ReaderBinMLS>();
    m_table = m_reader->readBinFile(path);
    // Coordinates cached from an earlier table would otherwise still be answered after a new read,
    // even a failed one.
    m_cache.clear();
    return m_table != nullptr;
}

std::optional<CellCoords> OfflineGeoProvider::getOneCellCoords(const UniqueCellId &id)
{
    const auto cached = m_cache.find(id);
    if (cached != m_cache.end())
        return cached->second;
    if (m_table) {
        const auto found = m_table->find(id);
        if (found != m_table->end()) {
            m_cache.emplace(id, found->second);
            return found->second;
        }
    }
    // A miss is not cached, so an unknown cell is searched for again on the next call.
    return std::nullopt;
}

bool OfflineGeoProvider::saveCsvFile(const std::string &path)
{
    m_writer = std::make_unique<WriterCsvMLS>();
    if (!m_table)
        return false;
    m_writer->writeFile(path, m_table);
    return true;
}
