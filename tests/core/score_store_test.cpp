// The rule every store matches value names by, and the texts of its errors.
#include "game/score_store.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mombaro {
namespace {

struct NamePair {
    std::string_view a;
    std::string_view b;
    bool same;
};

TEST(SameValueName, ignoresTheCaseOfTheLettersAToZAlone)
{
    const NamePair pairs[] = {
        {"HiscoreA", "HiScoreA", true},
        {"HiscoreA", "hiscorea", true},
        {"HiscoreA", "HISCOREA", true},
        {"HiscoreA", "HiscoreB", false},
        {"HiscoreA", "HiscoreA ", false},
        {"HiscoreA", "Hiscore", false},
        {"", "", true},
        {"Hiscore_A1", "hISCORE_a1", true},
        {"@[", "`{", false}, // neighbours of the letters in the character table
        // Letters beyond A to Z match themselves alone, even where a Unicode
        // rule would fold them onto these names: the long s, the Kelvin sign.
        {"Hi\xc5\xbf" "coreA", "HiscoreA", false},
        {"Hiscore\xe2\x84\xaa", "Hiscorek", false},
        {"\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9", false},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", true},
    };
    for (const NamePair& p : pairs) {
        EXPECT_EQ(sameValueName(p.a, p.b), p.same) << p.a << " / " << p.b;
        EXPECT_EQ(sameValueName(p.b, p.a), p.same) << p.b << " / " << p.a;
    }
}

TEST(StoreErrors, nameTheValueOrTheKey)
{
    EXPECT_STREQ(invalidDataType("HiscoreB").what(), "Invalid data type for 'HiscoreB'");
    EXPECT_STREQ(failedToSetData("HiScoreA").what(), "Failed to set data for 'HiScoreA'");
    EXPECT_STREQ(failedToCreateKey().what(), "Failed to create key ");
}

} // namespace
} // namespace mombaro
