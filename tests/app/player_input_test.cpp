// What of the mouse, the keys, the button keys and a pad reaches the console,
// on its own: one left button for all of them, nothing while paused, and
// what was let go during a pause let go when play resumes.
#include "app/player_input.h"

#include "display/elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mombaro {
namespace {

using Device = PlayerInput::Device;
// PlayerInput stands between the devices and a ConsoleInput; here that is a log, and each test
// compares the lines that got through. A press is known by its device and an id, a key character
// or a pad number, and the release has to name the same pair. What the console was told is down
// must be told up again later, even when the release falls into a pause, and what it never heard
// pressed must not be let go.
constexpr Device kKeys = Device::Keyboard;
constexpr Device kPad = Device::Pad;

// The console's input as text, one line per call.
class ConsoleLog final : public ConsoleInput {
public:
    // Kept in the order of arrival, so the tests also settle which release comes first.
    std::vector<std::string> calls;

    void mouseDown(ClientPoint at, MouseButton button) override { add("down", at, button); }
    // A move carries no button, so its line ends after the point.
    void mouseMove(ClientPoint at) override { calls.push_back(point("move", at)); }
    void mouseUp(ClientPoint at, MouseButton button) override { add("up", at, button); }
    void keyDown(int key) override { calls.push_back("key down " + std::to_string(key)); }
    void keyUp(int key) override { calls.push_back("key up " + std::to_string(key)); }
    void openMenu() override { calls.push_back("menu"); }

