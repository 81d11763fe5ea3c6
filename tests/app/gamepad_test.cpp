// Gamepads: the mapping of the input layer's records on its own, and the
// watch of a device folder with pads plugged in and pulled out. This machine
// has no /dev/input: a temporary folder stands in, with named pipes as the
// device files, and the records are written into them as a pad would send
// them. Every wait is for a state the program reaches, never a while.
#include "app/gamepads.h"
#include "app_fixture.h"
#include "platform/virtual_keys.h"
#include "temp_dir.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mombaro {
namespace {

// Records are built by hand and go either straight into a PadMapper, whose calls Heard turns into
// lines of text, or as bytes through named pipes to a Gamepads object that watches a temporary
// folder. The tests compare the lines heard, in order, and the last one follows them on into the
// console window. Plugging, sending and pulling take effect while Qt's events are handled, so a
// watch test lets the event loop run before it looks at the outcome.
input_event key(int code, int value) { return inputRecord(EV_KEY, code, value); }
// Inside this namespace the name hides the C library's abs, so a plain abs(code, value) in the
// tests builds a record.
input_event abs(int code, int value) { return inputRecord(EV_ABS, code, value); }
// Closes a group of records as a real device does. Several mapping cases leave it out: the mapper
// acts on a record at once and needs the report only to know where a loss of events ends.
input_event report() { return inputRecord(EV_SYN, SYN_REPORT, 0); }

// What the mapper or the watch reports, as text.
struct Heard final : PadMapper::Output {
    // One line per call in the order of the calls, so a comparison checks the order as well as the
    // content.
    std::vector<std::string> said;
    void direction(int vk, bool down) override
    {
        // A code that is neither left nor right is written as "?", so a wrong code fails the
        // comparison instead of passing for a direction.
        said.push_back(std::string(vk == kVkLeft ? "left" : vk == kVkRight ? "right" : "?") + (down ? " down" : " up"));
    }
    void button(PadButton b, bool down) override
    {
        // The expected texts such as "South (A) down" contain what padButtonName returns, so a
        // change of those names has to be made in the cases too.
        said.push_back(padButtonName(b).toStdString() + (down ? " down" : " up"));
    }
    // Empties the list while handing it over, so the next comparison sees only what was said
    // since.
    std::vector<std::string> take() { return std::exchange(said, {}); }
};

using Said = std::vector<std::string>;

// One row of the table: the records go in order into a new mapper, and said is all it may report.
// An empty said demands silence.
struct MapperCase {
    // Also used as the test's name by GoogleTest, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<input_event> records;
    Said said;
};

// GoogleTest calls this to show a parameter in its messages; without it a failed case would be
// shown as the raw bytes of the struct.
void PrintTo(const MapperCase& c, std::ostream* os) { *os << c.name; }

class PadMapping : public ::testing::TestWithParam<MapperCase> {};

TEST_P(PadMapping, turnsRecordsIntoDirectionsAndButtons)
{
    Heard heard;
    // With the middle at 127.5 and 127.5 to each end, half way is reached at 63.75 and 191.25: 60
    // counts as left, while 70 and 190 do not. A held direction is let go inside a third, 42.5
    // from the middle: held to the right, 171 still counts and 169 no longer does.
    PadMapper mapper(heard, AxisRange{0, 255}); // middle 127.5
    // One mapper sees all the records of a case, so what is held after one record decides what the
    // next one reports.
    for (const input_event& e : GetParam().records)
        mapper.event(e);
    EXPECT_EQ(heard.said, GetParam().said);
}

// The hat, the stick and the d-pad's buttons are sources of their own: when hat and stick both
// hold left, the hat going back to 0 says nothing and only the stick's return gives "left up". A
// key value of 2 is the kernel's repeat and changes nothing. In the last case the loss lets go of
// the direction first and then the button, East is skipped because it comes before the report, and
// North after it counts again.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadMapping,
    ::testing::Values(
        MapperCase{"hatLeftAndBack", {abs(ABS_HAT0X, -1), report(), abs(ABS_HAT0X, 0), report()},
                   {"left down", "left up"}},
        MapperCase{"hatFromLeftStraightToRight", {abs(ABS_HAT0X, -1), abs(ABS_HAT0X, 1), abs(ABS_HAT0X, 0)},
                   {"left down", "left up", "right down", "right up"}},
        MapperCase{"dpadAsButtons", {key(BTN_DPAD_RIGHT, 1), key(BTN_DPAD_RIGHT, 2), key(BTN_DPAD_RIGHT, 0)},
                   {"right down", "right up"}},
        MapperCase{"stickPastHalfWayCounts", {abs(ABS_X, 60), abs(ABS_X, 0), abs(ABS_X, 127)},
                   {"left down", "left up"}},
        MapperCase{"stickInsideTheDeadZoneIsNothing", {abs(ABS_X, 70), abs(ABS_X, 190), abs(ABS_X, 128)}, {}},
        MapperCase{"stickHeldUntilInsideAThird",
                   {abs(ABS_X, 250), abs(ABS_X, 180), abs(ABS_X, 171), abs(ABS_X, 169), abs(ABS_X, 250)},
                   {"right down", "right up", "right down"}},
        MapperCase{"stickFromLeftEndToRightEnd", {abs(ABS_X, 0), abs(ABS_X, 255)},
                   {"left down", "left up", "right down"}},
        MapperCase{"twoSourcesHoldOneDirection",
                   {abs(ABS_HAT0X, -1), abs(ABS_X, 0), abs(ABS_HAT0X, 0), abs(ABS_X, 127)}, {"left down", "left up"}},
        MapperCase{"faceShoulderAndMiddleButtons",
                   {key(BTN_SOUTH, 1), key(BTN_SOUTH, 0), key(BTN_EAST, 1), key(BTN_WEST, 1), key(BTN_NORTH, 1),
                    key(BTN_TL, 1), key(BTN_TR, 1), key(BTN_SELECT, 1), key(BTN_START, 1)},
                   {"South (A) down", "South (A) up", "East (B) down", "West (X) down", "North (Y) down",
                    "Left shoulder down", "Right shoulder down", "Select down", "Start down"}},
        MapperCase{"aButtonsOwnRepeatIsNothingNew", {key(BTN_START, 1), key(BTN_START, 2), key(BTN_START, 2)},
                   {"Start down"}},
        MapperCase{"otherCodesAreNotOurs", {key(BTN_MODE, 1), key(BTN_THUMBL, 1), abs(ABS_Y, 0), abs(ABS_RX, 0)}, {}},
        MapperCase{"lostEventsLetGoOfAllAndWhatFollowsUntilTheReportIsIgnored",
                   {key(BTN_SOUTH, 1), abs(ABS_HAT0X, 1), inputRecord(EV_SYN, SYN_DROPPED, 0), key(BTN_EAST, 1), report(),
                    key(BTN_NORTH, 1)},
                   {"South (A) down", "right down", "right up", "South (A) up", "North (Y) down"}}),
    [](const ::testing::TestParamInfo<MapperCase>& info) { return std::string(info.param.name); });

