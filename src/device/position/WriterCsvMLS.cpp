/*
 * Writes a cell table as CSV text, replacing the file at the path; a null table returns before the
 * file is opened, so an existing file then keeps its content.
 */
#include "WriterCsvMLS.h"

void WriterCsvMLS::writeFile(const std::string &path, const CellTablePtr &table) const
{
    if (!table)
        return;
    std::ofstream stream(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!stream)
        return;
    writeShortCells(stream, table);
}

void WriterCsvMLS::writeShortCells(std::ofstream &stream, const CellTablePtr &table) const
{
    if (!table)
        return;
    stream << "radio,mcc,net,area,cell,lon,lat\n";
    for (const auto &[id, coords] : *table) {
        // The names mirror UniqueCellId::radioFromString(): "UMTS" becomes 2 there and 2 becomes
        // "UMTS" here.
        switch (id.radio) {
        case 0:
            stream << "LTE";
            break;
        case 1:
            stream << "GSM";
            break;
        case 2:
            stream << "UMTS";
            break;
        default:
            // Keep the columns in place: an unknown radio is written as its number.
            stream << unsigned(id.radio);
            break;
        }
        // Longitude goes before latitude, as the header line says; change the order in both or in
        // neither.
        stream << ',' << id.mcc << ',' << id.net << ',' << id.area << ',' << id.cell << ',' << coords.lon << ','
               << coords.lat << '\n';
    }
}

void WriterCsvMLS::writeFullCells(std::ofstream &, const CellTablePtr &) const {}
