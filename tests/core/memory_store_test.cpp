// The store double keeps the rules of every real store, so that a test on it
// means what it would mean on the per-user store.
#include "error_of.h"
#include "memory_store.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace mombaro {
namespace {

using testing::errorOf;
using testing::MemoryStore;

TEST(MemoryStore, findsAValueWhateverTheLetterCaseOfItsName)
{
    MemoryStore store;
    store.plantText("hiscorea", "42");
    EXPECT_EQ(store.readInteger("HiscoreA", -1), 42);
    // Planting under another spelling replaces the value but keeps the first spelling as the key,
    // so the map still says "hiscorea".
    store.plantText("HISCOREA", "43");
    EXPECT_EQ(store.integers(), (std::map<std::string, std::int32_t>{{"hiscorea", 43}})) << "one value a name";
    EXPECT_EQ(store.writeInteger("HiScoreA", 50), 50);
    EXPECT_EQ(store.text("hiscoreA"), "50");
    EXPECT_EQ(store.readInteger("HiscoreB", -1), -1);
}

// `given` is what writeInteger returns, the value held after the call, which need not be the one
// written.
struct WriteCase {
    const char* name;
    std::optional<std::string> stored; // none: nothing stored
    bool storedIsText;
    std::int32_t written;
    std::int32_t given;
    std::string after;
};

// The higher integer wins and is returned: writing 334 over 358 gives 358. Text that is not wholly
// an integer does not count, so "12abc" is replaced by 3 although it begins with 12.
TEST(MemoryStore, neverLowersAHigherIntegerAlreadyStored)
{
    const WriteCase cases[] = {
        {"nothingStored", std::nullopt, true, 7, 7, "7"},
        {"higherStored", "358", true, 334, 358, "358"},
        {"equalStored", "334", true, 334, 334, "334"},
        {"lowerStored", "12", true, 40, 40, "40"},
        {"negativeWritten", "-5", true, -9, -5, "-5"},
        {"junkStored", "12abc", true, 3, 3, "3"},
        {"otherTypeStored", std::nullopt, false, 3, 3, "3"},
    };
    for (const WriteCase& c : cases) {
        MemoryStore store;
        if (!c.storedIsText)
            store.plantNonText("HiscoreA");
        else if (c.stored)
            store.plantText("HiscoreA", *c.stored);
        EXPECT_EQ(store.writeInteger("HiScoreA", c.written), c.given) << c.name;
        EXPECT_EQ(store.text("HiscoreA"), c.after) << c.name;
    }
}

// The error quotes the name as the caller spelled it, not as stored. text() reports such a value
// as absent and does not throw.
TEST(MemoryStore, aValueOfAnotherTypeCannotBeReadAsAnInteger)
{
    MemoryStore store;
    store.plantNonText("HISCOREA");
    EXPECT_EQ(errorOf([&] { store.readInteger("HiscoreA", 0); }), "Invalid data type for 'HiscoreA'");
    EXPECT_EQ(store.text("HiscoreA"), std::nullopt);
}

TEST(MemoryStore, refusedWritesFailInAnyLetterCaseAndLeaveTheStoredValue)
{
    MemoryStore store;
    store.plantText("HiscoreA", "5");
    store.refuseWrites("HiScoreA");
    // 9 is higher than the stored 5, so only the refusal can keep the old value here, not the rule
    // against lowering.
    EXPECT_EQ(errorOf([&] { store.writeInteger("hiscorea", 9); }), "Failed to set data for 'hiscorea'");
    EXPECT_EQ(errorOf([&] { store.plantText("HISCOREA", "9"); }), "Failed to set data for 'HISCOREA'");
    EXPECT_EQ(store.text("HiscoreA"), "5");
    EXPECT_EQ(store.writeInteger("HiscoreB", 9), 9) << "other names are still written";

    // From here even HiscoreB, written a moment ago, is refused, and planting fails as well as
    // writing.
    store.refuseEveryWrite();
    EXPECT_EQ(errorOf([&] { store.writeInteger("HiscoreB", 10); }), "Failed to set data for 'HiscoreB'");
    EXPECT_EQ(errorOf([&] { store.plantNonText("Other"); }), "Failed to set data for 'Other'");
    EXPECT_EQ(store.readInteger("HiscoreB", 0), 9) << "reads still work";
}

} // namespace
} // namespace mombaro
