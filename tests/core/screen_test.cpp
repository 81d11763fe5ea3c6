/*
 * Checks what the screen model shows and which rectangles it asks to have repainted. The pattern
 * functions fill, clear or prepare a Screen with the help of the segment tables, and the tests
 * read the result back as lit element names and as four characters of digits. Each real change
 * marks a rectangle until takeDirty collects it, so tests that examine marks first discard those
 * left by their setup. Number and clock formatting are checked with tables of values around the
 * points where the form changes.
 */
#include "display/digit_display.h"
#include "display/screen_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mombaro {
namespace {

// Collects the lit pictures of the two segment kinds, leaving out the case, buttons and other
// elements. The returned views point at the catalogue's names and copy nothing.
std::vector<std::string_view> litSegments(const Screen& screen)
{
    std::vector<std::string_view> lit;
    for (const Element& e : catalogue()) {
        const bool segment = e.picture == PictureKind::TwoColour || e.picture == PictureKind::SixteenColour;
        // Catalogue orders start at 1 and screen ids at 0, hence the subtraction.
        if (segment && screen.visible(e.order - 1))
            lit.push_back(e.name);
    }
    return lit;
}

// Reads the places from left to right, with a dash for an empty one: 1, 2, 0, 0 gives "1200", and
// an empty first place before 0, 4, 2 gives "-042".
std::string digits(const Screen& s)
{
    std::string text;
    for (int place = 1; place <= kDigitPlaces; ++place)
        text += s.digit(place) == kNoDigit ? '-' : char('0' + s.digit(place));
    return text;
}

class ScreenPatterns : public ::testing::Test {
protected:
    Screen screen_;
    SegmentTables tables_ = SegmentTables::fill();
};

TEST_F(ScreenPatterns, fillLightsEverySegmentButPmAndReadsTwelveOClock)
{
    Riempi_Schermo(screen_, tables_);
    const auto lit = litSegments(screen_);
    // 103 screen pictures, less the ten digit sources and the PM mark.
    EXPECT_EQ(lit.size(), 103u - 10u - 1u);
    EXPECT_FALSE(screen_.visible(elementId("Im_TimePM")));
    EXPECT_TRUE(screen_.visible(elementId("Im_TimeAM")));
    EXPECT_TRUE(screen_.visible(elementId("Im_TimePP")));
    EXPECT_EQ(digits(screen_), "1200");
    EXPECT_FALSE(screen_.visible(elementId("Im_Num0")));
}

TEST_F(ScreenPatterns, clearLeavesOnlyTheCaseAndItsButtons)
{
    Riempi_Schermo(screen_, tables_);
    // A button is shown on purpose before clearing, to prove that the clear passes over elements
    // that are not segments.
    screen_.show(elementId("Puls_Sx"));
    Pulisci_Schermo(screen_, tables_);
    EXPECT_TRUE(litSegments(screen_).empty());
    EXPECT_EQ(digits(screen_), "----");
    for (const char* untouched : {"Im_Base", "Im_BaseTop", "Puls_GameA", "Puls_Sx", "Im_BaseSchermo"})
        EXPECT_TRUE(screen_.visible(elementId(untouched))) << untouched;
}

TEST_F(ScreenPatterns, prepareLightsFourteenSceneryPiecesOnAClearedScreen)
{
    // Clearing first makes the count meaningful: the 14 lit segments can then only come from the
    // prepare step.
    Pulisci_Schermo(screen_, tables_);
    Prepara_Schermo(screen_);
    const auto lit = litSegments(screen_);
    EXPECT_EQ(lit.size(), 14u);
    for (const char* left : {"Im_Sbarra5", "Im_Pelzo2", "Im_Bell1", "Im_Bell2"})
        EXPECT_FALSE(screen_.visible(elementId(left))) << left;
    EXPECT_TRUE(screen_.visible(elementId("Im_Pelzo1")));
}

TEST_F(ScreenPatterns, prepareOnAFullScreenChangesNothing)
{
    Riempi_Schermo(screen_, tables_);
    // Throws away the marks made by the fill; without this the check below would see them.
    screen_.takeDirty();
    Prepara_Schermo(screen_);
    // Every scenery piece is already lit, so showing it again is no change. It also means that
    // prepare hides nothing.
    EXPECT_TRUE(screen_.takeDirty().empty());
}

TEST(ScreenState, onlyRealChangesMarkTheirRectangles)
{
    Screen screen;
    const ElementId miss = elementId("Im_Miss1");
    // A new screen has the element hidden and place 2 empty, so both calls ask for the state that
    // already holds.
    screen.hide(miss);
    screen.clearDigit(2);
    EXPECT_TRUE(screen.takeDirty().empty());
    screen.show(miss);
    screen.setDigit(2, 7);
    const auto dirty = screen.takeDirty();
    ASSERT_EQ(dirty.size(), 2u);
    EXPECT_EQ(dirty[0], element(miss).place);
    // A digit change marks the rectangle of its place on the screen, not that of the digit picture
    // chosen for it.
    EXPECT_EQ(dirty[1], element(elementId("Im_NumPos2")).place);
    EXPECT_TRUE(screen.takeDirty().empty());
}

TEST(ScreenState, anElementChangedAgainAndAgainIsListedOnceUntilTaken)
{
    // A host that never repaints (the trace runner) must not collect a
    // rectangle for every change of a run that lasts for hours.
    Screen screen;
    const ElementId pelzo = elementId("Im_Pelzo1");
    // Both calls make a real change in every round, 2000 in all, yet only two rectangles may be
    // pending. The last round, 999, is odd and leaves the element hidden.
    for (int i = 0; i < 1000; ++i) {
        screen.setVisible(pelzo, i % 2 == 0);
        screen.setDigit(3, i % 10);
    }
    std::vector<Rect> dirty;
    screen.takeDirty(dirty);
    EXPECT_EQ(dirty, (std::vector<Rect>{element(pelzo).place, element(elementId("Im_NumPos3")).place}));
    screen.show(pelzo); // the last round hid it
    // The vector still holds the two earlier rectangles, so the expected single entry also proves
    // that the call replaces its contents and does not append.
    screen.takeDirty(dirty);
    EXPECT_EQ(dirty, std::vector<Rect>{element(pelzo).place}) << "taken marks are cleared";
}

TEST(ScreenState, noDigitPictureOutsideZeroToNineCanBeSelected)
{
    Screen screen;
    EXPECT_THROW(screen.setDigit(1, 10), std::out_of_range);
    EXPECT_THROW(screen.setDigit(1, -2), std::out_of_range);
}

struct NumberCase {
    int value;
    const char* reads;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << " reads " << c.reads; }

class ThreeDigits : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ThreeDigits, showLeadingZerosWithPlaceOneEmpty)
{
    Screen screen;
    screen.setDigit(1, 1); // left over from a clock hour
    showThreeDigits(screen, GetParam().value);
    EXPECT_EQ(digits(screen), GetParam().reads);
}

