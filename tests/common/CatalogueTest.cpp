// The catalogue's record numbering and reader, shared by the game's loader and the tools.
#include "common/Catalogue.h"
#include "common/LevelAddress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

// The game places a level through LevelAddress, the generator through CatalogueIndex and the
// check reads places back with PlaceOfRecord: all three must agree, in the packaged numbering
// and in a trial catalogue's short stages alike.
TEST(CatalogueNumbering, PlacesAndIndicesAreInversesForEveryStageLength)
{
    // Two short stage lengths run beside the packaged one, so a length fixed inside any of the
    // functions would show up here.
    for (int length : {Globals::LEVELS_IN_STAGE, 2, 7})
    {
        // Three full stages of every difficulty. With length 2 and six difficulties that is 6 * 2
        // * 3 = 36 records, enough for the numbering to cross both pack and stage borders.
        const int records = Globals::DIFFICULT_COUNT * length * 3;
        for (int index = 1; index <= records; ++index)
        {
            const CataloguePlace place = PlaceOfRecord(index, length);
            // ASSERT stops at the first index that does not come back, and the streamed length
            // tells which numbering broke.
            ASSERT_EQ(CatalogueIndex(place.pack, place.stage, place.level, length), index) << length;
            // The rank counts levels within one pack across its stages, leaving the other packs
            // out. Levels start at 1, so stage 2 level 1 at length 7 has rank 8.
            ASSERT_EQ(place.rank, (place.stage - 1) * length + place.level);
        }
    }
    // Worked example: two earlier stages of 600 records, two earlier packs of 100 in stage 3, then
    // level 17 give 1200 + 200 + 17 = 1417. Hard is pack 2 because packs count from 0.
    const LevelAddress hard{Difficult::Hard, 3, 17};
    EXPECT_EQ(CatalogueIndex(2, 3, 17), hard.BoardNumber());
    const CataloguePlace place = PlaceOfRecord(hard.BoardNumber());
    EXPECT_EQ(place.pack, 2);
    EXPECT_EQ(place.stage, 3);
    EXPECT_EQ(place.level, 17);
    EXPECT_EQ(place.rank, 217);
}

// Bad fields do not fail the read: the entry stays in its place with defaults, and its list of bad
// fields names what was lost.
TEST(CatalogueReader, KeepsEveryEntryAndNamesTheFieldsItCouldNotRead)
{
    const CatalogueReadResult read = ReadCatalogue(R"({"data": [
        {"minmove": 4, "pack": 1, "board": "0,2,1,1,2", "solvedBoard": "4,2,1,1,2", "puzzle": 9},
        {"minmove": "4", "pack": 3000000000, "board": "0,2,1,1,2", "extra": 1},
        [1, 2]
    ]})");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.records.size(), 3u);
    // badFields runs parallel to records, one list per entry, so an index into one is valid for
    // the other.
    ASSERT_EQ(read.badFields.size(), 3u);
    EXPECT_EQ(read.records[0], (CatalogueRecord{4, 1, "0,2,1,1,2", "4,2,1,1,2", 9}));
    EXPECT_TRUE(read.badFields[0].empty());
    // The quoted "4" is not converted, and 3000000000 is above the int limit of 2147483647, so
    // both stay 0 instead of wrapping.
    EXPECT_EQ(read.records[1], (CatalogueRecord{0, 0, "0,2,1,1,2", "", 0}));
    // Missing fields are listed along with unreadable ones, while the unknown key "extra" is
    // passed over. The order of the names is part of the comparison.
    EXPECT_EQ(read.badFields[1], (std::vector<std::string>{"minmove", "pack", "solvedBoard", "puzzle"}));
    // An entry that is not an object still takes its slot as a default record, which keeps the
    // later entries at their numbers.
    EXPECT_EQ(read.records[2], CatalogueRecord{});
    EXPECT_EQ(read.badFields[2], (std::vector<std::string>{"record"}));

    EXPECT_EQ(ReadCatalogue("{\"data\": [").failure, CatalogueReadResult::Failure::NotJson);
    // Valid JSON is not enough: a missing "data" and a "data" that is not an array both give
    // NoDataArray.
    EXPECT_EQ(ReadCatalogue(R"({"records": []})").failure, CatalogueReadResult::Failure::NoDataArray);
    EXPECT_EQ(ReadCatalogue(R"({"data": {}})").failure, CatalogueReadResult::Failure::NoDataArray);
}

