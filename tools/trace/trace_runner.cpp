#include "trace_runner.h"

#include "game/console.h"
#include "memory_store.h"
#include "platform/error.h"
#include "recording_sound.h"
#include "virtual_wall_clock.h"

#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace mombaro {
namespace {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TracePrinter final : public ConsoleObserver {
public:
    TracePrinter(std::ostream& out, const Console*& console) : out_(out), console_(console) {}

    void visibilityChanged(ElementId id, bool visible) override
    {
        line() << (visible ? "show " : "hide ") << element(id).name << '\n';
    }
    void digitChanged(int place, int digit) override
    {
        line() << "digit " << place << ' ' << digitText(digit) << '\n';
    }
    void timerChanged(const IntervalTimer& timer, TimerChange change) override
    {
        line() << "timer " << timer.name() << ' ';
        switch (change) {
        case TimerChange::Enabled: out_ << "on\n"; break;
        case TimerChange::Disabled: out_ << "off\n"; break;
        case TimerChange::Interval: out_ << "interval " << timer.interval() << '\n'; break;
        }
    }
    void timerTick(const IntervalTimer& timer) override { line() << "tick " << timer.name() << '\n'; }
    void soundCalled(Channel channel, SoundCall call, std::string_view fileName) override
    {
        line() << "sound " << kChannelNames[static_cast<std::size_t>(channel)] << ' ';
        switch (call) {
        case SoundCall::Open: out_ << "open " << fileName << '\n'; break;
        case SoundCall::Play: out_ << "play\n"; break;
        case SoundCall::Stop: out_ << "stop\n"; break;
        case SoundCall::Rewind: out_ << "rewind\n"; break;
        }
    }
    void storeWritten(std::string_view name, std::string_view text) override
    {
        line() << "store " << name << ' ' << text << '\n';
    }
    void error(const std::string& text) override { line() << "error " << text << '\n'; }
    void windowMoved(int left, int top) override { line() << "window " << left << ' ' << top << '\n'; }
    void contextMenuRequested() override { line() << "menu\n"; }

    void dump()
    {
        const Console& c = *console_;
        line() << "state " << describe(c.state()) << '\n';
        line() << "shown";
        for (ElementId id = 0; id < kElementCount; ++id) {
            if (c.screen().visible(id))
                out_ << ' ' << element(id).name;
        }
        out_ << '\n';
        line() << "digits";
        for (int place = 1; place <= kDigitPlaces; ++place)
            out_ << ' ' << digitText(c.screen().digit(place));
        out_ << '\n';
    }

private:
    static std::string digitText(int digit) { return digit == kNoDigit ? "-" : std::to_string(digit); }
    std::ostream& line() { return out_ << (console_ ? console_->now() : 0) << ' '; }

    std::ostream& out_;
    const Console*& console_;
};

struct Setup {
    Millis utc = 0;
    int localOffset = 0;
    std::vector<std::pair<std::string, std::string>> stored;
    std::vector<std::string> storedBinary;
    std::set<std::string> missing;
    bool unwritable = false;
};

struct TimedLine {
    int number;
    Millis time;
    std::string verb;
    std::vector<std::string> args;
};

int toInt(const std::string& text, const char* what)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string("bad ") + what + " '" + text + "'");
}

Millis parseClock(const std::string& text)
{
    int h = 0, m = 0, s = 0, ms = 0;
    char c1 = 0, c2 = 0, c3 = 0;
    std::istringstream in(text);
    if (!(in >> h >> c1 >> m >> c2 >> s >> c3 >> ms) || c1 != ':' || c2 != ':' || c3 != '.'
        || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999
        || text.size() != 12)
        throw ScriptError("bad time of day '" + text + "' (HH:MM:SS.mmm)");
    return ((Millis{h} * 60 + m) * 60 + s) * 1000 + ms;
}

MouseButton parseButton(const std::string& text)
{
    if (text == "left") return MouseButton::Left;
    if (text == "right") return MouseButton::Right;
    if (text == "middle") return MouseButton::Middle;
    throw ScriptError("bad mouse button '" + text + "'");
}

void expectArgs(const std::vector<std::string>& args, std::size_t count, const std::string& verb)
{
    if (args.size() != count)
        throw ScriptError("'" + verb + "' takes " + std::to_string(count) + " argument(s)");
}

