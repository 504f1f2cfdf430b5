#include "catalogue/CatalogueFormat.h"

#include <simdjson.h>

#include <cstdint>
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
        out += i + 1 < records.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

CatalogueReadResult ReadCatalogue(std::string_view text)
{
    CatalogueReadResult result;
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    simdjson::dom::element root;
    if (auto error = parser.parse(padded).get(root))
    {
        result.error = std::string("not valid JSON: ") + simdjson::error_message(error);
        return result;
    }
    simdjson::dom::array data;
    if (root["data"].get_array().get(data))
    {
        result.error = "no \"data\" array at the top level";
        return result;
    }
    for (simdjson::dom::element item : data)
    {
        CatalogueRecord record;
        std::vector<std::string> bad;
        simdjson::dom::object object;
        if (item.get_object().get(object))
        {
            bad.push_back("record");
        }
        else
        {
            auto readInt = [&](const char* key, int& out)
            {
                int64_t value = 0;
                if (object[key].get_int64().get(value) || value < INT32_MIN || value > INT32_MAX)
                    bad.push_back(key);
                else
                    out = static_cast<int>(value);
            };
            auto readString = [&](const char* key, std::string& out)
            {
                std::string_view value;
                if (object[key].get_string().get(value))
                    bad.push_back(key);
                else
                    out = std::string(value);
            };
            readInt("minmove", record.minmove);
            readInt("pack", record.pack);
            readString("board", record.board);
            readString("solvedBoard", record.solvedBoard);
            readInt("puzzle", record.puzzle);
        }
        result.records.push_back(std::move(record));
        result.badFields.push_back(std::move(bad));
    }
    return result;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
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
