#pragma once
// Test doubles for the console's outward interfaces.

#include "game/console.h"
#include "platform/error.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace mombaro::testing {

class FakeSound final : public SoundBackend {
public:
    std::set<std::string> missing; // files whose open fails
    std::vector<std::string> calls;

    void open(Channel c, std::string_view file) override
    {
        calls.push_back(name(c) + " open " + std::string(file));
        if (missing.count(std::string(file)))
            throw ConsoleError("Cannot open sound file '" + std::string(file) + "': the file does not exist");
    }
    void play(Channel c) override { calls.push_back(name(c) + " play"); }
    void stop(Channel c) override { calls.push_back(name(c) + " stop"); }
    void rewind(Channel c) override { calls.push_back(name(c) + " rewind"); }

private:
    static std::string name(Channel c) { return std::string(kChannelNames[static_cast<std::size_t>(c)]); }
};

class FakeStore final : public ScoreStore {
public:
    std::map<std::string, std::int32_t> values;
    std::set<std::string> notText;
    std::vector<std::string> reads;

    std::int32_t readInteger(std::string_view, std::string_view name, std::int32_t def) override
    {
        reads.emplace_back(name);
        if (notText.count(std::string(name)))
            throw ConsoleError("Invalid data type for '" + std::string(name) + "'");
        auto it = values.find(std::string(name));
        return it == values.end() ? def : it->second;
    }
    void writeInteger(std::string_view, std::string_view name, std::int32_t value) override
    {
        values[std::string(name)] = value;
    }
};

class FakeClock final : public WallClock {
public:
    TimeOfDay utc{};
    TimeOfDay local{};
    TimeOfDay utcNow() override { return utc; }
    TimeOfDay localNow() override { return local; }
};

class RecordingObserver final : public ConsoleObserver {
public:
    std::vector<std::string> errors;
    std::vector<std::pair<int, int>> moves;
    std::vector<std::string> events; // timers, menu and splash, in order
    int splashes = 0;
    std::vector<std::string> shownAndHidden; // "+Name" / "-Name"

    void visibilityChanged(ElementId id, bool visible) override
    {
        shownAndHidden.push_back((visible ? "+" : "-") + std::string(element(id).name));
    }

    void error(const std::string& text) override { errors.push_back(text); }
    void windowMoved(int left, int top) override { moves.emplace_back(left, top); }
    void contextMenuRequested() override { events.push_back("menu"); }
    void splashRequested() override { ++splashes; }
    void timerChanged(const IntervalTimer& t, TimerChange c) override
    {
        events.push_back(t.name() + (c == TimerChange::Enabled    ? " on"
                                     : c == TimerChange::Disabled ? " off"
                                                                  : " interval " + std::to_string(t.interval())));
    }
};

// A console with every double wired in.
struct ConsoleFixture {
    FakeSound sound;
    FakeStore store;
    FakeClock clock;
    RecordingObserver observer;
    Console console{{sound, store, clock}, &observer};

    bool lit(std::string_view name) const { return console.screen().visible(elementId(name)); }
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

} // namespace mombaro::testing
