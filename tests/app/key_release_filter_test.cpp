// A key release is held for the repeat-pair window: a press of the same key
// at the same timestamp cancels it, anything else lets it through, and its
// window ending delivers it, not a millisecond before.
#include "app/key_release_filter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mombaro {
namespace {

// Each case is a list of steps on a time line written by hand, with no clock or timer running.
// run() turns a step into one call of the filter and returns the key-up the filter hands over,
// which the test compares with the step's keyUp; after the last step the deadline shows whether a
// release is still held.
constexpr int kLeft = 1;
constexpr int kRight = 2;
// Typed as an optional so that it can stand in the tables and be compared directly with what the
// filter returns.
constexpr std::optional<int> kNone;

enum class Act { Press, Release, RepeatRelease, Expire, Flush };

// The two times are used differently: at runs on and is measured against the window, while stamp
// is only compared for being equal.
struct Step {
    Act act;
    // Presses and flushes do not pass it to the filter; there it only helps the reader follow the
    // case.
    std::int64_t at;          // the filter's time
    int key = 0;              // presses and releases
    std::uint64_t stamp = 0;  // the event's timestamp
    std::optional<int> keyUp; // what the step must give to deliver
};

struct FilterCase {
    const char* name;
    std::vector<Step> steps;
    // Empty when nothing may still be held at the end, so a case also fails if a release is left
    // waiting.
    std::optional<std::int64_t> dueAfter; // the deadline left at the end
};

// The result is the key-up to deliver now, before the press or release that was passed in.
std::optional<int> run(KeyReleaseFilter& filter, const Step& s)
{
    switch (s.act) {
    case Act::Press: return filter.press(s.key, s.stamp);
    case Act::Release: return filter.release(s.key, s.stamp, false, s.at);
    case Act::RepeatRelease: return filter.release(s.key, s.stamp, true, s.at);
    case Act::Expire: return filter.expire(s.at);
    case Act::Flush: return filter.flush();
    }
    // Reached only by a value outside the enum; each named act has returned by now.
    return kNone;
}

TEST(KeyReleaseFilter, holdsAReleaseForThirtyMsWaitingForItsRepeatPress)
{
    // A release at 100 is due at 130: expiring at 129 gives nothing, at 130 gives the key, and at
    // 131 nothing again, as it is delivered once. A second release at 120 pushes out the first and
    // starts a window of its own, hence 150. A release marked as a repeat is dropped without
    // touching the one held, whose deadline stays 130.
    const FilterCase cases[] = {
        {"pairWithinTheWindow",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::Press, 100, kLeft, 40, kNone}, {Act::Expire, 200, 0, 0, kNone}},
         std::nullopt},
        {"pairArrivingLateInTheWindow",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::Expire, 129, 0, 0, kNone}, {Act::Press, 129, kLeft, 40, kNone}},
         std::nullopt},
        {"noPressDeliversWhenTheWindowEnds",
         {{Act::Release, 100, kLeft, 40, kNone},
          {Act::Expire, 100, 0, 0, kNone},
          {Act::Expire, 129, 0, 0, kNone},
          {Act::Expire, 130, 0, 0, kLeft},
          {Act::Expire, 131, 0, 0, kNone}},
         std::nullopt},
        {"aLateTimerStillDeliversOnce",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::Expire, 500, 0, 0, kLeft}, {Act::Expire, 501, 0, 0, kNone}},
         std::nullopt},
        {"pressAfterTheWindowEndedIsAKeyOfItsOwn",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::Expire, 130, 0, 0, kLeft}, {Act::Press, 130, kLeft, 40, kNone}},
         std::nullopt},
        {"anotherKeyDeliversTheReleaseFirst",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::Press, 110, kRight, 40, kLeft}, {Act::Expire, 200, 0, 0, kNone}},
         std::nullopt},
        {"theSameKeyAtAnotherTimestampDeliversTheReleaseFirst",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::Press, 110, kLeft, 41, kLeft}},
         std::nullopt},
        {"aSecondReleaseDeliversTheFirstAndWaitsAnew",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::Release, 120, kRight, 60, kLeft}, {Act::Expire, 149, 0, 0, kNone}},
         150},
        {"aReleaseMarkedAsARepeatIsDropped",
         {{Act::RepeatRelease, 100, kLeft, 40, kNone}, {Act::Expire, 200, 0, 0, kNone}, {Act::Flush, 200, 0, 0, kNone}},
         std::nullopt},
        {"aMarkedRepeatLeavesTheHeldReleaseWaiting",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::RepeatRelease, 110, kRight, 50, kNone}},
         130},
        {"losingTheFocusDeliversAtOnce",
         {{Act::Release, 100, kLeft, 40, kNone}, {Act::Flush, 101, 0, 0, kLeft}, {Act::Expire, 130, 0, 0, kNone}},
         std::nullopt},
        {"losingTheFocusWithNothingHeld", {{Act::Flush, 100, 0, 0, kNone}}, std::nullopt},
    };
    for (const FilterCase& c : cases) {
        // A new filter for each case, so nothing held at the end of one can leak into the next.
        KeyReleaseFilter filter;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(run(filter, c.steps[i]), c.steps[i].keyUp) << c.name << ", step " << i + 1;
        EXPECT_EQ(filter.deadline(), c.dueAfter) << c.name;
    }
}

TEST(KeyReleaseFilter, aHeldReleaseIsDueThirtyMsAfterItArrived)
{
    KeyReleaseFilter filter;
    EXPECT_EQ(filter.deadline(), std::nullopt);
    EXPECT_EQ(filter.release(kLeft, 40, false, 1000), kNone);
    // 1000 + 30: the window counts from the time of arrival, and the event's timestamp of 40 has
    // no part in it.
    EXPECT_EQ(filter.deadline(), 1030);
}

} // namespace
} // namespace mombaro
