// The console's whole state as one value: a console restored from it goes on
// exactly as the one it was taken from; its bytes read back to the same
// state; a state of another version, damaged or impossible is refused and
// leaves the console as it was.
#include "fakes.h"
#include "game/console_state_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mombaro {
namespace {

using testing::ConsoleFixture;
using testing::RecordingSound;

// Every observable change, as lines.
class EventLog final : public ConsoleObserver {
public:
    // The lines of two consoles are compared one by one, so they are made only of names and values
    // that come out the same in two equal runs.
    std::vector<std::string> lines;

    void visibilityChanged(ElementId id, bool v) override { add((v ? "show " : "hide ") + name(id)); }
    void digitChanged(int place, int digit) override { add("digit " + std::to_string(place) + ' ' + std::to_string(digit)); }
    void timerChanged(const IntervalTimer& t, TimerChange c) override
    {
        add("timer " + t.name() + ' ' + std::to_string(static_cast<int>(c)) + ' ' + std::to_string(t.interval()));
    }
    void timerTick(const IntervalTimer& t) override { add("tick " + t.name()); }
    void soundCalled(Channel ch, SoundCall call, std::string_view file) override
    {
        add("sound " + std::to_string(static_cast<int>(ch)) + ' ' + std::to_string(static_cast<int>(call)) + ' '
            + std::string(file));
    }
    void storeWritten(std::string_view n, std::string_view t) override { add("store " + std::string(n) + ' ' + std::string(t)); }
    void error(const std::string& text) override { add("error " + text); }
    void windowMoved(int l, int t) override { add("window " + std::to_string(l) + ' ' + std::to_string(t)); }
    void contextMenuRequested() override { add("menu"); }

private:
    static std::string name(ElementId id) { return std::string(element(id).name); }
    void add(const std::string& line) { lines.push_back(line); }
};

// A console on its own doubles, its wall clock following its virtual time
// from 10:00 UTC, as in a real run.
struct Machine {
    RecordingSound sound;
    testing::MemoryStore store;
    testing::VirtualWallClock clock{36'000'000, 60};
    EventLog log;
    Console console{{sound, store, clock}, &log};

    // The clock asks the console for its time through `this`; a copied or moved Machine would keep
    // a clock that still asks the first one.
    Machine() { clock.elapsed = [this] { return console.now(); }; }

