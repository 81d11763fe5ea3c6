/*
 * Walks the element catalogue to pin down its names, places, first visibility, mouse roles and
 * picture sizes, then checks that the segment tables lead to the right elements. The catalogue
 * tests loop over all elements and sort them by picture kind and name prefix, so a new entry is
 * checked under whichever group it falls into. The table test goes the other way, from an index to
 * an element name.
 */
#include "display/catalogue.h"
#include "display/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace mombaro {
namespace {

// Left, top, width, height: the window's right edge is at 48 + 289 = 337 and its bottom edge at 80
// + 193 = 273, both allowed as end positions.
const Rect kScreenWindow{48, 80, 289, 193};

// The "Im_Num" pictures are left out although they have two or sixteen colours. A name shorter
// than six characters is compared whole, so substr cannot throw here.
bool isScreenSegment(const Element& e)
{
    return (e.picture == PictureKind::TwoColour || e.picture == PictureKind::SixteenColour)
           && e.name.substr(0, 6) != "Im_Num";
}

TEST(Catalogue, namesAreUniqueAndFoundByName)
{
    std::set<std::string_view> names;
    for (const Element& e : catalogue()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        // Orders count from 1 and ids from 0, so the element with order 1 must be found as 0.
        EXPECT_EQ(findElement(e.name), e.order - 1) << e.name;
    }
    EXPECT_FALSE(findElement("Im_Nothing"));
}

TEST(Catalogue, holdsTheHundredAndThreeScreenPicturesAllInsideTheScreenWindow)
{
    int screenPictures = 0;
    for (const Element& e : catalogue()) {
        if (e.picture == PictureKind::TwoColour || e.picture == PictureKind::SixteenColour)
            ++screenPictures;
        // Digit places are checked here too, but the "Im_Num" digit pictures are skipped: they
        // count towards the total, yet their own places are not tested.
        if (!isScreenSegment(e) && e.picture != PictureKind::DigitPlace)
            continue;
        const Rect& p = e.place;
        EXPECT_TRUE(p.left >= kScreenWindow.left && p.top >= kScreenWindow.top
                    && p.left + p.width <= kScreenWindow.left + kScreenWindow.width
                    && p.top + p.height <= kScreenWindow.top + kScreenWindow.height)
            << e.name << " lies outside the screen window";
    }
    EXPECT_EQ(screenPictures, 103);
}

TEST(Catalogue, everySegmentStartsHiddenAndEveryCasePartStartsShown)
{
    for (const Element& e : catalogue()) {
        // "Im_NumPos" places share the prefix but have the DigitPlace kind, so they fall to the
        // last branch and must start shown.
        const bool digitSource = e.name.substr(0, 6) == "Im_Num" && e.picture != PictureKind::DigitPlace;
        if (isScreenSegment(e) || digitSource || e.name == "Puls_Sx" || e.name == "Puls_Dx")
            EXPECT_FALSE(e.startsVisible) << e.name;
        else
            EXPECT_TRUE(e.startsVisible) << e.name;
    }
}

TEST(Catalogue, onlyTheHotSpotsAndCasePicturesTakeTheMouse)
{
    for (const Element& e : catalogue()) {
        if (isScreenSegment(e)) {
            EXPECT_EQ(e.role, MouseRole::None) << e.name;
        }
    }
    std::set<std::string_view> dragSurfaces;
    for (const Element& e : catalogue()) {
        if (e.role == MouseRole::Drag)
            dragSurfaces.insert(e.name);
    }
    // A set compares without regard to catalogue order, and a missing surface fails the test just
    // as an extra one does.
    EXPECT_EQ(dragSurfaces, (std::set<std::string_view>{"Im_Base", "Im_BaseTop", "Puls_Alarm",
                                                        "Sh_Puls_Sx", "Sh_Puls_Dx", "Im_BaseSchermo"}));
    // The screen's hot spot lies above every segment and the cover.
    EXPECT_EQ(element(elementId("Im_BaseSchermo")).order, kElementCount);
}

TEST(Catalogue, onlyGogo2HasAnAreaWiderThanItsPicture)
{
    for (const Element& e : catalogue()) {
        if (e.picture == PictureKind::None || e.picture == PictureKind::DigitPlace)
            continue;
        if (e.name == "Im_Gogo2") {
            EXPECT_EQ(e.place.width, 44);
            EXPECT_EQ(e.pictureWidth, 39);
        } else {
            EXPECT_EQ(e.pictureWidth, e.place.width) << e.name;
        }
        EXPECT_EQ(e.pictureHeight, e.place.height) << e.name;
    }
}

TEST(SegmentTables, addressSegmentsByTheGamesNumbering)
{
    const SegmentTables t = SegmentTables::fill();
    // Players are numbered from 1 in the names, and index 3 leads to the "3" elements without an
    // offset.
    const JugglerSegments& third = t.Tab_Posizioni[3];
    const std::array<std::string_view, 8> expected = {"Im_Gogo3",      "Im_Botte3",     "Im_Gogo3_BrS",
                                                      "Im_Gogo3_BrG",  "Im_Gogo3_GsxS", "Im_Gogo3_GsxG",
                                                      "Im_Gogo3_GdxS", "Im_Gogo3_GdxG"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(element(third.all()[i]).name, expected[i]);
    // The first index picks the column (1 = S, 2 = C, 3 = D) and the second the row, so [2][5] is
    // Im_AnanC5.
    EXPECT_EQ(element(t.Tab_Anan[1][7]).name, "Im_AnanS7");
    EXPECT_EQ(element(t.Tab_Anan[2][5]).name, "Im_AnanC5");
    EXPECT_EQ(element(t.Tab_Anan[3][1]).name, "Im_AnanD1");
    EXPECT_EQ(element(t.Tab_Fiamma[1][5]).name, "Im_FiammaS5");
    EXPECT_EQ(element(t.Tab_Fiamma[2][7]).name, "Im_FiammaD7");
    EXPECT_EQ(element(t.Tab_Cifre[9]).name, "Im_Num9");
    EXPECT_EQ(element(t.Tab_PosCifre[4]).name, "Im_NumPos4");
}

} // namespace
} // namespace mombaro