    // Clears the log as it returns it, so each comparison covers only the calls since the last
    // one.
    std::vector<std::string> take() { return std::exchange(calls, {}); }

private:
    static std::string point(const char* what, ClientPoint at)
    {
        return std::string(what) + " " + std::to_string(at.x) + "," + std::to_string(at.y);
    }
    void add(const char* what, ClientPoint at, MouseButton button)
    {
        // Whatever is neither left nor right is written as middle.
        const char* name = button == MouseButton::Left ? "left" : button == MouseButton::Right ? "right" : "middle";
        calls.push_back(point(what, at) + " " + name);
    }
};

using Calls = std::vector<std::string>;

// The log is declared first because input is built with a reference to it and must not outlive it.
struct PlayerInputTest : ::testing::Test {
    ConsoleLog console;
    PlayerInput input{console};
};

TEST(ButtonCentres, eachButtonIsPressedInTheMiddleOfItsOwnElement)
{
    struct Case {
        ConsoleButton button;
        const char* element;
        ClientPoint centre;
    };
    // Places from the catalogue: OPEN 151,279 81x41; GAME A 213,500 19x12;
    // GAME B 252,501 20x11; TIME 290,501 21x11; ACL 236,542 12x9; ALARM 276,542 12x9.
    const Case cases[] = {
        {ConsoleButton::Open, "Puls_Open", {191, 299}},  {ConsoleButton::GameA, "Puls_GameA", {222, 506}},
        {ConsoleButton::GameB, "Puls_GameB", {262, 506}}, {ConsoleButton::Time, "Puls_Time", {300, 506}},
        {ConsoleButton::ACL, "Puls_ACL", {242, 546}},     {ConsoleButton::Alarm, "Puls_Alarm", {282, 546}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buttonElement(c.button), elementId(c.element)) << c.element;
        // The centre is the left or top edge plus half the size in whole numbers: for GAME A 213 +
        // 19 / 2 = 222 and 500 + 12 / 2 = 506.
        EXPECT_EQ(buttonCentre(c.button), c.centre) << c.element;
        // Ties the written numbers to the catalogue: if an element moved, a point left behind
        // would fall outside it and fail here.
        EXPECT_TRUE(element(elementId(c.element)).place.contains(c.centre.x, c.centre.y)) << c.element;
    }
}

TEST_F(PlayerInputTest, aButtonKeyPressesAndReleasesItsButtonAsTheLeftMouseButtonAtItsCentre)
{
    input.buttonDown(kKeys, 'A', ConsoleButton::GameA);
    EXPECT_EQ(console.take(), (Calls{"down 222,506 left"}));
    // The same device and id are already down, so this is taken for a repeat although nothing
    // marks it as one.
    input.buttonDown(kKeys, 'A', ConsoleButton::GameA); // an unmarked repeat
    EXPECT_EQ(console.take(), Calls{}) << "a repeat presses nothing again";
    input.buttonUp(kKeys, 'A');
    EXPECT_EQ(console.take(), (Calls{"up 222,506 left"}));
    input.buttonUp(kKeys, 'A');
    EXPECT_EQ(console.take(), Calls{}) << "a second release lets go of nothing";
}

TEST_F(PlayerInputTest, theConsolesOneLeftButtonBelongsToWhoeverPressedFirst)
{
    // From here until its release this key owns the left button, and later presses from the pad,
    // another key or the mouse are dropped.
    input.buttonDown(kKeys, 'A', ConsoleButton::GameA);
    input.buttonDown(kPad, 0, ConsoleButton::Time);
    input.buttonDown(kKeys, 'O', ConsoleButton::Open);
    input.mouseDown({10, 10}, MouseButton::Left);
    // The move is held back too: passing it on would drag the pressed point away from GAME A.
    input.mouseMove({12, 12});
    EXPECT_EQ(console.take(), (Calls{"down 222,506 left"})) << "only the first press, and the pointer stays put";

    // These three releases belong to presses that were dropped; letting one through would release
    // GAME A while its key is still down.
    input.mouseUp({12, 12}, MouseButton::Left);
    input.buttonUp(kPad, 0);
    input.buttonUp(kKeys, 'O');
    EXPECT_EQ(console.take(), Calls{}) << "nor are their releases the console's";
    input.buttonUp(kKeys, 'A');
    EXPECT_EQ(console.take(), (Calls{"up 222,506 left"}));

    // The owner has let go, so the mouse can now take the left button and shuts the keys out in
    // its turn.
    input.mouseDown({10, 10}, MouseButton::Left);
    input.buttonDown(kKeys, 'B', ConsoleButton::GameB);
    input.buttonUp(kKeys, 'B');
    input.mouseMove({20, 30});
    input.mouseUp({20, 30}, MouseButton::Left);
    EXPECT_EQ(console.take(), (Calls{"down 10,10 left", "move 20,30", "up 20,30 left"}))
        << "held by the mouse, a key presses nothing";
}

TEST_F(PlayerInputTest, theOtherMouseButtonsAndTheKeysStillReachTheConsoleWhileAKeyHoldsAButton)
{
    input.buttonDown(kKeys, 'A', ConsoleButton::GameA);
    // Only the left button is shared, so a right click passes untouched while a key holds GAME A.
    input.mouseDown({5, 6}, MouseButton::Right);
    input.mouseUp({5, 6}, MouseButton::Right);
    input.keyDown(kKeys, 37);
    input.keyUp(kKeys, 37);
    EXPECT_EQ(console.take(), (Calls{"down 222,506 left", "down 5,6 right", "up 5,6 right", "key down 37",
                                     "key up 37"}));
}

TEST_F(PlayerInputTest, withoutButtonKeysEveryMouseEventAndKeyPassesAsItCame)
{
    // A left release whose press fell beside the console (a view's border)
    // still reaches the console, as before there were button keys.
    input.mouseUp({1, 2}, MouseButton::Left);
    // With no button key down the mouse passes as it is, moves included.
    input.mouseDown({3, 4}, MouseButton::Left);
    input.mouseMove({5, 6});
    input.mouseUp({5, 6}, MouseButton::Left);
    input.mouseDown({7, 8}, MouseButton::Middle);
    input.mouseUp({7, 8}, MouseButton::Middle);
    input.keyUp(kKeys, 112); // a menu key's up reaches the console too
    input.keyDown(kKeys, 39);
    // A second key-down for the same key is passed on as well, unlike a button key's repeat: the
    // console gets a held key's repeats as key-downs.
    input.keyDown(kKeys, 39);
    input.keyUp(kKeys, 39);
    EXPECT_EQ(console.take(), (Calls{"up 1,2 left", "down 3,4 left", "move 5,6", "up 5,6 left", "down 7,8 middle",
                                     "up 7,8 middle", "key up 112", "key down 39", "key down 39", "key up 39"}));
}

TEST_F(PlayerInputTest, pausedTheConsoleTakesNothingButItsMenuStillOpens)
{
    input.setPaused(true);
    input.keyDown(kKeys, 37);
    input.keyUp(kKeys, 37);
    input.buttonDown(kKeys, 'A', ConsoleButton::GameA);
    input.buttonUp(kKeys, 'A');
    input.mouseDown({3, 4}, MouseButton::Left);
    input.mouseMove({5, 6});
    input.mouseUp({5, 6}, MouseButton::Left);
    input.mouseDown({7, 8}, MouseButton::Right);
    input.mouseUp({7, 8}, MouseButton::Right);
    // Of all these calls only the right click has an effect: pressed and let go on the window, it
    // becomes a single call to open the menu.
    EXPECT_EQ(console.take(), (Calls{"menu"}));
    // Pressed on the window and let go off it: no menu, as when running.
    for (const ClientPoint off : {ClientPoint{383, 8}, ClientPoint{7, 580}, ClientPoint{-1, 8}, ClientPoint{7, -1}}) {
        // Each point lies past one edge of the window: right, bottom, left and top. The press is
        // the same every time, so the place of the release decides.
        input.mouseDown({7, 8}, MouseButton::Right);
        input.mouseUp(off, MouseButton::Right);
        EXPECT_EQ(console.take(), Calls{}) << off.x << "," << off.y;
    }
    // Presses from the pause were never passed on, so there is nothing to make up for.
    input.setPaused(false);
    EXPECT_EQ(console.take(), Calls{}) << "nothing pressed in the pause is let go after it";
}

// The steps are functions because each case mixes keys, buttons and mouse in its own way. The two
// lists split what comes at the moment of resuming from what comes later, so a release that is
// late or sent twice shows.
struct HeldThroughPause {
    const char* name;
    std::function<void(PlayerInput&)> before; // held when the pause begins
    std::function<void(PlayerInput&)> during; // while paused
    Calls atResume;                           // what the console gets when play resumes
    std::function<void(PlayerInput&)> after;  // once resumed
    Calls afterwards;
};

void PrintTo(const HeldThroughPause& c, std::ostream* os) { *os << c.name; }

// Takes the log and the input from the plain fixture and adds the parameter; TestWithParam would
// bring in a second Test base.
class Resuming : public PlayerInputTest, public ::testing::WithParamInterface<HeldThroughPause> {};

TEST_P(Resuming, whatWasLetGoDuringThePauseIsLetGoWhenPlayResumes)
{
    GetParam().before(input);
    // Throws away the presses made before the pause, so that the checks below start from an empty
    // log.
    console.take();
    input.setPaused(true);
    GetParam().during(input);
    EXPECT_EQ(console.take(), Calls{}) << "nothing reaches the paused console";
    input.setPaused(false);
    EXPECT_EQ(console.take(), GetParam().atResume);
    GetParam().after(input);
    EXPECT_EQ(console.take(), GetParam().afterwards);
}

// For a step in which the player does nothing.
auto nothing = [](PlayerInput&) {};

// An arrow released in the pause gives its key-up at the resume, while one still held gives it
// only when it is really let go. The mouse's release at 40,50 is passed on with that point and not
// with 10,20, where it was pressed; the move itself is not made up for.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resuming,
    ::testing::Values(
        HeldThroughPause{"arrowReleased", [](PlayerInput& i) { i.keyDown(kKeys, 37); },
                         [](PlayerInput& i) { i.keyUp(kKeys, 37); }, {"key up 37"}, nothing, {}},
        HeldThroughPause{"arrowStillHeld", [](PlayerInput& i) { i.keyDown(kKeys, 37); }, nothing, {},
                         [](PlayerInput& i) { i.keyUp(kKeys, 37); }, {"key up 37"}},
        HeldThroughPause{"arrowLetGoAndPressedAgain", [](PlayerInput& i) { i.keyDown(kKeys, 39); },
                         [](PlayerInput& i) {
                             // Let go and pressed again within the pause, the key ends up as the
                             // console last knew it, so nothing needs to be sent.
                             i.keyUp(kKeys, 39);
                             i.keyDown(kKeys, 39);
                         },
                         {}, nothing, {}},
        HeldThroughPause{"padLeftLetGoWhileTheKeyboardsStillHeld",
                         [](PlayerInput& i) {
                             // The same key is held by two devices. When the pad lets go the
                             // keyboard still holds it, so the console gets no key-up.
                             i.keyDown(kKeys, 37);
                             i.keyDown(kPad, 37);
                         },
                         [](PlayerInput& i) { i.keyUp(kPad, 37); }, {}, nothing, {}},
        HeldThroughPause{"buttonKeyReleased", [](PlayerInput& i) { i.buttonDown(kKeys, 'A', ConsoleButton::GameA); },
                         [](PlayerInput& i) { i.buttonUp(kKeys, 'A'); }, {"up 222,506 left"}, nothing, {}},
        HeldThroughPause{"buttonKeyStillHeld", [](PlayerInput& i) { i.buttonDown(kKeys, 'T', ConsoleButton::Time); },
                         nothing, {}, [](PlayerInput& i) { i.buttonUp(kKeys, 'T'); }, {"up 300,506 left"}},
        HeldThroughPause{"mouseReleasedWhereThePointerWent",
                         [](PlayerInput& i) { i.mouseDown({10, 20}, MouseButton::Left); },
                         [](PlayerInput& i) {
                             i.mouseMove({40, 50});
                             i.mouseUp({40, 50}, MouseButton::Left);
                         },
                         {"up 40,50 left"}, nothing, {}},
        HeldThroughPause{"pressedDuringThePauseReleasedAfter", nothing,
                         [](PlayerInput& i) {
                             // Pressed only in the pause, so the console knows of neither; their
                             // releases after the resume must stay silent too.
                             i.mouseDown({10, 20}, MouseButton::Left);
                             i.buttonDown(kPad, 3, ConsoleButton::ACL);
                         },
                         {},
                         [](PlayerInput& i) {
                             i.mouseUp({10, 20}, MouseButton::Left);
                             i.buttonUp(kPad, 3);
                         },
                         {}}),
    [](const ::testing::TestParamInfo<HeldThroughPause>& info) { return std::string(info.param.name); });

TEST_F(PlayerInputTest, aDeviceThatGoesLetsGoOfEverythingItHeld)
{
    input.keyDown(kPad, 39);
    input.buttonDown(kPad, 0, ConsoleButton::GameA);
    // A key of the other device, which must stay down when the pad goes.
    input.keyDown(kKeys, 37);
    console.take();
    // Buttons and keys are let go by separate calls, so the caller sets the order seen below, and
    // a device that has gone needs both.
    input.releaseButtons(kPad);
    input.releaseKeys(kPad);
    EXPECT_EQ(console.take(), (Calls{"up 222,506 left", "key up 39"}));
    // Had the pad's press stayed the owner of the left button, this one would be dropped.
    input.buttonDown(kKeys, 'B', ConsoleButton::GameB);
    EXPECT_EQ(console.take(), (Calls{"down 262,506 left"})) << "the left button is free again";
}

} // namespace
} // namespace mombaro