    void click(std::string_view name)
    {
        const Rect& r = element(elementId(name)).place;
        console.mouseDown(r.left + r.width / 2, r.top + r.height / 2, MouseButton::Left);
        console.mouseUp(r.left + r.width / 2, r.top + r.height / 2, MouseButton::Left);
    }
    // A player who taps the arrows now and then, from time `from` to `to`.
    void play(Millis from, Millis to)
    {
        // The key follows from the time alone, not from a count of taps: from 200 on, t / 437 is
        // 0, 1, 2, 3 and the keys are left, right, right, left. Two consoles played over the same
        // span therefore get the same keys at the same times.
        for (Millis t = from; t < to; t += 437) {
            console.runUntil(t);
            const int key = (t / 437) % 3 == 0 ? kVkLeft : kVkRight;
            console.keyDown(key);
            console.runUntil(t + 60);
            console.keyUp(key);
        }
        console.runUntil(to);
    }
};

// Both consoles play the same taps for 40 seconds after the cut, and then both what they told and
// what they hold must agree. The second one is never created, activated or clicked, so whatever it
// needs has to come through the bytes.
TEST(ConsoleState, aConsoleRestoredFromItsBytesGoesOnExactlyAsTheOneItWasTakenFrom)
{
    // Cut in the start walk, in play between two ticks, with an arm up, in a
    // miss, and in the game-over tune.
    for (const Millis cut : {Millis{1111}, Millis{4321}, Millis{5233}, Millis{9000}, Millis{29001}}) {
        Machine a;
        a.console.create();
        a.console.activate();
        a.click("Puls_Open");
        a.console.runUntil(100);
        a.click("Puls_GameB");
        a.play(200, cut);

        Machine b;
        b.console.restore(stateFromBytes(stateBytes(a.console.snapshot())));
        EXPECT_EQ(b.console.snapshot(), a.console.snapshot()) << cut;
        EXPECT_TRUE(b.log.lines.empty()) << "a restore tells the observer nothing";
        // Taken after the cut, so the comparison below leaves out what the first console told
        // before it; the second console's log has no such part.
        const std::size_t mark = a.log.lines.size();
        a.play(cut, cut + 40000);
        b.play(cut, cut + 40000);
        EXPECT_EQ(b.log.lines, std::vector<std::string>(a.log.lines.begin() + std::ptrdiff_t(mark), a.log.lines.end()))
            << "cut at " << cut;
        EXPECT_EQ(b.console.snapshot(), a.console.snapshot()) << cut;
    }
}

// The set-up gives a value to parts that could otherwise be empty: a failure already told, a sound
// with a place, two mouse buttons held and a capture. A part left out of the bytes would come back
// as its default and break the equality at the end.
TEST(ConsoleState, everyPartOfTheStateReadsBackFromItsBytes)
{
    ConsoleFixture f;
    f.sound.missing = {".\\SOUND\\BOOP.WAV"};
    f.startAndOpen();
    f.sound.place(Channel::Music1) = {123456, true};
    f.console.mouseDown(200, 450, MouseButton::Right); // held, no capture
    f.console.mouseDown(222, 506, MouseButton::Left);  // held on Game A: captured
    f.console.runUntil(777);
    const ConsoleState state = f.console.snapshot();
    // These stop the test when the set-up no longer yields the unusual parts; without them the
    // last comparison could pass on a state that holds none of them.
    ASSERT_EQ(state.sound.reportedFailures.size(), 1u);
    ASSERT_TRUE(state.sound.channels[0].playback);
    ASSERT_TRUE(state.mouse.captured);
    ASSERT_TRUE(state.mouse.held.right);
    ASSERT_EQ(state.now, 777);
    EXPECT_EQ(stateFromBytes(stateBytes(state)), state);
}

TEST(ConsoleState, afterARestoreEveryElementCountsAsChangedForTheNextRepaint)
{
    ConsoleFixture f;
    f.startAndOpen();
    const ConsoleState state = f.console.snapshot();
    ConsoleFixture fresh;
    fresh.console.restore(state);
    // One area for each element, whether or not its visibility differs from before. The observer
    // is still told of no element shown or hidden.
    EXPECT_EQ(fresh.changedAreas().size(), std::size_t(kElementCount));
    EXPECT_TRUE(fresh.observer.shownAndHidden.empty());
    EXPECT_TRUE(fresh.lit("Im_AnanD7"));
    EXPECT_EQ(fresh.digits(), "1200");
}

// Two different files are missing: Beep's where the state is taken, Bleep's where it is restored.
// So Beep is recorded as closed and not tried again, while Bleep is recorded as open, is tried,
// and fails here.
TEST(ConsoleState, aFreshBackendOpensEveryOpenChannelAgainAndTakesEachSoundsPlace)
{
    ConsoleFixture f;
    f.sound.missing = {".\\SOUND\\BEEP.WAV"};
    f.startAndOpen();
    f.sound.place(Channel::Step) = {5000, true};
    const ConsoleState state = f.console.snapshot();

    ConsoleFixture fresh;
    fresh.sound.missing = {".\\SOUND\\BLEEP.WAV"}; // a file gone since
    fresh.console.restore(state);
    EXPECT_EQ(fresh.sound.calls, (std::vector<std::string>{
                                     "MPlayer_Music1 open .\\SOUND\\START.WAV", "MPlayer_Music2 open .\\SOUND\\MISS.WAV",
                                     "MPlayer_Boop open .\\SOUND\\BOOP.WAV", "MPlayer_Biip open .\\SOUND\\BIIP.WAV",
                                     "MPlayer_Bleep open .\\SOUND\\BLEEP.WAV", "MPlayer_Step open .\\SOUND\\STEP.WAV"}))
        << "not Beep: its file did not open where the state was taken";
    EXPECT_EQ(fresh.sound.place(Channel::Step), (ChannelPlayback{5000, true}));
    EXPECT_FALSE(fresh.console.sound().isOpen(Channel::Beep));
    EXPECT_FALSE(fresh.console.sound().isOpen(Channel::Bleep));
    EXPECT_EQ(fresh.observer.errors,
              (std::vector<std::string>{"Cannot open sound file '.\\SOUND\\BLEEP.WAV': the file does not exist."}));

    // Restored into the console it came from, nothing is opened again.
    f.sound.calls.clear();
    // Wiped so that the last check can pass only if the restore sets the place again, even on a
    // channel it does not reopen.
    f.sound.place(Channel::Step) = {};
    f.console.restore(state);
    EXPECT_TRUE(f.sound.calls.empty());
    EXPECT_EQ(f.sound.place(Channel::Step), (ChannelPlayback{5000, true}));
}

// A backend that cannot tell where its sounds stand.
class SilentBackend final : public SoundBackend {
public:
    int opens = 0;
    // Only the four commands are overridden, so a question about a sound's place gets the base
    // class's own answer, which the snapshot records as no playback at all.
    void open(Channel, std::string_view) override { ++opens; }
    void play(Channel) override {}
    void stop(Channel) override {}
    void rewind(Channel) override {}
};

TEST(ConsoleState, aBackendThatCannotTellPlacesLeavesThemOut)
{
    SilentBackend backend;
    testing::MemoryStore store;
    testing::VirtualWallClock clock;
    Console console({backend, store, clock});
    console.create();
    const ConsoleState state = console.snapshot();
    for (const ChannelRecord& c : state.sound.channels) {
        EXPECT_TRUE(c.open);
        EXPECT_FALSE(c.playback);
    }
    ConsoleFixture fresh;
    fresh.console.restore(state);
    EXPECT_EQ(fresh.sound.calls.size(), std::size_t(kChannelCount));
    EXPECT_EQ(fresh.sound.place(Channel::Music1), ChannelPlayback{}) << "at the start, stopped";
}

TEST(ConsoleState, theCheckSumIsTheStandardCrc32)
{
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits; one comparison
    // settles the polynomial, the bit order and the final inversion.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

// --- Refusals ---------------------------------------------------------------------

// Restores the state `read` gives into the fixture's console and checks that
// it was refused with a text that says `why`, leaving the console as it was:
// the same state, nothing to repaint, no sound called, nothing told.
void expectRefused(ConsoleFixture& f, const std::function<ConsoleState()>& read, const std::string& why)
{
    const ConsoleState before = f.console.snapshot();
    // Taking the areas empties the list, so the call after the refusal shows only what the refused
    // restore itself marked.
    f.changedAreas();
    f.sound.calls.clear();
    f.observer.events.clear();
    // Stays in place when nothing is thrown; the search for `why` then fails and the message shows
    // that there was no refusal.
    std::string refusal = "(none)";
    try {
        // Reading and restoring share one try, so a refusal may come from the decoding of the
        // bytes or from the restore itself. An exception of another type leaves the function and
        // fails the test.
        f.console.restore(read());
    } catch (const SnapshotError& e) {
        refusal = e.what();
    }
    EXPECT_NE(refusal.find(why), std::string::npos) << refusal;
    EXPECT_EQ(f.console.snapshot(), before);
    EXPECT_TRUE(f.changedAreas().empty());
    EXPECT_TRUE(f.sound.calls.empty());
    EXPECT_TRUE(f.observer.events.empty());
    EXPECT_TRUE(f.observer.errors.empty());
}

// Makes the last four bytes fit the rest again, so that a change in the body gets past the check
// sum and meets the check it is meant for. The sum covers everything before those four bytes and
// is stored low byte first: 0xCBF43926 becomes 26 39 F4 CB. There must be at least four bytes, or
// the unsigned subtraction wraps.
std::string withCheckSum(std::string bytes)
{
    const std::uint32_t sum = crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + std::size_t(i)] = static_cast<char>((sum >> (8 * i)) & 0xFFu);
    return bytes;
}

// `apply` is a plain function pointer, so the lambdas in the table cannot capture; each gets its
// own copy of valid bytes and returns the damaged ones. `says` need only occur somewhere in the
// refusal.
struct Damage {
    const char* name;
    std::string (*apply)(std::string);
    const char* says;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// The indices follow the layout the messages reveal: 8 the version, 12 the length, 16 the number
// of elements, 24 the first flag, the last four bytes the check sum. Entries that leave the sum
// stale also fix the order of the checks, since version and length must be refused before the sum.
// Those meant for later checks go through withCheckSum.
const Damage kDamages[] = {
    {"another version", [](std::string b) { b[8] = 2; return b; },
     "the state is of format version 2; this program reads version 1"},
    {"cut short", [](std::string b) { return b.substr(0, b.size() - 1); }, "but its header says"},
    {"cut to half", [](std::string b) { return b.substr(0, b.size() / 2); }, "but its header says"},
    {"cut to its header", [](std::string b) { return b.substr(0, 10); }, "too short to be a saved console state"},
    {"a byte more", [](std::string b) { return b + '\0'; }, "but its header says"},
    {"a wrong length", [](std::string b) { b[12] = static_cast<char>(b[12] + 1); return b; }, "but its header says"},
    {"a flipped bit in the body", [](std::string b) { b[40] = static_cast<char>(b[40] ^ 0x04); return b; },
     "its check sum does not match"},
    {"a flipped bit in the check sum", [](std::string b) { b.back() = static_cast<char>(b.back() ^ 0x80); return b; },
     "its check sum does not match"},
    {"not a state", [](std::string b) { b[0] = 'X'; return b; }, "not a saved console state"},
    {"another layout", [](std::string b) { b[16] = 120; return withCheckSum(b); },
     "the state has 120 elements, this console 121"},
    {"a flag of 2", [](std::string b) { b[24] = 2; return withCheckSum(b); }, "Prima_Attivazione is 2, neither 0 nor 1"},
    {"bytes after the state",
     [](std::string b) {
         // Two bytes go in before the check sum, and length and sum are brought into line, so only
         // the check for leftover contents can object. The length is raised in its low byte alone,
         // which is right as long as adding 2 does not carry.
         b.insert(b.size() - 4, "zz");
         b[12] = static_cast<char>(b[12] + 2);
         return withCheckSum(b);
     },
     "the state has 2 bytes more than its contents"},
};

class DamagedBytes : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedBytes, areRefusedWithTheirReasonAndTheConsoleStaysAsItWas)
{
    ConsoleFixture source;
    source.startAndOpen();
    source.console.runUntil(500);
    const std::string bytes = GetParam().apply(stateBytes(source.console.snapshot()));