void parse(std::istream& script, Setup& setup, std::vector<TimedLine>& timed)
{
    std::string raw;
    int number = 0;
    Millis lastTime = 0;
    while (std::getline(script, raw)) {
        ++number;
        try {
            // A script saved with a byte-order mark reads like any other.
            if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0)
                raw.erase(0, 3);
            if (const auto hash = raw.find('#'); hash != std::string::npos)
                raw.erase(hash);
            std::istringstream in(raw);
            std::vector<std::string> words;
            for (std::string w; in >> w;)
                words.push_back(w);
            if (words.empty())
                continue;
            const std::string& head = words[0];
            auto digitAt = [&head](std::size_t i) {
                return i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])) != 0;
            };
            // A line that starts with a number, negative or not, is a timed line.
            const bool isTimed = digitAt(0) || (head[0] == '-' && digitAt(1));
            if (!isTimed) {
                if (!timed.empty())
                    throw ScriptError("setup line '" + head + "' after a timed line");
                std::vector<std::string> args(words.begin() + 1, words.end());
                if (head == "utc") {
                    expectArgs(args, 1, head);
                    setup.utc = parseClock(args[0]);
                } else if (head == "local-offset") {
                    expectArgs(args, 1, head);
                    if (args[0].empty() || (args[0][0] != '+' && args[0][0] != '-'))
                        throw ScriptError("local-offset needs a sign");
                    setup.localOffset = toInt(args[0], "offset");
                } else if (head == "stored") {
                    if (args.size() < 2)
                        throw ScriptError("'stored' takes a name and a text");
                    // The text is the rest of the line after the name.
                    const auto nameAt = raw.find(args[0], raw.find("stored") + 6);
                    auto textAt = raw.find_first_not_of(" \t", nameAt + args[0].size());
                    std::string text = raw.substr(textAt);
                    text.erase(text.find_last_not_of(" \t\r") + 1);
                    setup.stored.emplace_back(args[0], text);
                } else if (head == "stored-binary") {
                    expectArgs(args, 1, head);
                    setup.storedBinary.push_back(args[0]);
                } else if (head == "missing") {
                    expectArgs(args, 1, head);
                    setup.missing.insert(args[0]);
                } else if (head == "unwritable") {
                    expectArgs(args, 0, head);
                    setup.unwritable = true;
                } else {
                    throw ScriptError("unknown setup line '" + head + "'");
                }
                continue;
            }
            const Millis time = toInt(head, "time");
            if (time < 0)
                throw ScriptError("time " + head + " lies before the start (0)");
            if (time < lastTime)
                throw ScriptError("time goes back from " + std::to_string(lastTime));
            lastTime = time;
            if (words.size() < 2)
                throw ScriptError("a timed line needs a verb");
            TimedLine line{number, time, words[1], {words.begin() + 2, words.end()}};
            const std::string& v = line.verb;
            if (v == "down" || v == "up") {
                expectArgs(line.args, 3, v);
                toInt(line.args[0], "x");
                toInt(line.args[1], "y");
                parseButton(line.args[2]);
            } else if (v == "move") {
                expectArgs(line.args, 2, v);
                toInt(line.args[0], "x");
                toInt(line.args[1], "y");
            } else if (v == "click" || v == "rclick") {
                expectArgs(line.args, 1, v);
                if (!findElement(line.args[0]))
                    throw ScriptError("no element named '" + line.args[0] + "'");
            } else if (v == "keydown" || v == "keyup") {
                expectArgs(line.args, 1, v);
                toInt(line.args[0], "virtual-key code");
            } else if (v == "dump" || v == "end") {
                expectArgs(line.args, 0, v);
            } else {
                throw ScriptError("unknown verb '" + v + "'");
            }
            timed.push_back(std::move(line));
        } catch (const ScriptError& e) {
            throw ScriptError("line " + std::to_string(number) + ": " + e.what());
        }
    }
    if (script.bad())
        throw ScriptError("the script could not be read to its end");
}

} // namespace

int runTrace(std::istream& script, std::ostream& out, std::ostream& err, const TraceOptions& options)
{
    Setup setup;
    std::vector<TimedLine> timed;
    try {
        parse(script, setup, timed);
    } catch (const ScriptError& e) {
        err << "mombaro-trace: " << e.what() << '\n';
        return 2;
    }

    std::unique_ptr<testing::PlantableStore> store;
    try {
        store = options.openStore ? options.openStore() : std::make_unique<testing::MemoryStore>();
        for (const auto& [name, text] : setup.stored)
            store->plantText(name, text);
        for (const auto& name : setup.storedBinary)
            store->plantNonText(name);
    } catch (const std::exception& e) {
        // The run would not start from the values the script asked for.
        err << "mombaro-trace: the store could not take the setup's stored values: " << e.what() << '\n';
        return 2;
    }
    if (setup.unwritable)
        store->refuseEveryWrite();

    // The time of day follows virtual time from the script's starting moment;
    // opening a sound file succeeds unless the script named it missing.
    const Console* console = nullptr;
    testing::VirtualWallClock clock(setup.utc, setup.localOffset);
    clock.elapsed = [&console] { return console ? console->now() : 0; };
    testing::RecordingSound sound;
    sound.missing = setup.missing;
    TracePrinter printer(out, console);
    Console c({sound, *store, clock}, &printer);
    console = &c;

    c.create();
    c.activate();
    for (const TimedLine& line : timed) {
        c.runUntil(line.time);
        const auto& a = line.args;
        const std::string& v = line.verb;
        if (v == "down") {
            c.mouseDown(toInt(a[0], "x"), toInt(a[1], "y"), parseButton(a[2]));
        } else if (v == "up") {
            c.mouseUp(toInt(a[0], "x"), toInt(a[1], "y"), parseButton(a[2]));
        } else if (v == "move") {
            c.mouseMove(toInt(a[0], "x"), toInt(a[1], "y"));
        } else if (v == "click" || v == "rclick") {
            const Rect& r = element(*findElement(a[0])).place;
            const int x = r.left + r.width / 2;
            const int y = r.top + r.height / 2;
            const MouseButton button = v == "click" ? MouseButton::Left : MouseButton::Right;
            c.mouseDown(x, y, button);
            c.mouseUp(x, y, button);
        } else if (v == "keydown") {
            // The menu takes its shortcut keys' key-downs before the console.
            c.keyDown(toInt(a[0], "key"));
        } else if (v == "keyup") {
            c.keyUp(toInt(a[0], "key"));
        } else if (v == "dump") {
            printer.dump();
        } else if (v == "end") {
            printer.dump();
            break;
        }
    }
    return 0;
}

} // namespace mombaro