TEST(PadMapperTest, asksForTheStateOnceAfterTheReportThatEndsALoss)
{
    Heard heard;
    // The default range will do here, since no axis record is sent.
    PadMapper mapper(heard, AxisRange{});
    mapper.event(inputRecord(EV_SYN, SYN_DROPPED, 0));
    EXPECT_FALSE(mapper.wantsState()) << "not while events are still being dropped";
    mapper.event(report());
    // Asking also clears the request: the first call answers true and the second false. A caller
    // must therefore act on the first true answer, as it will not be given again for the same
    // loss.
    EXPECT_TRUE(mapper.wantsState());
    EXPECT_FALSE(mapper.wantsState());
}

// Waits until the program, handling its events, reaches the state. The
// limit only ends a test that would otherwise hang.
bool eventually(const std::function<bool()>& reached)
{
    // The steady clock is used because a change of the system's time cannot move the limit.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The state is looked at before any event is handled, so one already reached returns at once.
    while (!reached()) {
        // Reached only while the state is still missing, so false means that the 30 seconds ran
        // out.
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    return true;
}

// A pad that a test plugs in: a named pipe made beside the folder and moved
// into it whole (as udev makes a device file appear), written as the pad
// writes its records.
class FakePad {
public:
    FakePad(const std::filesystem::path& folder, const std::string& name) : path_(folder / name)
    {
        // The pipe is made in the parent, outside the watched folder but on the same file system,
        // so the rename below is a single step and the watch cannot find a pipe that has no writer
        // yet.
        const auto made = folder.parent_path() / (name + ".new");
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(::mkfifo(made.c_str(), 0600), 0);
        // Read and write, so opening does not wait for a reader and the pipe
        // has a writer from the start.
        fd_ = ::open(made.c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_GE(fd_, 0);
        // The descriptor stays with the pipe when its name changes, so what is written to fd_
        // reaches whoever opens the new name.
        std::filesystem::rename(made, path_);
    }
    // Also runs after an explicit pull(), which has then left nothing to do.
    ~FakePad() { pull(); }

    // The records are written one at a time, each whole; a test that wants to cut one uses
    // sendBytes itself.
    void send(std::initializer_list<input_event> records)
    {
        for (const input_event& e : records)
            sendBytes(&e, sizeof e);
    }
    void sendBytes(const void* bytes, std::size_t size)
    {
        // The pipe is non-blocking, so if it were full the write would fail here instead of
        // hanging the test. The assertion leaves only this function, not the test that called it.
        ASSERT_EQ(::write(fd_, bytes, size), ssize_t(size));
    }
    // Pulled out: the device file goes and nothing writes any more.
    void pull()
    {
        // Makes a second call harmless, as when a test pulls the pad and the destructor does it
        // again.
        if (fd_ < 0)
            return;
        // The name goes before the writer closes, so a fresh look at the folder after the pipe has
        // ended cannot find this pad again.
        std::filesystem::remove(path_);
        ::close(fd_);
        // Marks the pad as pulled, so the descriptor is not closed twice.
        fd_ = -1;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// The probe for the named pipes: those named event1x are gamepads, the others not.
std::optional<PadInfo> fakeProbe(int fd)
{
    // The probe gets only a descriptor, so the pipe's name is read back from the link that Linux
    // keeps for each open descriptor.
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const std::string path = std::filesystem::read_symlink(link).string();
    // The slash belongs to the match, so only the start of a file name counts: event10 and event12
    // are taken, event3 is not.
    if (path.find("/event1") == std::string::npos)
        return std::nullopt;
    // The file name goes into the pad's name, so the status text tells which pipe is in use:
    // event12 becomes "Test Pad event12". In this range the middle is 0 and half way is 50, so -90
    // is left and 90 is right.
    return PadInfo{"Test Pad " + path.substr(path.rfind('/') + 1), AxisRange{-100, 100}};
}

// The order of the members matters. The hooks of pads write to heard and gone, so these are
// declared before it and live longer, and temp comes first so that its folder outlasts them all.
struct WatchFixture : ::testing::Test {
    testing::TempDir temp;
    std::filesystem::path folder = temp.path() / "input";
    Heard heard;
    int gone = 0;
    // Built before SetUp has made the folder, which is enough because the folder is first watched
    // in start(). The last argument stands for asking a device for its present state; a pipe has
    // none, so it gives no records.
    Gamepads pads{Gamepads::Hooks{[this](int vk, bool down) { heard.direction(vk, down); },
                                  [this](PadButton b, bool down) { heard.button(b, down); }, [this] { ++gone; }, {}},
                  QString::fromStdString((temp.path() / "input").string()), fakeProbe,
                  [](int) { return std::vector<input_event>{}; }};

    // Must run before start(): a folder that is missing then is not watched, as the test with the
    // missing folder shows.
    void SetUp() override { std::filesystem::create_directory(folder); }
};

TEST_F(WatchFixture, aPadPluggedInIsUsedAndItsRecordsArrive)
{
    pads.start();
    EXPECT_TRUE(pads.watching());
    EXPECT_FALSE(pads.connected());
    EXPECT_EQ(pads.status(), QStringLiteral("No gamepad found; one plugged in is used at once."));

    // Plugged in before the pad, so the watch must pass over a device its probe refuses and still
    // take the next one.
    FakePad keyboard(folder, "event3"); // not a pad
    FakePad pad(folder, "event12");
    ASSERT_TRUE(eventually([&] { return pads.connected(); }));
    EXPECT_EQ(pads.status(), QStringLiteral("Using Test Pad event12."));

    // Sent ahead of the pad's records: were the keyboard read as well, "South (A) down" would turn
    // up among the lines below.
    keyboard.send({key(BTN_SOUTH, 1)});
    pad.send({abs(ABS_X, -90), report(), key(BTN_START, 1), report()});
    ASSERT_TRUE(eventually([&] { return heard.said.size() == 2; }));
    EXPECT_EQ(heard.take(), (Said{"left down", "Start down"})) << "the keyboard's records are not the pad's";

    // A record cut in two by the pipe is put together again.
    const input_event e = key(BTN_START, 0);
    const char* bytes = reinterpret_cast<const char*>(&e);
    pad.sendBytes(bytes, sizeof e / 2);
    // Gives the watch the chance to read the first half, so the silence checked next is more than
    // events not yet handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.said.empty());
    // The rest is counted as the size less the first half, so no byte is lost even if the size
    // were odd.
    pad.sendBytes(bytes + sizeof e / 2, sizeof e - sizeof e / 2);
    ASSERT_TRUE(eventually([&] { return !heard.said.empty(); }));
    EXPECT_EQ(heard.take(), (Said{"Start up"}));
}

TEST_F(WatchFixture, aPadPulledOutLetsGoOfWhatItHeldAndAnotherIsTaken)
{
    // Plugged in before start(), so it must be found by looking through the folder and not by a
    // change in it; no waiting is needed below.
    FakePad first(folder, "event10");
    pads.start();
    ASSERT_TRUE(pads.connected()) << "a pad already there is found at the start";
    first.send({key(BTN_EAST, 1), abs(ABS_HAT0X, 1), report()});
    ASSERT_TRUE(eventually([&] { return heard.said.size() == 2; }));
    heard.take();

    FakePad second(folder, "event11");
    // Lets the watch notice the second pad before the status is read, to show that it does not
    // take over from the first.
    QCoreApplication::processEvents();
    EXPECT_EQ(pads.status(), QStringLiteral("Using Test Pad event10.")) << "one pad at a time";
    first.pull();
    ASSERT_TRUE(eventually([&] { return gone == 1; }));
    // The direction is let go before the button, the same order as after a loss of events.
    EXPECT_EQ(heard.take(), (Said{"right up", "East (B) up"}));
    // The second pad was in the folder all along: it is taken because the first has gone, without
    // being plugged in again.
    ASSERT_TRUE(eventually([&] { return pads.connected(); }));
    EXPECT_EQ(pads.status(), QStringLiteral("Using Test Pad event11."));
    second.send({key(BTN_NORTH, 1)});
    ASSERT_TRUE(eventually([&] { return !heard.said.empty(); }));
    EXPECT_EQ(heard.take(), (Said{"North (Y) down"}));

    second.pull();
    ASSERT_TRUE(eventually([&] { return gone == 2; }));
    EXPECT_EQ(heard.take(), (Said{"North (Y) up"}));
    EXPECT_FALSE(pads.connected());
    EXPECT_EQ(pads.status(), QStringLiteral("No gamepad found; one plugged in is used at once."));
}

TEST_F(WatchFixture, stoppedItHoldsNothingOpenAndAFolderThatIsNotThereIsSaid)
{
    FakePad pad(folder, "event10");
    pads.start();
    ASSERT_TRUE(pads.connected());
    // Compare with a pull: here the device file is still in the folder, and the pad is let go
    // because the watch ends.
    pads.stop();
    EXPECT_FALSE(pads.watching());
    EXPECT_FALSE(pads.connected());

    // Empty hooks will do, since a folder that does not exist has no pad to report anything.
    Gamepads nowhere({}, QString::fromStdString((temp.path() / "missing").string()), fakeProbe);
    nowhere.start();
    EXPECT_FALSE(nowhere.watching());
    EXPECT_TRUE(nowhere.status().startsWith(QStringLiteral("Gamepads cannot be watched in "))) << nowhere.status().toStdString();
}

// The pad through the console window: Start opens the cover, South (A)
// starts game A, the d-pad moves the juggler.
TEST_F(WatchFixture, aPadMovesTheJugglerAndStartsAGame)
{
    testing::WindowFixture window;
    PlayerOptions options;
    options.gamepad = true;
    window.form.applyOptions(options);
    // A second watch on the same folder, with hooks that lead to the window. The fixture's own
    // pads is never started in this test, so the two do not compete for the records in the pipe.
    Gamepads console{Gamepads::Hooks{[&](int vk, bool down) { window.form.padDirection(vk, down); },
                                     [&](PadButton b, bool down) { window.form.padButton(b, down); },
                                     [&] { window.form.padGone(); }, {}},
                     QString::fromStdString(folder.string()), fakeProbe, [](int) { return std::vector<input_event>{}; }};
    console.start();
    FakePad pad(folder, "event10");
    ASSERT_TRUE(eventually([&] { return console.connected(); }));
    const Console& c = window.form.console();

    pad.send({key(BTN_START, 1), report(), key(BTN_START, 0), report()});
    ASSERT_TRUE(eventually([&] { return c.state().Aperto; }));
    pad.send({key(BTN_SOUTH, 1), report()});
    // The press alone hides the GAME A element; the game begins with the release further down, so
    // press and release must be sent and awaited apart.
    ASSERT_TRUE(eventually([&] { return !c.screen().visible(elementId("Puls_GameA")); }));
    EXPECT_FALSE(c.state().In_Gioco) << "held, the best score shows";
    pad.send({key(BTN_SOUTH, 0), report()});
    ASSERT_TRUE(eventually([&] { return c.state().In_Gioco; }));
    window.pass(3000);
    // The place the moves below count from: 2 to 1 with the hat, back to 2 with the stick, then on
    // to 3.
    ASSERT_EQ(c.state().Posizione, 2);
    pad.send({abs(ABS_HAT0X, -1), report()});
    ASSERT_TRUE(eventually([&] { return c.state().Posizione == 1; }));
    pad.send({abs(ABS_HAT0X, 0), report(), abs(ABS_X, 90), report()});
    ASSERT_TRUE(eventually([&] { return c.state().Posizione == 2; })) << "the stick too, once the hat let go";
    // The stick has to go back to the middle first. From 90 straight to 95 it would stay held to
    // the right, with no new press and so no second step.
    pad.send({abs(ABS_X, 0), report(), abs(ABS_X, 95), report()});
    ASSERT_TRUE(eventually([&] { return c.state().Posizione == 3; }));
}

} // namespace
} // namespace mombaro
