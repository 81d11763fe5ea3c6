// Ten virtual hours of seeded random players, with the console's invariants
// checked before every timer handler and after every input: whatever order
// of presses, keys and timers a player makes, the state stays one the game
// can be in.
#include "fakes.h"
#include "recording_sound.h"
#include "virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace mombaro {
namespace {

using testing::MemoryStore;
using testing::RecordingSound;
using testing::VirtualWallClock;

// Checks the invariants whenever a timer is about to run its handler.
class InvariantWatch final : public ConsoleObserver {
public:
    explicit InvariantWatch(const Console*& console) : console_(console) {}

    void timerTick(const IntervalTimer&) override { check("before a timer"); }
    void error(const std::string& text) override { errors.push_back(text); }

    void check(const char* when)
    {
        const Console& c = *console_;
        const GameState& s = c.state();
        std::ostringstream where;
        where << when << " at " << c.now() << " ms: " << describe(s);
        const std::string at = where.str();
        ++checks;

        ASSERT_TRUE(!s.Comandi_Attivi || s.In_Gioco) << at;
        ASSERT_GE(s.Score, 0) << at;
        ASSERT_LE(s.Score, 999) << at;
        ASSERT_GE(s.Livello, 0) << at;
        ASSERT_LE(s.Livello, 9) << at;
        ASSERT_GE(s.Punti_Livello, 0) << at;
        ASSERT_LE(s.Punti_Livello, 9) << at;
        ASSERT_LE(s.Vite, 3) << at;
        ASSERT_TRUE(s.Punti_Presa == 0 || s.Punti_Presa == 1 || s.Punti_Presa == 2) << at;
        ASSERT_TRUE(s.Modo >= 0 && s.Modo <= 3) << at;
        ASSERT_GE(s.HiscoreA, bestA) << "a best score never goes down; " << at;
        ASSERT_GE(s.HiscoreB, bestB) << "a best score never goes down; " << at;
        bestA = s.HiscoreA;
        bestB = s.HiscoreB;
        if (s.Rarita_Fiamme != 0) { // a game has been started
            ASSERT_EQ(s.Rarita_Fiamme, 12 - s.Livello) << at;
            ASSERT_EQ(c.timer(TimerId::Gioco).interval(), 650 - 24 * s.Livello) << at;
        }
        if (!s.Comandi_Attivi)
            return;

        // In play: one juggler at his position, each pineapple shown at its
        // row, and never two flames level with each other. (Other pineapple
        // segments may be lit: a catch made by an arrow key during the start
        // walk, or the leftovers of a game ended by a release alone, which
        // does not clear the screen.)
        ASSERT_TRUE(s.Posizione >= 1 && s.Posizione <= 4) << at;
        for (int p = 1; p <= kPositions; ++p)
            ASSERT_EQ(lit(testing::tables().Tab_Posizioni[p].body), p == s.Posizione) << "body " << p << "; " << at;
        for (int col = 1; col <= kColumns; ++col) {
            const int row = s.Altezza_Anan[col];
            ASSERT_TRUE(row >= 1 && row <= 5) << "column " << col << "; " << at;
            ASSERT_TRUE(lit(testing::tables().Tab_Anan[col][row])) << "column " << col << "; " << at;
            ASSERT_TRUE(s.Meta_Anan[col] >= 1 && s.Meta_Anan[col] <= 6) << at;
        }
        for (int r = 1; r <= kRows; ++r)
            ASSERT_FALSE(lit(testing::tables().Tab_Fiamma[1][r]) && lit(testing::tables().Tab_Fiamma[2][r])) << "row " << r << "; " << at;
    }

    std::vector<std::string> errors;
    long checks = 0;
    std::int32_t bestA = 0;
    std::int32_t bestB = 0;

private:
    bool lit(ElementId id) const { return console_->screen().visible(id); }
    const Console*& console_;
};

struct Point {
    int x, y;
};
constexpr Point kGameA{222, 506}, kGameB{262, 506}, kTime{300, 506}, kAcl{242, 546}, kCase{200, 450};

class Player {
public:
    Player(Console& console, InvariantWatch& watch, std::uint32_t seed)
        : console_(console), watch_(watch), random_(seed)
    {
    }

