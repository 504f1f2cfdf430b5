// The catalogue's record numbering and reader, shared by the game's loader and the tools.
#include "common/Catalogue.h"
#include "common/LevelAddress.h"

#include <gtest/gtest.h>

// The game places a level through LevelAddress, the generator through CatalogueIndex and the
// check reads places back with PlaceOfRecord: all three must agree, in the packaged numbering
// and in a trial catalogue's short stages alike.
TEST(CatalogueNumbering, PlacesAndIndicesAreInversesForEveryStageLength)
{
    for (int length : {Globals::LEVELS_IN_STAGE, 2, 7})
    {
        const int records = Globals::DIFFICULT_COUNT * length * 3;
        for (int index = 1; index <= records; ++index)
        {
            const CataloguePlace place = PlaceOfRecord(index, length);
            ASSERT_EQ(CatalogueIndex(place.pack, place.stage, place.level, length), index) << length;
            ASSERT_EQ(place.rank, (place.stage - 1) * length + place.level);
        }
    }
    const LevelAddress hard{Difficult::Hard, 3, 17};
    EXPECT_EQ(CatalogueIndex(2, 3, 17), hard.BoardNumber());
    const CataloguePlace place = PlaceOfRecord(hard.BoardNumber());
    EXPECT_EQ(place.pack, 2);
    EXPECT_EQ(place.stage, 3);
    EXPECT_EQ(place.level, 17);
    EXPECT_EQ(place.rank, 217);
}

TEST(CatalogueReader, KeepsEveryEntryAndNamesTheFieldsItCouldNotRead)
{
    const CatalogueReadResult read = ReadCatalogue(R"({"data": [
        {"minmove": 4, "pack": 1, "board": "0,2,1,1,2", "solvedBoard": "4,2,1,1,2", "puzzle": 9},
        {"minmove": "4", "pack": 3000000000, "board": "0,2,1,1,2", "extra": 1},
        [1, 2]
    ]})");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.records.size(), 3u);
    ASSERT_EQ(read.badFields.size(), 3u);
    EXPECT_EQ(read.records[0], (CatalogueRecord{4, 1, "0,2,1,1,2", "4,2,1,1,2", 9}));
    EXPECT_TRUE(read.badFields[0].empty());
    EXPECT_EQ(read.records[1], (CatalogueRecord{0, 0, "0,2,1,1,2", "", 0}));
    EXPECT_EQ(read.badFields[1], (std::vector<std::string>{"minmove", "pack", "solvedBoard", "puzzle"}));
    EXPECT_EQ(read.records[2], CatalogueRecord{});
    EXPECT_EQ(read.badFields[2], (std::vector<std::string>{"record"}));

    EXPECT_EQ(ReadCatalogue("{\"data\": [").failure, CatalogueReadResult::Failure::NotJson);
    EXPECT_EQ(ReadCatalogue(R"({"records": []})").failure, CatalogueReadResult::Failure::NoDataArray);
    EXPECT_EQ(ReadCatalogue(R"({"data": {}})").failure, CatalogueReadResult::Failure::NoDataArray);
}
