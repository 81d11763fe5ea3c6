#pragma once
// The console with its doubles wired in, and helpers for setting up games.
// The doubles of sound, store and time are the shared ones of tests/doubles.

#include "console_probe.h"
#include "game/console.h"
#include "game/random.h"
#include "memory_store.h"
#include "recording_sound.h"
#include "state_changes.h"
#include "virtual_wall_clock.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mombaro::testing {

class RecordingObserver final : public ConsoleObserver {
public:
    std::vector<std::string> errors;
    std::vector<std::pair<int, int>> moves;
    std::vector<std::string> events; // timers and the menu, in order
    int splashes = 0;
    std::vector<std::string> shownAndHidden; // "+Name" / "-Name"

    void visibilityChanged(ElementId id, bool visible) override
    {
        shownAndHidden.push_back((visible ? "+" : "-") + std::string(element(id).name));
    }

    void error(const std::string& text) override { errors.push_back(text); }
    void windowMoved(int left, int top) override { moves.emplace_back(left, top); }
    void contextMenuRequested() override { events.push_back("menu"); }
    void menuChosen(MenuAction action) override { events.push_back("choose " + std::string(menuActionName(action))); }
    void splashRequested() override { ++splashes; }
    void timerChanged(const IntervalTimer& t, TimerChange c) override
    {
        events.push_back(t.name() + (c == TimerChange::Enabled    ? " on"
                                     : c == TimerChange::Disabled ? " off"
                                                                  : " interval " + std::to_string(t.interval())));
    }
};

// The segment tables every console fills (they never change).
inline const SegmentTables& tables()
{
    static const SegmentTables filled = SegmentTables::fill();
    return filled;
}

// A console with every double wired in.
struct ConsoleFixture {
    RecordingSound sound;
    MemoryStore store;
    VirtualWallClock clock;
    RecordingObserver observer;
    Console console{{sound, store, clock}, &observer};

    // The best scores in the store before start-up, under the names the
    // console reads.
    void storeBestScores(std::int32_t a, std::int32_t b)
    {
        store.plantText("HiscoreA", std::to_string(a));
        store.plantText("HiscoreB", std::to_string(b));
    }
    // Sets up a situation: the console's whole state as it stands, changed by
    // `change`, restored into it.
    template <typename Change> void arrange(Change change) { testing::arrange(console, change); }
    bool lit(std::string_view name) const { return console.screen().visible(elementId(name)); }
    // The areas to repaint since the last call.
    std::vector<Rect> changedAreas()
    {
        std::vector<Rect> areas;
        console.takeChangedAreas(areas);
        return areas;
    }
    std::string digits() const
    {
        std::string text;
        for (int place = 1; place <= kDigitPlaces; ++place) {
            const int d = console.screen().digit(place);
            text += d == kNoDigit ? '-' : char('0' + d);
        }
        return text;
    }
    void clickAt(std::string_view name, MouseButton button = MouseButton::Left)
    {
        const Rect& r = element(elementId(name)).place;
        console.mouseDown(r.left + r.width / 2, r.top + r.height / 2, button);
        console.mouseUp(r.left + r.width / 2, r.top + r.height / 2, button);
    }
    void startAndOpen()
    {
        console.create();
        console.activate();
        clickAt("Puls_Open");
    }
};


// The game's segments by number: columns 1..3 (S, C, D), sides 1..2 (S, D),
// rows 1..7, positions 1..4; a juggler part is "" (body), "_BrS", "_GsxG"...
inline std::string pineappleName(int column, int row)
{
    return std::string("Im_Anan") + "SCD"[column - 1] + std::to_string(row);
}
inline std::string flameName(int side, int row)
{
    return std::string("Im_Fiamma") + "SD"[side - 1] + std::to_string(row);
}
inline std::string jugglerName(int position, std::string_view part)
{
    return "Im_Gogo" + std::to_string(position) + std::string(part);
}
inline std::string barrelName(int position) { return "Im_Botte" + std::to_string(position); }