// The catalogue the tools write is read by a one-pass shortcut; every text, in that shape or a
// step outside it, must read exactly as the general JSON reader reads it.
TEST(CatalogueReader, ShortcutReadsEveryTextAsTheGeneralReaderDoes)
{
    // The numbers sit on the int limits and one past them; 18446744073709551617 is 2^64 + 1, which
    // would wrap to 1 in a 64-bit sum. Other texts repeat a key with a good and a bad value, use
    // escapes, nest values, stop halfway or start with a byte order mark.
    const std::string cases[] = {
        R"({"data":[{"minmove":4,"pack":1,"board":"0,2,1,1,2","solvedBoard":"4,2,1,1,2","puzzle":9}]})",
        "\t{ \"data\" :\r\n[ { \"minmove\" : 4 , \"pack\" : 0 } ,\n{ } ] }\n",
        R"({"data":[]})",
        R"({"data":[{}]})",
        R"({"data":[{"minmove":"x","minmove":3,"pack":2,"pack":"y"}]})",
        R"({"data":[{"pack":2147483647,"minmove":-2147483648,"puzzle":2147483648}]})",
        R"({"data":[{"pack":-2147483649,"minmove":999999999999999999,"puzzle":9999999999999999999}]})",
        R"({"data":[{"pack":18446744073709551617,"minmove":-18446744073709551617}]})",
        R"({"data":[{"minmove":4.0,"pack":4e0,"puzzle":-0,"board":0,"solvedBoard":""}]})",
        R"({"data":[{"minmove":1,"extra":"z","more":-7,"board":"a b"}]})",
        R"({"data":[{"board":"0,2\u002c1","solvedBoard":"caf\u00e9"}]})",
        "{\"data\":[{\"board\":\"caf\xC3\xA9\"}]}",
        R"({"data":[{"minmove":true,"pack":null,"board":["x"],"puzzle":{"a":1}}]})",
        R"({"data":[[1,2],{"minmove":1},7]})",
        R"({"data":[],"more":1})",
        R"({"more":1,"data":[{"minmove":2}]})",
        R"({"data":[{"minmove":1}],"data":[{"minmove":2}]})",
        R"({"data":{}})",
        R"({"records":[]})",
        R"([{"minmove":1}])",
        R"({"data":[{"minmove":1,}]})",
        R"({"data":[{"minmove":01}]})",
        R"({"data":[{"minmove":-}]})",
        R"({"data":[{"minmove":1}]} x)",
        R"({"data":[{"minmove":1})",
        R"({"data":[{"board":"0,2)",
        "{\"data\":[{\"board\":\"tab\there\"}]}",
        "\xEF\xBB\xBF{\"data\":[]}",
        "",
    };
    for (const std::string& text : cases)
    {
        const CatalogueReadResult fast = ReadCatalogue(text);
        const CatalogueReadResult general = ReadCatalogueGeneral(text);
        EXPECT_EQ(fast.failure, general.failure) << text;
        // The error text must match too, so a caller cannot tell which reader refused the input.
        EXPECT_EQ(fast.error, general.error) << text;
        EXPECT_EQ(fast.records, general.records) << text;
        EXPECT_EQ(fast.badFields, general.badFields) << text;
    }

    std::ifstream file(std::string(GRIDLOCK_TEST_SOURCE_DIR) + "/assets/Boards/puzzles.json",
                       std::ios::binary);
    // Braces are needed: with parentheses this line would declare a function instead of reading
    // the file.
    const std::string packaged{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A file that could not be opened reads as an empty string, and the comparisons below would
    // then prove nothing about the packaged catalogue.
    ASSERT_FALSE(packaged.empty());
    const CatalogueReadResult fast = ReadCatalogue(packaged);
    const CatalogueReadResult general = ReadCatalogueGeneral(packaged);
    // Without this, two readers that fail alike would pass.
    ASSERT_TRUE(general.ok()) << general.error;
    EXPECT_EQ(fast.failure, general.failure);
    EXPECT_EQ(fast.records.size(), general.records.size());
    // Compared inside EXPECT_TRUE, so a mismatch reports only false and does not print the
    // records.
    EXPECT_TRUE(fast.records == general.records);
    EXPECT_TRUE(fast.badFields == general.badFields);
}
