/*
 * Builds the catalogue's JSON text from records and moves whole files between disk and memory.
 * Both file functions use binary mode, so line endings pass through unchanged.
 */
#include "catalogue/CatalogueFormat.h"

#include <fstream>
#include <sstream>

std::string FormatCatalogue(const std::vector<CatalogueRecord>& records)
{
    std::string out = "{\"data\":[\n";
    for (size_t i = 0; i < records.size(); ++i)
    {
        const CatalogueRecord& r = records[i];
        out += "{\"minmove\":" + std::to_string(r.minmove) + ",\"pack\":" + std::to_string(r.pack) +
               ",\"board\":\"" + r.board + "\",\"solvedBoard\":\"" + r.solvedBoard +
               "\",\"puzzle\":" + std::to_string(r.puzzle) + "}";
        // JSON allows no comma after the last element, so the last record gets a bare line break.
        out += i + 1 < records.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // An empty file that opens gives an empty string, not nullopt.
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool WriteWholeFile(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}
