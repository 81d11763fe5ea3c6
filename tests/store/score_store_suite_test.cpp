// The rules of a best score, held by every store alike: the tests' memory
// store, the desktop program's settings file and the trace runner's store
// file (the page's store has its own test in the browser). Each case lays out
// what the store holds, name for name, and looks at what a read finds or what
// a write leaves.

#include "store/settings_score_store.h"

#include "error_of.h"
#include "file_store.h"
#include "memory_store.h"
#include "temp_dir.h"
#include "text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace mombaro::testing {
namespace {

// One kind of store: the store itself, the values it holds exactly as laid
// out, what it holds now, and what a store opened anew on the same place
// reads (the next start of the program).
class StoreKind {
public:
    virtual ~StoreKind() = default;
    virtual ScoreStore& store() = 0;
    // The file kinds open their store when they are built, before this writes the file, so the
    // cases need a store that looks at the file when asked and not only when opened.
    virtual void layOut(const std::vector<StoredValue>& values) = 0;
    virtual std::vector<StoredValue> contents() = 0;
    // Gives -1 when no number is found; no row of the write tests expects a score of -1, so the
    // two cannot be confused.
    virtual std::int32_t nextStartReads(std::string_view name) = 0;
};

// Has no file to open again, so its next start is the same store asked once more.
class InMemory final : public StoreKind {
public:
    ScoreStore& store() override { return memory_; }
    void layOut(const std::vector<StoredValue>& values) override
    {
        // Nothing is cleared first; the tests call this once on a kind that was just built.
        for (const StoredValue& v : values) {
            if (v.text)
                memory_.set(v.name, *v.text);
            else
                memory_.setNonText(v.name);
        }
    }
    std::vector<StoredValue> contents() override { return memory_.values(); }
    std::int32_t nextStartReads(std::string_view name) override { return memory_.readInteger(name, -1); }
    PlantableStore& plantable() { return memory_; }

private:
    MemoryStore memory_;
};

// Lays out and lists values through the file's text, not through the store under test. The derived
// kinds add only the open store.
class InFile : public StoreKind {
public:
    void layOut(const std::vector<StoredValue>& values) override { writeText(path_, storeFileOf(values)); }
    std::vector<StoredValue> contents() override { return ini::groupValues(fileText(path_), ""); }
    std::int32_t nextStartReads(std::string_view name) override
    {
        // Also used for the runner's kind, so a file written by that store has to be readable by
        // the desktop program's store.
        return SettingsScoreStore(path_.string()).readInteger(name, -1);
    }

protected:
    TempDir dir_;
    // Built after dir_ and before the store of the derived class, which takes this path in its own
    // initialiser. Destruction runs the other way round, so the store is gone before dir_ is.
    // Moving these members would break that order.
    std::filesystem::path path_ = dir_.path() / "Farolli" / "Mombaro.conf";
};

// The desktop program's store.
class DesktopFile final : public InFile {
public:
    ScoreStore& store() override { return store_; }

private:
    SettingsScoreStore store_{path_.string()};
};

// The trace runner's --store FILE.
class RunnerFile final : public InFile {
public:
    ScoreStore& store() override { return *store_; }
    PlantableStore& plantable() { return *store_; }

private:
    std::unique_ptr<PlantableStore> store_ = openFileStore(path_.string());
};

template <typename Kind>
class EveryStore : public ::testing::Test {
protected:
    // For tests that need just one store. The table tests build a TypeParam for each row instead,
    // so no row sees the values of another.
    Kind kind;
};

using Kinds = ::testing::Types<InMemory, DesktopFile, RunnerFile>;
// A further kind of store goes into Kinds and then has to pass each test of this suite.
TYPED_TEST_SUITE(EveryStore, Kinds);

// Works on a copy and orders by name alone, capitals first: HISCOREA, HiscoreA, hiscorea. This
// lets the tests compare contents whatever order a store lists them in.
std::vector<StoredValue> sorted(std::vector<StoredValue> values)
{
    std::sort(values.begin(), values.end(), [](const StoredValue& a, const StoredValue& b) { return a.name < b.name; });
    return values;
}

StoredValue text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
// A value that is present but is no string, which a read must report as an error instead of giving
// the default.
StoredValue other(std::string name) { return {std::move(name), std::nullopt}; }

// No row stores 77, so reading 77 can only mean that the default was given.
constexpr std::int32_t kDefault = 77;

struct ReadCase {
    const char* label;
    std::vector<StoredValue> stored;
    const char* name; // as asked
    std::int32_t reads;
};

// Where several spellings of a name lie side by side, they are laid out in
// the order of their names, which is the settings file's own order too.
const ReadCase kReads[] = {
    {"nothingStored", {}, "HiscoreA", kDefault},
    {"sameSpelling", {text("HiscoreA", "42")}, "HiscoreA", 42},
    {"anotherLetterCase", {text("hiscorea", "42")}, "HiscoreA", 42},
    {"theExactSpellingFirst", {text("HiscoreA", "5"), text("hiscorea", "7")}, "HiscoreA", 5},
    {"theExactSpellingFirstAskedOtherwise", {text("HiscoreA", "5"), text("hiscorea", "7")}, "hiscorea", 7},
    {"elseTheFirstInOrder", {text("HISCOREA", "9"), text("hiscorea", "7")}, "HiscoreA", 9},
    {"theExactSpellingEvenWhenItIsNoNumber", {text("HiscoreA", "abc"), text("hiscorea", "900")}, "HiscoreA", kDefault},
    {"anotherName", {text("HiscoreB", "5")}, "HiscoreA", kDefault},
    {"digits", {text("HiscoreA", "12")}, "HiscoreA", 12},
    {"numberThenLetters", {text("HiscoreA", "12abc")}, "HiscoreA", kDefault},
    {"negative", {text("HiscoreA", "-5")}, "HiscoreA", -5},
    {"negativeZero", {text("HiscoreA", "-0")}, "HiscoreA", 0},
    {"leadingZeros", {text("HiscoreA", "007")}, "HiscoreA", 7},
    {"outOfRange", {text("HiscoreA", "99999999999")}, "HiscoreA", kDefault},
    {"empty", {text("HiscoreA", "")}, "HiscoreA", kDefault},
    {"leadingSpace", {text("HiscoreA", " 7")}, "HiscoreA", kDefault},
    {"trailingSpace", {text("HiscoreA", "7 ")}, "HiscoreA", kDefault},
    {"plusSign", {text("HiscoreA", "+7")}, "HiscoreA", kDefault},
    {"hexadecimal", {text("HiscoreA", "0x10")}, "HiscoreA", kDefault},
    {"decimalPoint", {text("HiscoreA", "1.0")}, "HiscoreA", kDefault},
    {"otherScriptDigits", {text("HiscoreA", "\xd9\xa1\xd9\xa2")}, "HiscoreA", kDefault},
    {"largest", {text("HiscoreA", "2147483647")}, "HiscoreA", INT32_MAX},
    {"smallest", {text("HiscoreA", "-2147483648")}, "HiscoreA", INT32_MIN},
    {"oneAboveLargest", {text("HiscoreA", "2147483648")}, "HiscoreA", kDefault},
    {"numberThenZeroChar", {text("HiscoreA", std::string("12\0abc", 6))}, "HiscoreA", 12},
    {"zeroCharFirst", {text("HiscoreA", std::string("\0" "12", 3))}, "HiscoreA", kDefault},
    {"textThatLooksLikeBytes", {text("HiscoreA", "@ByteArray(12)")}, "HiscoreA", kDefault},
};

// A read settles on one spelling: the exact one, even if it holds no number, else the first by
// name. So HiscoreA=abc beside hiscorea=900 reads as 77 when HiscoreA is asked for. Numbers are
// plain decimal within 32 bits: "007" is 7, while "+7", " 7" and 2147483648 give the default. A
// zero character ends the text, so 12 followed by a zero and abc is 12.
TYPED_TEST(EveryStore, readsWhatTheNameHoldsInAnyLetterCase)
{
    for (const ReadCase& c : kReads) {
        TypeParam kind;
        kind.layOut(c.stored);
        EXPECT_EQ(kind.store().readInteger(c.name, kDefault), c.reads) << c.label;
    }
}

TYPED_TEST(EveryStore, aValueOfAnotherTypeIsAnErrorNamingTheValueAsAsked)
{
    this->kind.layOut({other("hiscoreb"), text("HiscoreA", "3")});
    // Text that is no number gives the default, but a value of another type raises an error. The
    // stored hiscoreb is found in spite of its letter case, and the message shows HiscoreB as the
    // caller spelled it.
    EXPECT_EQ(errorOf([&] { this->kind.store().readInteger("HiscoreB", 0); }), "Invalid data type for 'HiscoreB'");
    EXPECT_EQ(this->kind.store().readInteger("HiscoreA", 0), 3) << "other values still read";
}

struct WriteCase {
    const char* label;
    std::vector<StoredValue> stored;
    std::int32_t written; // under the name HiScoreA, as the game over writes it
    // Both what writeInteger returns and what is stored afterwards: the highest of the new score
    // and the numbers already there, so 334 written over 358 gives 358.
    std::int32_t holds;
    std::vector<StoredValue> after;
};

// Unlike a read, a write weighs all the spellings: with HiscoreA=abc and hiscorea=900, writing 3
// skips abc, finds 900 higher and leaves HiscoreA=900. Text out of range counts as no number, so
// 99999999999 beside 50 leaves 50. The one value left takes the first spelling by name; HiScoreA
// itself is used only when nothing is stored.
const WriteCase kWrites[] = {
    {"intoNothing", {}, 7, 7, {text("HiScoreA", "7")}},
    {"overALowerScore", {text("HiscoreA", "12")}, 40, 40, {text("HiscoreA", "40")}},
    {"underAHigherScore", {text("HiscoreA", "358")}, 334, 358, {text("HiscoreA", "358")}},
    {"anEqualScore", {text("HiscoreA", "334")}, 334, 334, {text("HiscoreA", "334")}},
    {"belowANegativeScore", {text("HiscoreA", "-5")}, -9, -5, {text("HiscoreA", "-5")}},
    {"overTextThatIsNoNumber", {text("HiscoreA", "12abc")}, 3, 3, {text("HiscoreA", "3")}},
    {"overAValueOfAnotherType", {other("HiscoreA")}, 3, 3, {text("HiscoreA", "3")}},
    {"overANumberOutOfRange", {text("HiscoreA", "99999999999")}, 3, 3, {text("HiscoreA", "3")}},
    {"theStoredSpellingStays", {text("hiscorea", "42"), text("HiscoreB", "7")}, 50, 50,
     {text("hiscorea", "50"), text("HiscoreB", "7")}},
    {"underAHigherScoreInAnotherCase", {text("HiscoreA", "abc"), text("hiscorea", "900")}, 3, 900,
     {text("HiscoreA", "900")}},
    {"underAHigherScoreBesideOneOutOfRange", {text("HiscoreA", "99999999999"), text("hiscorea", "50")}, 3, 50,
     {text("HiscoreA", "50")}},
    {"theSpellingsBecomeOne", {text("HISCOREA", "5"), text("hiscorea", "900")}, 3, 900, {text("HISCOREA", "900")}},
    {"theSpellingsBecomeOneHoldingTheNewScore", {text("HiscoreA", "5"), text("hiscorea", "7")}, 9, 9,
     {text("HiscoreA", "9")}},
    {"equalSpellingsBecomeOne", {text("HiscoreA", "50"), text("hiscorea", "50")}, 10, 50, {text("HiscoreA", "50")}},
};

TYPED_TEST(EveryStore, aWriteNeverLowersAnyScoreStoredUnderTheNameAndLeavesOneValue)
{
    for (const WriteCase& c : kWrites) {
        TypeParam kind;
        kind.layOut(c.stored);
        std::int32_t holds = 0;
        // An error would leave holds at 0 and make the checks below meaningless, so the test stops
        // here.
        ASSERT_EQ(errorOf([&] { holds = kind.store().writeInteger("HiScoreA", c.written); }), "(no error)") << c.label;
        EXPECT_EQ(holds, c.holds) << c.label;
        EXPECT_EQ(sorted(kind.contents()), sorted(c.after)) << c.label;
        // A store opened anew and the one that wrote must agree: for the file kinds, a score that
        // never reached the file fails here, and a stale copy in the writing store fails in the
        // next check.
        EXPECT_EQ(kind.nextStartReads("HiscoreA"), c.holds) << c.label;
        EXPECT_EQ(kind.store().readInteger("HiscoreA", -1), c.holds) << c.label;
    }
}

TYPED_TEST(EveryStore, scoresRoundTripAsDecimalText)
{
    for (const std::int32_t score : {0, 1, 300, 999, -5, INT32_MAX, INT32_MIN}) {
        TypeParam kind;
        // Starts from the smallest number, so that no score in the list is lower than the stored
        // one and each must come back as written.
        kind.layOut({text("HiscoreA", std::to_string(INT32_MIN))});
        EXPECT_EQ(kind.store().writeInteger("HiScoreA", score), score);
        EXPECT_EQ(kind.contents(), std::vector<StoredValue>{text("HiscoreA", std::to_string(score))});
        EXPECT_EQ(kind.nextStartReads("HISCOREA"), score);
    }
}

// The stores a trace script sets up (the runner's, with and without --store).
template <typename Kind>
class EveryPlantableStore : public EveryStore<Kind> {};

using PlantableKinds = ::testing::Types<InMemory, RunnerFile>;
// DesktopFile is left out because it has no plantable().
TYPED_TEST_SUITE(EveryPlantableStore, PlantableKinds);

TYPED_TEST(EveryPlantableStore, aTraceSetupPlantsInPlaceOfEverySpelling)
{
    PlantableStore* store = &this->kind.plantable();
    this->kind.layOut({text("HISCOREA", "1"), text("hiscorea", "2"), text("HiscoreB", "3")});
    // Replaces both spellings with a single value, which keeps HISCOREA, the first of them by
    // name.
    store->plantText("HiscoreA", "417");
    EXPECT_EQ(sorted(this->kind.contents()), sorted({text("HISCOREA", "417"), text("HiscoreB", "3")}));
    store->plantNonText("hiscoreb");
    EXPECT_EQ(errorOf([&] { store->readInteger("HiscoreB", 0); }), "Invalid data type for 'HiscoreB'");
    // Still two values: the planted hiscoreb took the place of HiscoreB instead of lying beside
    // it.
    EXPECT_EQ(this->kind.contents().size(), 2u);
    // The comma and the quotes have a meaning in the settings file, so this text comes back
    // unchanged only if it is escaped on the way in. Being no number, it reads as the default 0,
    // and it also clears the error of the value before it.
    store->plantText("HiscoreB", "a, \"b\"");
    EXPECT_EQ(store->readInteger("HiscoreB", 0), 0);
    EXPECT_EQ(sorted(this->kind.contents()), sorted({text("HISCOREA", "417"), text("HiscoreB", "a, \"b\"")}));
}

} // namespace
} // namespace mombaro::testing
