#include "common/Catalogue.h"

#include <simdjson.h>

#include <array>
#include <cstdint>

namespace
{
constexpr std::array<const char*, 5> kKeys = {"minmove", "pack", "board", "solvedBoard", "puzzle"};
} // namespace

CatalogueReadResult ReadCatalogue(std::string_view text)
{
    CatalogueReadResult result;
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto code = parser.parse(text.data(), text.size()).get(root))
    {
        result.failure = CatalogueReadResult::Failure::NotJson;
        result.error = simdjson::error_message(code);
        return result;
    }
    simdjson::dom::array data;
    if (root["data"].get_array().get(data))
    {
        result.failure = CatalogueReadResult::Failure::NoDataArray;
        result.error = "no \"data\" array";
        return result;
    }
    result.records.reserve(data.size());
    result.badFields.reserve(data.size());
    for (simdjson::dom::element item : data)
    {
        CatalogueRecord& record = result.records.emplace_back();
        std::vector<std::string>& bad = result.badFields.emplace_back();
        simdjson::dom::object object;
        if (item.get_object().get(object))
        {
            bad.push_back("record");
            continue;
        }
        // Which of the five keys were read; a later good value of a repeated key still counts.
        std::array<bool, kKeys.size()> read{};
        for (const auto field : object)
        {
            const std::string_view key = field.key;
            int64_t number = 0;
            std::string_view textValue;
            if (key == "minmove" || key == "pack" || key == "puzzle")
            {
                if (field.value.get_int64().get(number) || number < INT32_MIN || number > INT32_MAX)
                    continue;
                const size_t k = key == "minmove" ? 0 : key == "pack" ? 1 : 4;
                (k == 0 ? record.minmove : k == 1 ? record.pack : record.puzzle) = static_cast<int>(number);
                read[k] = true;
            }
            else if (key == "board" || key == "solvedBoard")
            {
                if (field.value.get_string().get(textValue))
                    continue;
                (key == "board" ? record.board : record.solvedBoard) = std::string(textValue);
                read[key == "board" ? 2 : 3] = true;
            }
        }
        for (size_t k = 0; k < kKeys.size(); ++k)
            if (!read[k])
                bad.push_back(kKeys[k]);
    }
    return result;
}