// The first time of day (from midnight on) whose random seed satisfies
// `wanted`, which receives the seed by value and makes its own draws from it.
template <typename Wanted> TimeOfDay timeOfDayWhere(Wanted wanted)
{
    for (Millis ms = 0; ms < Millis{24} * 3600 * 1000; ++ms) {
        const TimeOfDay t = timeOfDayAt(ms);
        if (wanted(seedFromTimeOfDay(t)))
            return t;
    }
    throw std::logic_error("no time of day gives these draws");
}

// A console on which games are played and set up by hand.
struct GameFixture : ConsoleFixture {
    static constexpr Millis kStep8 = 2925; // last start step, after a release at 0

    // Opens the cover if needed, clicks the game's button and runs the start
    // sequence to its last step; returns the time of that step.
    Millis startGame(std::string_view button = "Puls_GameA")
    {
        if (!console.state().Aperto)
            startAndOpen();
        clickAt(button);
        const Millis step8 = console.now() + kStep8;
        console.runUntil(step8);
        return step8;
    }

    // The juggler alone at `position` in the play pose: arm down, left leg
    // down, right leg up.
    void placeJuggler(int position)
    {
        arrange([position](ConsoleState& s) {
            for (int p = 1; p <= kPositions; ++p) {
                for (ElementId id : tables().Tab_Posizioni[static_cast<std::size_t>(p)].all())
                    s.screen.visible[static_cast<std::size_t>(id)] = false;
            }
            for (std::string_view part : {"", "_BrG", "_GsxG", "_GdxS"})
                testing::setLit(s, jugglerName(position, part), true);
            testing::setLit(s, barrelName(position), true);
            s.game.Posizione = position;
        });
    }

    // The pineapple of `column` alone in its column at `row` (0: none shown).
    void putPineapple(int column, int row, int target)
    {
        arrange([=](ConsoleState& s) {
            for (int r = 1; r <= kRows; ++r)
                testing::setLit(s, pineappleName(column, r), r == row);
            s.game.Altezza_Anan[static_cast<std::size_t>(column)] = row;
            s.game.Meta_Anan[static_cast<std::size_t>(column)] = target;
        });
    }

    // Exactly these flames, as (side, row).
    void putFlames(std::initializer_list<std::pair<int, int>> flames)
    {
        const std::vector<std::pair<int, int>> wanted(flames);
        arrange([&wanted](ConsoleState& s) {
            for (int side = 1; side <= kSides; ++side) {
                for (int row = 1; row <= kRows; ++row)
                    testing::setLit(s, flameName(side, row),
                           std::find(wanted.begin(), wanted.end(), std::pair{side, row}) != wanted.end());
            }
        });
    }

    void setLit(std::string_view name, bool visible)
    {
        arrange([=](ConsoleState& s) { testing::setLit(s, name, visible); });
    }

    std::set<std::string> litOf(const std::vector<std::string>& names) const
    {
        std::set<std::string> on;
        for (const std::string& n : names) {
            if (lit(n))
                on.insert(n);
        }
        return on;
    }
    std::set<std::string> litFlames() const
    {
        std::vector<std::string> all;
        for (int s = 1; s <= kSides; ++s) {
            for (int r = 1; r <= kRows; ++r)
                all.push_back(flameName(s, r));
        }
        return litOf(all);
    }
    std::set<std::string> litPineapples() const
    {
        std::vector<std::string> all;
        for (int c = 1; c <= kColumns; ++c) {
            for (int r = 1; r <= kRows; ++r)
                all.push_back(pineappleName(c, r));
        }
        return litOf(all);
    }
    // Every lit segment of the juggler, at any position.
    std::set<std::string> litJuggler() const
    {
        std::vector<std::string> all;
        for (int p = 1; p <= kPositions; ++p) {
            for (ElementId id : tables().Tab_Posizioni[static_cast<std::size_t>(p)].all())
                all.emplace_back(element(id).name);
        }
        return litOf(all);
    }

    // The sound calls made since `mark` (a size of sound.calls taken before).
    std::vector<std::string> soundsSince(std::size_t mark) const
    {
        return {sound.calls.begin() + static_cast<std::ptrdiff_t>(mark), sound.calls.end()};
    }
};

} // namespace mombaro::testing
