/*
 * Checks how presses, moves and releases in window coordinates become calls on a MouseTarget. The
 * router asks the Screen which element lies under the pointer, and it remembers the held buttons
 * and the element that a left press captured. A recording target turns each call into a line of
 * text, so the tests compare the order of calls along with their coordinates. A parameterised
 * group covers right and middle releases at the window's edges.
 */
#include "display/mouse_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mombaro {
namespace {

std::string buttonName(MouseButton b)
{
    return b == MouseButton::Left ? "left" : b == MouseButton::Right ? "right" : "middle";
}

// Logs each call as one line with the coordinates as received, which are relative to the element.
// Held buttons are written only for moves; for presses and releases that argument is ignored.
class RecordingTarget final : public MouseTarget {
public:
    std::vector<std::string> log;

    void mouseDown(ElementId id, MouseButton b, MouseButtons, int x, int y) override
    {
        log.push_back("down " + name(id) + " " + buttonName(b) + at(x, y));
    }
    void mouseMove(ElementId id, MouseButtons held, int x, int y) override
    {
        log.push_back("move " + name(id) + (held.left ? " +left" : "") + (held.right ? " +right" : "") + at(x, y));
    }
    void mouseUp(ElementId id, MouseButton b, MouseButtons, int x, int y) override
    {
        log.push_back("up " + name(id) + " " + buttonName(b) + at(x, y));
    }
    void click(ElementId id) override { log.push_back("click " + name(id)); }
    void contextMenu() override { log.push_back("menu"); }

private:
    static std::string name(ElementId id) { return std::string(element(id).name); }
    static std::string at(int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); }
};

class MouseRouting : public ::testing::Test {
protected:
    // Declared before the router, which is built from it: members are initialised in order of
    // declaration. The tests show and hide elements here afterwards and the router must take
    // notice.
    Screen screen_;
    MouseRouter router_{screen_};
    RecordingTarget target_;
};

TEST_F(MouseRouting, theTopmostVisibleElementTakesTheMouseInItsOwnCoordinates)
{
    // The OPEN tab lies on the cover, which lies on the case.
    router_.press(160, 290, MouseButton::Left, target_);
    // The tab's corner is at 151,279, so 160,290 in the window is 9,11 in the tab.
    EXPECT_EQ(target_.log.back(), "down Puls_Open left 9,11");
    // A lit segment under the screen's hot spot never gets the mouse.
    screen_.show(elementId("Im_Gogo1"));
    EXPECT_EQ(router_.elementAt(90, 160), elementId("Im_BaseSchermo"));
    // A hidden element receives nothing: what lies below it does.
    screen_.hide(elementId("Puls_Open"));
    screen_.hide(elementId("Im_BaseTop"));
    // With both the tab and the cover hidden, the search reaches the case.
    EXPECT_EQ(router_.elementAt(160, 290), elementId("Im_Base"));
}

TEST_F(MouseRouting, aClickComesBeforeTheReleaseOfTheSameElement)
{
    router_.press(300, 506, MouseButton::Left, target_);
    router_.release(301, 507, MouseButton::Left, target_);
    EXPECT_EQ(target_.log, (std::vector<std::string>{"down Puls_Time left 10,5", "click Puls_Time",
                                                     "up Puls_Time left 11,6"}));
}

// Capture outlives visibility. Coordinates are still taken from the hidden element's corner at
// 290,501, so 10,10 becomes -280,-491.
TEST_F(MouseRouting, aLeftPressCapturesTheMouseEvenWhenTheElementIsHidden)
{
    router_.press(300, 506, MouseButton::Left, target_);
    screen_.hide(elementId("Puls_Time"));
    router_.move(10, 10, target_);
    router_.release(10, 10, MouseButton::Left, target_);
    // Moves and the release go to the pressed element; released outside it, no click.
    EXPECT_EQ(target_.log, (std::vector<std::string>{"down Puls_Time left 10,5", "move Puls_Time +left -280,-491",
                                                     "up Puls_Time left -280,-491"}));
    // The left release ended the capture, so the next move goes to whatever lies under the
    // pointer.
    target_.log.clear();
    router_.move(10, 10, target_);
    EXPECT_EQ(target_.log, (std::vector<std::string>{"move Im_BaseTop 10,10"}));
}

TEST_F(MouseRouting, theRightButtonDoesNotCaptureAndItsReleaseOpensTheMenuAfterTheRelease)
{
    // The press is on Puls_Time but the move and the release go to Puls_GameA, because a right
    // press does not tie the mouse to its element.
    router_.press(300, 506, MouseButton::Right, target_);
    router_.move(220, 505, target_);
    router_.release(220, 505, MouseButton::Right, target_);
    EXPECT_EQ(target_.log, (std::vector<std::string>{"down Puls_Time right 10,5", "move Puls_GameA +right 7,5",
                                                     "up Puls_GameA right 7,5", "menu"}));
}