    void playFor(Millis length)
    {
        wait(0, 2000);
        click({191, 299}); // the cover
        while (console_.now() < length) {
            const int roll = pick(0, 99);
            if (roll < 70)
                game();
            else if (roll < 82)
                press(kTime, button(), pick(0, 2000));
            else if (roll < 88)
                press(kAcl, MouseButton::Left, pick(0, 800));
            else
                drag();
            wait(100, 3000);
        }
    }

private:
    void game()
    {
        press(pick(0, 1) ? kGameA : kGameB, pick(0, 9) < 8 ? MouseButton::Left : button(), pick(0, 1500));
        for (int moves = pick(5, 150); moves > 0; --moves) {
            wait(30, 900);
            const int roll = pick(0, 99);
            if (roll < 88) {
                arrow();
            } else if (roll < 94) {
                press(pick(0, 1) ? kGameA : kTime, MouseButton::Left, pick(0, 300));
            } else if (roll < 97) {
                input([&] { console_.keyUp(pick(0, 1) ? 16 : 65); });
            } else if (roll < 99) {
                drag();
            } else {
                press(kAcl, MouseButton::Left, pick(0, 500));
                return;
            }
        }
        wait(0, 40000); // left alone, the game ends by itself
    }

    void arrow()
    {
        const int key = pick(0, 1) ? 37 : 39;
        input([&] { console_.keyDown(key); });
        for (int repeats = pick(0, 3); repeats > 0; --repeats) {
            wait(30, 60);
            input([&] { console_.keyDown(key); });
        }
        wait(0, 200);
        input([&] { console_.keyUp(key); });
    }

    void drag()
    {
        const MouseButton b = pick(0, 4) ? MouseButton::Left : MouseButton::Right;
        Point p = kCase;
        input([&] { console_.mouseDown(p.x, p.y, b); });
        for (int moves = pick(1, 3); moves > 0; --moves) {
            wait(5, 60);
            p = {p.x + pick(-40, 40), p.y + pick(-40, 40)};
            input([&] { console_.mouseMove(p.x, p.y); });
        }
        input([&] { console_.mouseUp(p.x, p.y, b); });
    }

    void click(Point p)
    {
        input([&] {
            console_.mouseDown(p.x, p.y, MouseButton::Left);
            console_.mouseUp(p.x, p.y, MouseButton::Left);
        });
    }

    void press(Point p, MouseButton b, int holdMs)
    {
        input([&] { console_.mouseDown(p.x, p.y, b); });
        wait(holdMs, holdMs);
        input([&] { console_.mouseUp(p.x, p.y, b); });
    }

    template <typename Input> void input(Input in)
    {
        in();
        watch_.check("after an input");
    }

    void wait(int low, int high) { console_.runUntil(console_.now() + pick(low, high)); }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    MouseButton button()
    {
        static constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
        return kButtons[pick(0, 2)];
    }

    Console& console_;
    InvariantWatch& watch_;
    std::mt19937 random_;
};

class Soak : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Soak, anHourOfRandomPlayKeepsEveryInvariant)
{
    const Console* current = nullptr;
    RecordingSound sound;
    MemoryStore store;
    // The time of day moves on with virtual time, so every reseed draws anew.
    VirtualWallClock clock(Millis{GetParam()} * 7919 % (24 * 3600 * 1000), 0);
    clock.elapsed = [&current] { return current ? current->now() : Millis{0}; };
    InvariantWatch watch(current);
    Console console({sound, store, clock}, &watch);
    current = &console;
    console.create();
    console.activate();

    Player(console, watch, GetParam()).playFor(Millis{3600} * 1000);

    EXPECT_TRUE(watch.errors.empty()) << watch.errors.front();
    EXPECT_GT(watch.checks, 10000) << "the player hardly played";
    // What the store holds is what the console shows as the best scores.
    EXPECT_EQ(store.readInteger("HiScoreA", 0), console.state().HiscoreA);
    EXPECT_EQ(store.readInteger("HiScoreB", 0), console.state().HiscoreB);
}

INSTANTIATE_TEST_SUITE_P(TenPlayers, Soak, ::testing::Range<std::uint32_t>(1, 11),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace mombaro