    // The target is only created, while the source was opened and run to 500 ms. The two states
    // differ, so a part of the source let in by mistake would show.
    ConsoleFixture target;
    target.console.create();
    expectRefused(target, [&bytes] { return stateFromBytes(bytes); }, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Bytes, DamagedBytes, ::testing::ValuesIn(kDamages));

struct Impossible {
    const char* name;
    void (*change)(ConsoleState&);
    const char* says;
};

void PrintTo(const Impossible& i, std::ostream* os) { *os << i.name; }

// Each change is made to a state that was valid. The timer cases mark both ends of the allowed
// span: with a period of 650 a pending call lies 1 to 650 ms ahead, so 651 and 0 are refused. Ids
// and indices start at 0, hence kElementCount is the first id that does not exist and digits[2] is
// place 3.
const Impossible kImpossible[] = {
    {"a call past the period", [](ConsoleState& s) { s.timer(TimerId::Gioco) = {true, 650, 651, 3}; },
     "timer Timer_Gioco: its next call 651 ms ahead lies outside its period of 650 ms"},
    {"a call due now", [](ConsoleState& s) { s.timer(TimerId::Gioco) = {true, 650, 0, 3}; }, "lies outside its period"},
    {"a call of a stopped timer", [](ConsoleState& s) { s.timer(TimerId::Over).dueIn = 5; },
     "timer Timer_Over: a call 5 ms ahead, but none is pending"},
    {"another tie order", [](ConsoleState& s) { s.timer(TimerId::Clock).rank = 0; },
     "timer Timer_Clock: tie order 0, but this console's is 1"},
    {"a digit of 10", [](ConsoleState& s) { s.screen.digits[2] = 10; }, "digit place 3 shows 10, not a digit"},
    {"a time before the start", [](ConsoleState& s) { s.now = -1; }, "lies before the start"},
    {"a capture by no element", [](ConsoleState& s) { s.mouse.captured = kElementCount; }, "which does not exist"},
    {"a place in no sound",
     [](ConsoleState& s) {
         // The channel has to be closed first, since an open one may hold a place.
         s.sound.channels[1].open = false;
         s.sound.channels[1].playback = ChannelPlayback{};
     },
     "MPlayer_Music2 has a place in a sound but holds none"},
    {"a place before the start", [](ConsoleState& s) { s.sound.channels[0].playback = ChannelPlayback{-1, false}; },
     "stands before the start"},
    {"a failure told twice", [](ConsoleState& s) { s.sound.reportedFailures = {"b", "a"}; }, "each told once, in order"},
};

class ImpossibleStates : public ::testing::TestWithParam<Impossible> {};

TEST_P(ImpossibleStates, areRefusedBeforeAnyPartIsChanged)
{
    ConsoleFixture f;
    f.startAndOpen();
    f.clickAt("Puls_GameA");
    f.console.runUntil(3300); // in play: the legs' and the game's timers run
    ConsoleState changed = f.console.snapshot();
    // Every part that comes before the impossible one in the restore changes too.
    changed.game.Score = 123;
    changed.windowLeft = 77;
    changed.screen.visible[0] = false;
    GetParam().change(changed);
    // The state goes in without passing through bytes, so here the refusal has to come from the
    // restore.
    expectRefused(f, [&changed] { return changed; }, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(States, ImpossibleStates, ::testing::ValuesIn(kImpossible));

} // namespace
} // namespace mombaro