TEST_F(MouseRouting, aReleaseWithoutItsPressIsNoClick)
{
    router_.release(160, 290, MouseButton::Left, target_);
    EXPECT_EQ(target_.log, (std::vector<std::string>{"up Puls_Open left 9,11"}));
}

// The right release has no press before it, yet it goes to the capturing element and still opens
// the menu. The left release then falls outside Puls_Open, at 149,227, so there is no click.
TEST_F(MouseRouting, otherButtonsGoToTheCapturingElementWhileTheLeftIsHeld)
{
    router_.press(160, 290, MouseButton::Left, target_);
    router_.release(300, 506, MouseButton::Right, target_);
    router_.release(300, 506, MouseButton::Left, target_);
    EXPECT_EQ(target_.log, (std::vector<std::string>{"down Puls_Open left 9,11", "up Puls_Open right 149,227",
                                                     "menu", "up Puls_Open left 149,227"}));
}

struct OffWindowRelease {
    int x;
    int y;
    MouseButton button;
    bool reachesTheWindow;
};

void PrintTo(const OffWindowRelease& r, std::ostream* os)
{
    *os << buttonName(r.button) << " release at " << r.x << "," << r.y;
}

class ReleasesAtTheWindowsEdge : public MouseRouting, public ::testing::WithParamInterface<OffWindowRelease> {};

TEST_P(ReleasesAtTheWindowsEdge, aButtonThatDoesNotCaptureIsReleasedOnTheWindowOrNowhere)
{
    const OffWindowRelease r = GetParam();
    router_.press(200, 450, r.button, target_); // on the case
    target_.log.clear();
    router_.release(r.x, r.y, r.button, target_);
    if (r.reachesTheWindow) {
        // A right release on the window logs two calls, the release and then the menu; a middle
        // release logs only the first.
        ASSERT_EQ(target_.log.size(), r.button == MouseButton::Right ? 2u : 1u);
        // rfind with position 0 can match only at the start, so this is a test for the prefix.
        EXPECT_EQ(target_.log[0].rfind("up ", 0), 0u);
        if (r.button == MouseButton::Right) {
            EXPECT_EQ(target_.log[1], "menu");
        }
    } else {
        EXPECT_TRUE(target_.log.empty()) << target_.log.front();
    }
    // Released either way: a later move holds no button.
    EXPECT_FALSE(router_.held().right || router_.held().middle);
}

// The window is 383 by 580 pixels: 382,579 is the last point inside, while x 383, y 580 and -1 in
// either direction are outside.
INSTANTIATE_TEST_SUITE_P(
    Edges, ReleasesAtTheWindowsEdge,
    ::testing::Values(OffWindowRelease{0, 0, MouseButton::Right, true},
                      OffWindowRelease{382, 579, MouseButton::Right, true},
                      OffWindowRelease{-1, 300, MouseButton::Right, false},
                      OffWindowRelease{200, -1, MouseButton::Right, false},
                      OffWindowRelease{383, 300, MouseButton::Right, false},
                      OffWindowRelease{200, 580, MouseButton::Right, false},
                      OffWindowRelease{382, 579, MouseButton::Middle, true}));

// A left release is delivered wherever it happens, with coordinates that may be negative or beyond
// the element: -50 - 290 = -340 and 700 - 501 = 199.
TEST_F(MouseRouting, theLeftReleaseOffTheWindowStillReachesTheCapturingElement)
{
    router_.press(300, 506, MouseButton::Left, target_);
    router_.release(-50, 700, MouseButton::Left, target_);
    EXPECT_EQ(target_.log, (std::vector<std::string>{"down Puls_Time left 10,5", "up Puls_Time left -340,199"}));
}

TEST_F(MouseRouting, releasesOfTheOtherButtonsOffTheWindowAreDroppedWhileTheLeftHoldsTheMouse)
{
    router_.press(160, 290, MouseButton::Left, target_);
    router_.press(160, 290, MouseButton::Right, target_);
    router_.press(160, 290, MouseButton::Middle, target_);
    router_.release(400, 290, MouseButton::Right, target_);
    router_.release(160, 600, MouseButton::Middle, target_);
    // Both dropped releases must still clear their buttons in the router, so this move reports
    // only the left one as held.
    router_.move(161, 290, target_);
    EXPECT_EQ(target_.log, (std::vector<std::string>{"down Puls_Open left 9,11", "down Puls_Open right 9,11",
                                                     "down Puls_Open middle 9,11", "move Puls_Open +left 10,11"}));
}

} // namespace
} // namespace mombaro
