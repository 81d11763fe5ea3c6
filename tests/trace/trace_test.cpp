// The headless runner: scripts in, trace lines out.
#include "trace_runner.h"

#include "memory_store.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace mombaro {
namespace {

// Feeds scripts held in strings to runTrace and checks the three things a caller sees: exit
// status, printed trace lines and error text. Most tests go through trace(), which gives each run
// fresh streams and returns a TraceRun, and then look up lines by exact text, by position or by
// prefix. Tests that need a stream readable only once, or a store that refuses writes, call
// runTrace themselves. The expected lines are exact, times included, so a change in wording or
// order in the runner shows up here.
struct TraceRun {
    int status;
    std::vector<std::string> lines;
    std::string err;

    bool has(const std::string& line) const
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // An absent line gives lines.size(), so callers assert that the result is below the size
    // before they index with it.
    std::size_t indexOf(const std::string& line) const
    {
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
    }
    // The first match wins. With no match the result is empty, so a later search in it finds
    // nothing and the expectation fails.
    std::string startingWith(const std::string& prefix) const
    {
        for (const std::string& l : lines) {
            if (l.rfind(prefix, 0) == 0)
                return l;
        }
        return {};
    }
};

TraceRun trace(const std::string& script, const TraceOptions& options = {})
{
    std::istringstream in(script);
    std::ostringstream out, err;
    TraceRun run;
    run.status = runTrace(in, out, err, options);
    std::istringstream lines(out.str());
    // getline drops the newline, so the expected lines in the tests carry none.
    for (std::string l; std::getline(lines, l);)
        run.lines.push_back(l);
    run.err = err.str();
    return run;
}

struct BadScript {
    const char* script;
    // A part of the expected error text, searched for anywhere in it.
    const char* says;
};

// GoogleTest finds this overload through the namespace of BadScript and uses it to describe the
// parameter when a case fails.
void PrintTo(const BadScript& s, std::ostream* os) { *os << s.says; }

class MalformedScripts : public ::testing::TestWithParam<BadScript> {};

TEST_P(MalformedScripts, stopWithStatusTwoAndNameTheLine)
{
    const TraceRun run = trace(GetParam().script);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
    // This holds even where good lines come before the bad one, as in "0 dump" followed by a late
    // utc line: the whole script is checked before anything is printed.
    EXPECT_TRUE(run.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MalformedScripts,
    ::testing::Values(BadScript{"0 jump\n", "line 1: unknown verb 'jump'"},
                      BadScript{"# comment\n\n20 dump\n10 dump\n", "line 4: time goes back"},
                      BadScript{"0 dump\nutc 10:00:00.000\n", "line 2: setup line"},
                      BadScript{"5 down 1 2 wheel\n", "line 1: bad mouse button"},
                      BadScript{"5 click Im_Nowhere\n", "line 1: no element named"},
                      BadScript{"utc 25:00:00.000\n", "line 1: bad time of day"},
                      BadScript{"5 move 1\n", "line 1: 'move' takes 2"},
                      BadScript{"5 keydown left\n", "line 1: bad virtual-key code"},
                      BadScript{"-5 dump\n", "line 1: time -5 lies before the start"},
                      BadScript{"stored HiscoreA 10\n-1 end\n", "line 2: time -1 lies before the start"}));

TEST(Trace, aMessageQuotesOnlyTheStartOfALongBadWord)
{
    const std::string word(100000, 'x');
    // The long word stands in turn as an element, a verb, a time, a coordinate and a time of day,
    // since each place has its own message.
    for (const std::string& script : {"0 click " + word + "\n", "0 " + word + "\n", word + " 1\n",
                                      "0 down 1 " + word + " left\n", "utc " + word + "\n"}) {
        const TraceRun run = trace(script);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("'" + std::string(40, 'x') + "...'"), std::string::npos) << run.err.substr(0, 200);
        EXPECT_LT(run.err.size(), 160u) << run.err.substr(0, 200);
    }
    // Cut between characters, never inside one.
    std::string accents;
    // Thirty characters of two bytes make 60 bytes. Byte 40 begins the twenty-first, so the quote
    // holds exactly twenty whole characters.
    for (int i = 0; i < 30; ++i)
        accents += "\xC3\xA9"; // é
    const TraceRun run = trace("0 click " + accents + "\n");
    EXPECT_NE(run.err.find("'" + accents.substr(0, 40) + "...'"), std::string::npos) << run.err;
}

TEST(Trace, aLineOfAMillionWordsIsCheckedWithoutKeepingThem)
{
    std::string line = "5 dump";
    for (int i = 0; i < 1000000; ++i)
        line += " a";
    const TraceRun run = trace("0 dump\n" + line + "\n");
    EXPECT_EQ(run.status, 2);
    // The whole text is compared. ScriptLines goes on counting words after it stops keeping them,
    // and the count alone is enough for this message.
    EXPECT_EQ(run.err, "mombaro-trace: line 2: 'dump' takes 0 argument(s)\n");
    EXPECT_TRUE(run.lines.empty());
}

TEST(Trace, aStoredTextEndsWithoutTheBlanksAndTheCarriageReturnAtTheEndOfItsLine)
{
    for (const char* stored : {"stored HiscoreA 120  \n", "stored HiscoreA 120\r\n", "stored HiscoreA 120 \t \r\n",
                               "stored\tHiscoreA\t120\t# best\n", "stored HiscoreA 120"}) {
        // The last script has no newline of its own and gets one here, otherwise "0 dump" would
        // run on into the stored text.
        const TraceRun run = trace(std::string(stored) + (std::string(stored).back() == '\n' ? "" : "\n") + "0 dump\n");
        ASSERT_EQ(run.status, 0) << run.err;
        // The spaces on both sides pin the value: a blank or carriage return left in the text
        // could not pass as exactly 120.
        EXPECT_NE(run.startingWith("0 state ").find(" HiscoreA=120 "), std::string::npos) << stored;
    }
}

TEST(Trace, wordsAreSeparatedByAnyBlankAndACommentEndsTheLineEvenInsideAWord)
{
    const TraceRun plain = trace("10 click Puls_Open\n20 keydown 37\n30 end\n");
    // Vertical tab and form feed separate words too, "Puls_Open#" ends the name at the sign, and
    // "37#9" reads as 37.
    const TraceRun odd = trace("10\vclick\fPuls_Open# the cover\n20 keydown 37#9\r\n30\tend \r\n");
    ASSERT_EQ(odd.status, 0) << odd.err;
    EXPECT_EQ(odd.lines, plain.lines);
}

// A stream that can be read once only, as standard input from a pipe.
class OneWayBuffer final : public std::streambuf {
public:
    explicit OneWayBuffer(std::string bytes) : bytes_(std::move(bytes))
    {
        // The read area is the whole string and nothing refills it. Seeking is not overridden, so
        // the base class reports failure. The pointers lead into bytes_, which must stay unchanged
        // while the buffer is in use.
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

private:
    std::string bytes_;
};

TEST(Trace, aScriptThatCanBeReadOnlyOnceRunsAsAFileDoes)
{
    // The second script is bad only in its last line, so the runner must find the fault and still
    // print nothing, without a second pass over the input.
    for (const char* script : {"utc 10:00:00.000\n0 click Puls_Open\n100 click Puls_GameA\n9000 end\n",
                               "0 click Puls_Open\n5 jump\n"}) {
        OneWayBuffer buffer(script);
        std::istream once(&buffer);
        // Checks the premise of the test: if this stream could seek, the comparison below would
        // prove nothing.
        ASSERT_EQ(once.tellg(), std::istream::pos_type(-1)) << "the stream cannot be read again";
        std::ostringstream out, err;
        const int status = runTrace(once, out, err);
        const TraceRun file = trace(script);
        EXPECT_EQ(status, file.status) << script;
        EXPECT_EQ(err.str(), file.err) << script;
        // Puts back the newlines that trace() removed, so the comparison also covers the end of
        // the last line.
        std::string lines;
        for (const std::string& l : file.lines)
            lines += l + '\n';
        EXPECT_EQ(out.str(), lines) << script;
    }
}

TEST(Trace, aCutOfTheConsolesStateIntoAFreshConsoleLeavesTheTraceAsItWas)
{
    // The button pressed at 4000 is never released, so a cut at 4050 falls inside a drag and the
    // move at 4100 depends on the state carried over.
    const std::string script = "utc 10:00:00.000\nmissing .\\SOUND\\OVER.WAV\n0 click Puls_Open\n"
                               "100 down 222 506 left\n300 up 222 506 left\n3500 keydown 37\n3600 keyup 37\n"
                               "4000 down 200 450 left\n4100 move 230 460\n40000 end\n";
    const TraceRun whole = trace(script);
    ASSERT_EQ(whole.status, 0);
    // Before a line's time, at it, between two ticks, while the case is
    // dragged, after the game, after the end.
    for (const std::vector<Millis>& cuts : std::vector<std::vector<Millis>>{
             {0}, {100}, {3201}, {4050}, {39000}, {50000}, {100, 3201, 4050, 20000}}) {
        TraceOptions options;
        options.cutTimes = cuts;
        const TraceRun cut = trace(script, options);
        EXPECT_EQ(cut.status, 0) << cut.err;
        // A cut must add no line of its own and lose none, with several cuts in one run as well as
        // with one.
        EXPECT_EQ(cut.lines, whole.lines) << "cut at " << cuts.front();
    }
}

TEST(Trace, aScriptSavedWithAByteOrderMarkRunsLikeAnyOther)
{
    const TraceRun plain = trace("utc 10:00:00.000\n10 click Puls_Open\n20 end\n");
    // The escape \xBF ends at the u because that is no hexadecimal digit. A script starting with a
    // digit or a letter from a to f would need a split literal here.
    const TraceRun marked = trace("\xEF\xBB\xBFutc 10:00:00.000\n10 click Puls_Open\n20 end\n");
    ASSERT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(marked.lines, plain.lines);
}

TEST(Trace, setupValuesTheStoreRefusesStopTheRunWithStatusTwo)
{
    // One text value and one binary value, because a plantable store takes them through different
    // functions.
    for (const char* script : {"stored HiscoreA 5\n0 end\n", "stored-binary HiscoreB\n0 end\n"}) {
        std::istringstream in(script);
        std::ostringstream out, err;
        TraceOptions options;
        // A store that takes no value, as a store file in a folder nobody can create.
        options.openStore = [] {
            auto store = std::make_unique<testing::MemoryStore>();
            store->refuseEveryWrite();
            return store;
        };
        EXPECT_EQ(runTrace(in, out, err, options), 2) << script;
        // The quoted name is left open after "Hiscore" so that the same text fits both HiscoreA
        // and HiscoreB.
        EXPECT_NE(err.str().find("could not take the setup's stored values: Failed to set data for 'Hiscore"),
                  std::string::npos)
            << err.str();
        EXPECT_TRUE(out.str().empty()) << "nothing runs from values the script did not get";
    }
}

TEST(Trace, startUpReadsTheStoreWithoutRegardToCaseAndOpensEveryChannelAtZero)
{
    const TraceRun run = trace("stored hiscorea 42\nstored HISCOREB 12abc\n0 dump\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.lines[0], "0 sound MPlayer_Music1 open .\\SOUND\\START.WAV");
    EXPECT_EQ(run.lines[6], "0 sound MPlayer_Step open .\\SOUND\\STEP.WAV");
    const std::string state = run.startingWith("0 state ");
    EXPECT_NE(state.find(" HiscoreA=42 "), std::string::npos) << state;
    // "12abc" is not a number as a whole, and counts as 0 rather than 12.
    EXPECT_NE(state.find(" HiscoreB=0 "), std::string::npos) << state;
    EXPECT_NE(state.find(" Modo=3 "), std::string::npos) << state;
    EXPECT_EQ(run.startingWith("0 digits"), "0 digits - - - -");
}

TEST(Trace, aBestScoreOfAnotherTypeIsShownAndStartUpGoesOn)
{
    const TraceRun run = trace("stored-binary HiscoreA\nstored HiscoreB 77\nmissing .\\SOUND\\BIIP.WAV\n0 dump\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.has("0 error Invalid data type for 'HiscoreA'"));
    EXPECT_TRUE(run.has("0 error Cannot open sound file '.\\SOUND\\BIIP.WAV': the file does not exist."));
    // Start-up goes past both errors: the other score is still loaded and another sound still
    // opens.
    EXPECT_NE(run.startingWith("0 state ").find(" HiscoreB=77 "), std::string::npos);
    EXPECT_TRUE(run.has("0 sound MPlayer_Step open .\\SOUND\\STEP.WAV"));
}

TEST(Trace, aRightClickOnTimeRunsItsReleaseBeforeTheMenu)
{
    const TraceRun run = trace("local-offset +60\nutc 11:15:00.000\n10 click Puls_Open\n20 rclick Puls_Time\n21 dump\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_FALSE(run.has("20 hide Puls_Time")); // only the left button moves the picture
    const std::size_t on = run.indexOf("20 timer Timer_Clock on");
    const std::size_t menu = run.indexOf("20 menu");
    // Needed before the comparison below, as a missing timer line would give the size of the list
    // instead of a position.
    ASSERT_LT(on, run.lines.size());
    EXPECT_EQ(menu, on + 1);
    // 11:15 UTC is 12:15 local: the first tick, 1 ms later, shows PM.
    EXPECT_TRUE(run.has("21 tick Timer_Clock"));
    EXPECT_TRUE(run.has("21 timer Timer_Clock interval 1000"));
    EXPECT_EQ(run.startingWith("21 digits"), "21 digits 1 2 1 5");
}

TEST(Trace, theClockTicksEverySecondInVirtualTime)
{
    const TraceRun run = trace("utc 09:59:59.000\n0 click Puls_Open\n0 click Puls_Time\n3000 end\n");
    ASSERT_EQ(run.status, 0);
    for (const char* tick : {"1 tick Timer_Clock", "1001 tick Timer_Clock", "2001 tick Timer_Clock"})
        EXPECT_TRUE(run.has(tick)) << tick;
    EXPECT_TRUE(run.has("1 digit 2 9"));
    EXPECT_TRUE(run.has("1001 digit 1 1")); // 10:00 arrives at the next tick
    EXPECT_TRUE(run.has("1001 digit 2 0"));
    // The clock passes 10:00 at 1000 ms but shows it at the tick of 1001. The next tick after 2001
    // would be 3001, past the end.
    EXPECT_EQ(run.lines.back(), "3000 digits 1 0 0 0");
}

TEST(Trace, dragsPrintEachMoveOfTheWindow)
{
    const TraceRun run = trace("0 down 10 20 left\n5 move 15 27\n6 up 15 27 left\n7 move 40 40\n");
    ASSERT_EQ(run.status, 0);
    // The pointer moves by 5 and 7 from where it was pressed. The top changes first, then the left
    // edge from -400 to -395, which gives two lines.
    const std::size_t top = run.indexOf("5 window -400 7");
    ASSERT_LT(top, run.lines.size());
    EXPECT_EQ(run.lines[top + 1], "5 window -395 7");
    // Nothing may follow: the release prints no line, and the move at 7 comes with no button held.
    EXPECT_EQ(run.lines.size(), top + 2);
}

TEST(Trace, theMenusShortcutKeysNeverReachTheConsoleAndEndStops)
{
    const TraceRun run = trace("0 keydown 27\n0 keyup 27\n5 end\n6 click Puls_Open\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.lines.back(), "5 digits - - - -");
    EXPECT_FALSE(run.has("6 hide Im_BaseTop"));
}

// Times of the lines that start with prefix (after the time).
std::vector<long> timesOf(const TraceRun& run, const std::string& what)
{
    std::vector<long> times;
    for (const std::string& l : run.lines) {
        const auto space = l.find(' ');
        // The whole rest of the line must equal what, so a search for a score of 12 does not find
        // 120.
        if (l.compare(space + 1, std::string::npos, what) == 0)
            times.push_back(std::stol(l.substr(0, space)));
    }
    return times;
}

TEST(Trace, aGameLeftAloneEndsAfterThreeMissesWithItsScoreSavedAndTheBlinking)
{
    const TraceRun run = trace("utc 10:00:00.000\nstored HiscoreA 1\n0 click Puls_Open\n"
                               "100 click Puls_GameA\n60000 end\n");
    ASSERT_EQ(run.status, 0);
    // The start walk: a step every 375 ms from 300 ms after the release.
    EXPECT_EQ(timesOf(run, "tick Timer_MusicaIniziale"),
              (std::vector<long>{400, 775, 1150, 1525, 1900, 2275, 2650, 3025}));
    // Three misses, each followed by the eleven steps of the dance.
    EXPECT_EQ(timesOf(run, "tick Timer_MusicaMiss2").size(), 33u);
    // Play resumes after the first and second miss; the third leads to the game over.
    EXPECT_EQ(timesOf(run, "tick Timer_RiprendiGioco").size(), 2u);
    const std::vector<long> over = timesOf(run, "tick Timer_Over");
    ASSERT_EQ(over.size(), 1u);
    const std::string state = run.startingWith("60000 state ");
    const auto scoreAt = state.find(" Score=");
    // " Score=" has 7 characters, so the value starts at scoreAt + 7 and runs to the next space.
    // With scoreAt 20 and that space at 30, it is 3 characters long.
    const std::string score = state.substr(scoreAt + 7, state.find(' ', scoreAt + 1) - scoreAt - 7);
    // The stored best is 1, so only a higher score is saved as the new one below.
    ASSERT_GT(std::stoi(score), 1) << "a catch by the tick alone is expected in this game";
    // Saved exactly once, in the same millisecond as the game over.
    EXPECT_EQ(timesOf(run, "store HiScoreA " + score), std::vector<long>{over[0]});
    EXPECT_NE(state.find(" HiscoreA=" + score + " "), std::string::npos);
    EXPECT_NE(state.find(" In_Gioco=0 "), std::string::npos);
    // The first blink 3750 ms after the game over, then one every 800 ms.
    const std::vector<long> blinks = timesOf(run, "tick Timer_Lampeggio");
    ASSERT_GE(blinks.size(), 3u);
    EXPECT_EQ(blinks[0], over[0] + 3750);
    EXPECT_EQ(blinks[1], blinks[0] + 800);
    EXPECT_EQ(blinks[2], blinks[1] + 800);
}

} // namespace
} // namespace mombaro