// 99 and 100 lie on either side of the step to a third figure, while 7 and 10 do so for the
// second. A negative value reads as zero: -5 gives "-000".
INSTANTIATE_TEST_SUITE_P(Values, ThreeDigits,
                         ::testing::Values(NumberCase{0, "-000"}, NumberCase{7, "-007"},
                                           NumberCase{10, "-010"}, NumberCase{42, "-042"},
                                           NumberCase{99, "-099"}, NumberCase{100, "-100"},
                                           NumberCase{300, "-300"}, NumberCase{999, "-999"},
                                           NumberCase{-5, "-000"}));

struct ClockCase {
    int hour;
    int minute;
    const char* reads;
    // True from 12:00 to 23:59; midnight counts as AM although it also reads 12.
    bool pm;
};

void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.hour << ':' << (c.minute < 10 ? "0" : "") << c.minute << " reads " << c.reads << (c.pm ? " PM" : " AM");
}

class ClockFaces : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockFaces, twelveHourFormWithTheRightMark)
{
    const ClockFace face = clockFace(GetParam().hour, GetParam().minute);
    std::string text;
    // Uses the same dash rule as digits(), but on the computed face, so no Screen is involved.
    for (int d : face.places)
        text += d == kNoDigit ? '-' : char('0' + d);
    EXPECT_EQ(text, GetParam().reads);
    EXPECT_EQ(face.pm, GetParam().pm);
}

// Hours 0 and 12 both read 12 and differ only in the mark. From 13 on, 12 is taken off: 13:05
// becomes 1:05 PM, read as "-105". An hour below 10 leaves the first place empty, while minutes
// keep their leading zero, as in 12:07.
INSTANTIATE_TEST_SUITE_P(
    LocalTimes, ClockFaces,
    ::testing::Values(ClockCase{0, 0, "1200", false}, ClockCase{0, 7, "1207", false},
                      ClockCase{1, 15, "-115", false}, ClockCase{9, 30, "-930", false},
                      ClockCase{10, 5, "1005", false}, ClockCase{11, 59, "1159", false},
                      ClockCase{12, 0, "1200", true}, ClockCase{12, 5, "1205", true},
                      ClockCase{13, 5, "-105", true}, ClockCase{21, 10, "-910", true},
                      ClockCase{22, 41, "1041", true}, ClockCase{23, 59, "1159", true}));

} // namespace
} // namespace mombaro
