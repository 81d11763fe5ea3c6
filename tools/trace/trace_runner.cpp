/*
 * Runs a script of timed inputs against a console and writes its observable changes as text, each
 * line led by virtual time. The script is read twice: check() validates it whole and gathers the
 * setup, then runTrace() plants the stored values, builds a Run and parses the timed lines again,
 * acting on each. Two tables drive the parsing, kSetupRows for setup lines and kVerbs for timed
 * ones, so both readings apply the same rules. A Run ties together clock, sound backend, console
 * and printer; clock and printer reach the console through the same pointer, which lets cut()
 * replace the console in mid-run.
 */
#include "trace_runner.h"

#include "game/console.h"
#include "game/console_state_bytes.h"
#include "memory_store.h"
#include "platform/error.h"
#include "recording_sound.h"
#include "script_lines.h"
#include "virtual_wall_clock.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <istream>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace mombaro {
namespace {

// Thrown by the parsing helpers with a message that has no line number; check() catches it, puts
// the number in front and throws it again. runTrace() turns it into exit status 2.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns the console's callbacks into trace lines. Each callback starts with line(), which writes
// the time, and must end its own line with '\n', or the next record would run on from it.
class TracePrinter final : public ConsoleObserver {
public:
    // Keeps a reference to the owning pointer, not to the console: the pointer is still null when
    // the printer is built, and cut() later puts another console in it.
    TracePrinter(std::ostream& out, const std::unique_ptr<Console>& console) : out_(out), console_(console) {}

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
        // The start of the line is already out, so each case has to finish it. A new TimerChange
        // without a case here would leave the line open.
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
    // The menu's actions (a shortcut key) are not part of the trace.

    void dump()
    {
        // Writes three lines, state, shown and digits, from the console's present state without
        // changing it. Elements come in id order from 0, digit places from 1.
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
    // An empty place becomes "-", so the digits line keeps one column for each place.
    static std::string digitText(int digit) { return digit == kNoDigit ? "-" : std::to_string(digit); }
    // The pointer is null until the Console constructor has returned, so anything reported during
    // construction is stamped 0.
    std::ostream& line() { return out_ << (console_ ? console_->now() : 0) << ' '; }

    std::ostream& out_;
    const std::unique_ptr<Console>& console_;
};

// --- Words ---------------------------------------------------------------------

int toInt(const std::string& text, const char* what)
{
    // stoi stops quietly at the first character that does not fit: "12x" gives 12 with used = 2,
    // and the comparison with size 3 refuses it. Text without a number and numbers too big for an
    // int make stoi throw; both paths end at the one ScriptError below. A leading '+' is accepted,
    // which local-offset relies on.
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    throw ScriptError(std::string("bad ") + what + " " + quoted(text));
}

// Gives the milliseconds since midnight, 0 to 86399999. For "01:02:03.004" that is ((1 * 60 + 2) *
// 60 + 3) * 1000 + 4 = 3723004.
Millis parseClock(const std::string& text)
{
    int h = 0, m = 0, s = 0, ms = 0;
    char c1 = 0, c2 = 0, c3 = 0;
    std::istringstream in(text);
    // The length test refuses shortened forms such as "1:02:03.004", which the stream alone would
    // read without complaint. It stands first, so the fields are not read for text of another
    // length.
    if (text.size() != 12 || !(in >> h >> c1 >> m >> c2 >> s >> c3 >> ms) || c1 != ':' || c2 != ':' || c3 != '.'
        || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        throw ScriptError("bad time of day " + quoted(text) + " (HH:MM:SS.mmm)");
    return ((Millis{h} * 60 + m) * 60 + s) * 1000 + ms;
}

MouseButton parseButton(const std::string& text)
{
    if (text == "left") return MouseButton::Left;
    if (text == "right") return MouseButton::Right;
    if (text == "middle") return MouseButton::Middle;
    throw ScriptError("bad mouse button " + quoted(text));
}

ElementId parseElement(const std::string& name)
{
    if (const auto id = findElement(name))
        return *id;
    throw ScriptError("no element named " + quoted(name));
}

// Callers run this before they index the arguments, so that argument() stays within the words the
// line has.
void expectArgs(std::size_t given, std::size_t count, std::string_view verb)
{
    if (given != count)
        throw ScriptError("'" + std::string(verb) + "' takes " + std::to_string(count) + " argument(s)");
}

// A line that starts with a number, negative or not, is a timed line.
bool isTimed(const std::string& head)
{
    // isdigit is undefined for negative values other than EOF, hence the cast for bytes above 127.
    // The index test lets a lone "-" be asked for its second character.
    auto digitAt = [&head](std::size_t i) {
        return i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])) != 0;
    };
    // "-5" counts as timed so that readTimed() can report a time before the start; "-x" goes to
    // the setup table and is reported as an unknown setup line.
    return digitAt(0) || (head[0] == '-' && digitAt(1));
}

// --- Setup lines: one row each -----------------------------------------------------

struct Setup {
    // Filled by the setup rows during the first reading. A repeated utc or local-offset line
    // replaces the earlier value, while stored lines add up in script order. Run keeps a reference
    // to this, so it must outlive the run.
    Millis utc = 0;
    int localOffset = 0;
    std::vector<std::pair<std::string, std::string>> stored;
    std::vector<std::string> storedBinary;
    std::set<std::string> missing;
    bool unwritable = false;
};

// The readers capture nothing, which lets them be plain function pointers in a constexpr table.
struct SetupRow {
    std::string_view name;
    void (*read)(const ScriptLine& line, Setup& setup);
};

// The words after the line's first, as many as the line has.
std::size_t argumentCount(const ScriptLine& line) { return line.wordCount - 1; }
// Valid for i up to 3, because a line keeps its first five words. The longest verb lines just fit:
// in "100 down 10 20 left" the button is argument 3, the fifth word. A verb with more arguments
// would need a larger kKeptWords.
const std::string& argument(const ScriptLine& line, std::size_t i) { return line.words[i + 1]; }

constexpr SetupRow kSetupRows[] = {
    {"utc",
     [](const ScriptLine& l, Setup& s) {
         expectArgs(argumentCount(l), 1, "utc");
         s.utc = parseClock(argument(l, 0));
     }},
    {"local-offset",
     [](const ScriptLine& l, Setup& s) {
         expectArgs(argumentCount(l), 1, "local-offset");
         const std::string& offset = argument(l, 0);
         // toInt() would take "60" as well, so the sign has to be demanded here.
         if (offset[0] != '+' && offset[0] != '-')
             throw ScriptError("local-offset needs a sign");
         s.localOffset = toInt(offset, "offset");
     }},
    {"stored",
     [](const ScriptLine& l, Setup& s) {
         // With a name and at least one word of text present, storedText is set and may be
         // dereferenced. The text cannot be rebuilt from the kept words, since words after the
         // fifth are dropped and the blanks between them are lost.
         if (argumentCount(l) < 2)
             throw ScriptError("'stored' takes a name and a text");
         // The text is the rest of the line after the name.
         s.stored.emplace_back(argument(l, 0), *l.storedText);
     }},
    {"stored-binary",
     [](const ScriptLine& l, Setup& s) {
         expectArgs(argumentCount(l), 1, "stored-binary");
         s.storedBinary.push_back(argument(l, 0));
     }},
    {"missing",
     [](const ScriptLine& l, Setup& s) {
         expectArgs(argumentCount(l), 1, "missing");
         s.missing.insert(argument(l, 0));
     }},
    {"unwritable",
     [](const ScriptLine& l, Setup& s) {
         expectArgs(argumentCount(l), 0, "unwritable");
         s.unwritable = true;
     }},
};

// --- Timed lines: one row per verb ---------------------------------------------------

class Run;

// One shape for all verbs: a row's read fills the fields its act uses, and the others keep their
// defaults.
struct Command {
    Millis time = 0;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    ElementId element = 0;
    int key = 0;
};

// The argument count leaves out the time and the verb. Parsing is kept apart from acting so that
// check() can validate a line without a console.
struct VerbRow {
    std::string_view name;
    std::size_t arguments;
    // Reads the arguments into the command; throws ScriptError.
    void (*read)(const ScriptLine& line, Command& command);
    // Acts at the command's time; false ends the run.
    bool (*act)(Run& run, const Command& command);
};

// The console of a run and everything around it.
class Run {
public:
    Run(const Setup& setup, testing::PlantableStore& store, std::ostream& out)
        : setup_(setup), store_(store), clock_(setup.utc, setup.localOffset), printer_(out, console_)
    {
        // The time of day follows virtual time from the script's starting moment.
        clock_.elapsed = [this] { return console_ ? console_->now() : 0; };
        // The sound backend comes before the console, which is handed a reference to it.
        sound_ = freshSound();
        console_ = std::make_unique<Console>(Console::Services{*sound_, store_, clock_}, &printer_);
    }

    Console& console() { return *console_; }
    TracePrinter& printer() { return printer_; }

    // Start-up (creation and first activation) at t = 0.
    void start()
    {
        console_->create();
        console_->activate();
    }

    // The console's state at its time, as bytes and back into a fresh console
    // with a fresh sound backend. Throws SnapshotError.
    void cut()
    {
        // The fresh console is restored completely before it takes the old one's place, so a
        // SnapshotError leaves the Run with its old console and backend. Store, clock and printer
        // are shared by both consoles. While restore() runs, console_ still points to the old
        // console, so the clock and the trace times come from that one.
        const std::string bytes = stateBytes(console_->snapshot());
        auto sound = freshSound();
        auto fresh = std::make_unique<Console>(Console::Services{*sound, store_, clock_}, &printer_);
        fresh->restore(stateFromBytes(bytes));
        console_ = std::move(fresh); // the old console first: it plays on the old backend
        // Moving the pointer leaves the backend object where it is, so the reference the fresh
        // console received stays valid.
        sound_ = std::move(sound);
    }

private:
    // Opening a sound file succeeds unless the script named it missing.
    std::unique_ptr<testing::RecordingSound> freshSound() const
    {
        auto sound = std::make_unique<testing::RecordingSound>();
        sound->missing = setup_.missing;
        return sound;
    }

    const Setup& setup_;
    testing::PlantableStore& store_;
    testing::VirtualWallClock clock_;
    // Declared before console_ so that it is destroyed after it: the console holds a reference to
    // this backend.
    std::unique_ptr<testing::RecordingSound> sound_;
    std::unique_ptr<Console> console_;
    TracePrinter printer_;
};

void readPoint(const ScriptLine& l, Command& c)
{
    c.x = toInt(argument(l, 1), "x");
    c.y = toInt(argument(l, 2), "y");
}

void readPointAndButton(const ScriptLine& l, Command& c)
{
    readPoint(l, c);
    c.button = parseButton(argument(l, 3));
}

// A left or right press and release at the centre of the element, both at once.
bool clickElement(Run& run, const Command& c, MouseButton button)
{
    // The element is used for its rectangle alone; the console gets plain coordinates. Halves
    // round down: left 10 and width 5 give x = 12.
    const Rect& r = element(c.element).place;
    const int x = r.left + r.width / 2;
    const int y = r.top + r.height / 2;
    run.console().mouseDown(x, y, button);
    run.console().mouseUp(x, y, button);
    return true;
}

// argument(l, 0) is the verb: the arguments start at 1.
constexpr VerbRow kVerbs[] = {
    {"down", 3, readPointAndButton,
     [](Run& r, const Command& c) {
         r.console().mouseDown(c.x, c.y, c.button);
         return true;
     }},
    {"move", 2, readPoint,
     [](Run& r, const Command& c) {
         r.console().mouseMove(c.x, c.y);
         return true;
     }},
    {"up", 3, readPointAndButton,
     [](Run& r, const Command& c) {
         r.console().mouseUp(c.x, c.y, c.button);
         return true;
     }},
    {"click", 1, [](const ScriptLine& l, Command& c) { c.element = parseElement(argument(l, 1)); },
     [](Run& r, const Command& c) { return clickElement(r, c, MouseButton::Left); }},
    {"rclick", 1, [](const ScriptLine& l, Command& c) { c.element = parseElement(argument(l, 1)); },
     [](Run& r, const Command& c) { return clickElement(r, c, MouseButton::Right); }},
    {"keydown", 1, [](const ScriptLine& l, Command& c) { c.key = toInt(argument(l, 1), "virtual-key code"); },
     [](Run& r, const Command& c) {
         r.console().keyDown(c.key); // the menu's shortcut keys go to the menu
         return true;
     }},
    {"keyup", 1, [](const ScriptLine& l, Command& c) { c.key = toInt(argument(l, 1), "virtual-key code"); },
     [](Run& r, const Command& c) {
         r.console().keyUp(c.key);
         return true;
     }},
    {"dump", 0, [](const ScriptLine&, Command&) {},
     [](Run& r, const Command&) {
         r.printer().dump();
         return true;
     }},
    {"end", 0, [](const ScriptLine&, Command&) {},
     [](Run& r, const Command&) {
         // The final dump is written before false stops the loop in runTrace(). Lines after "end"
         // have been checked, but they do not run, and cuts due after it are not made.
         r.printer().dump();
         return false;
     }},
};

// --- The script, a line at a time ---------------------------------------------------

// Reads one timed line: its time (never before `after`), its verb and the
// verb's arguments.
const VerbRow& readTimed(const ScriptLine& line, Millis after, Command& command)
{
    const std::string& head = line.words[0];
    command.time = toInt(head, "time");
    if (command.time < 0)
        throw ScriptError("time " + shortPiece(head) + " lies before the start (0)");
    // Equal times are allowed, and such lines run in script order: after 500, "500 dump" passes
    // and "499 dump" is refused.
    if (command.time < after)
        throw ScriptError("time goes back from " + std::to_string(after));
    // Has to come before words[1] is read.
    if (line.wordCount < 2)
        throw ScriptError("a timed line needs a verb");
    const std::string& verb = line.words[1];
    const auto row = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                  [&verb](const VerbRow& r) { return r.name == verb; });
    if (row == std::end(kVerbs))
        throw ScriptError("unknown verb " + quoted(verb));
    // wordCount includes the words that were not kept, so surplus arguments are noticed however
    // many there are. The row's read relies on this check when it indexes its arguments.
    expectArgs(line.wordCount - 2, row->arguments, row->name);
    row->read(line, command);
    return *row;
}

void readSetup(const ScriptLine& line, Setup& setup)
{
    const std::string& head = line.words[0];
    const auto row = std::find_if(std::begin(kSetupRows), std::end(kSetupRows),
                                  [&head](const SetupRow& r) { return r.name == head; });
    if (row == std::end(kSetupRows))
        throw ScriptError("unknown setup line " + quoted(head));
    row->read(line, setup);
}

// The first reading: every line checked, the setup gathered. Throws
// ScriptError naming the line.
Setup check(ScriptLines& lines)
{
    Setup setup;
    bool timedSeen = false;
    Millis lastTime = 0;
    while (const auto line = lines.next()) {
        try {
            if (!isTimed(line->words[0])) {
                if (timedSeen)
                    throw ScriptError("setup line " + quoted(line->words[0]) + " after a timed line");
                readSetup(*line, setup);
                continue;
            }
            Command command;
            readTimed(*line, lastTime, command);
            lastTime = command.time;
            timedSeen = true;
        } catch (const ScriptError& e) {
            throw ScriptError("line " + std::to_string(line->number) + ": " + e.what());
        }
    }
    return setup;
}

// Standard input is read once; it is kept in a temporary file meanwhile (or,
// where none can be made, in memory) for the run to read it again.
class Spool {
public:
    // tmpfile() gives null when no file can be made, and that null selects memory_ in keep() and
    // reread(). The file disappears when it is closed.
    Spool() : file_(std::tmpfile()) {}
    ~Spool()
    {
        if (file_)
            std::fclose(file_);
    }
    // A copy would close the same file a second time.
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    // Called with each chunk as the first reading takes it. A short write sets failed_ for good,
    // and runTrace() looks at it once the script has been checked.
    void keep(const char* bytes, std::size_t size)
    {
        if (!file_)
            memory_.append(bytes, size);
        else if (std::fwrite(bytes, 1, size, file_) != size)
            failed_ = true;
    }
    bool failed() const { return failed_; }

    ScriptLines::Source reread()
    {
        // The lambda is mutable because it carries its own position. At the end n is 0, which is
        // how a Source reports the end. Either source returned here uses this Spool, which must
        // outlive it.
        if (!file_)
            return [this, at = std::size_t{0}](char* into, std::size_t size) mutable {
                const std::size_t n = std::min(size, memory_.size() - at);
                std::copy_n(memory_.data() + at, n, into);
                at += n;
                return n;
            };
        // C requires a repositioning call between writing to a stream and reading from it; this
        // one also goes back to the first byte.
        std::rewind(file_);
        return [this](char* into, std::size_t size) { return std::fread(into, 1, size, file_); };
    }

private:
    std::FILE* file_;
    std::string memory_;
    bool failed_ = false;
};

} // namespace

int runTrace(std::istream& script, std::ostream& out, std::ostream& err, const TraceOptions& options)
{
    // A stream that cannot tell its position, such as a pipe, gives -1, and a spool is made.
    // Otherwise the position is kept, since the script need not begin at offset 0.
    const std::istream::pos_type start = script.tellg();
    const bool rereadable = start != std::istream::pos_type(-1);
    std::unique_ptr<Spool> spool = rereadable ? nullptr : std::make_unique<Spool>();
    auto fromScript = [&script, &spool](char* into, std::size_t size) {
        // The last chunk is usually short, which sets failbit as well as eofbit; gcount() still
        // tells how many bytes arrived.
        script.read(into, static_cast<std::streamsize>(size));
        const auto got = static_cast<std::size_t>(script.gcount());
        if (spool)
            spool->keep(into, got);
        return got;
    };

    Setup setup;
    try {
        ScriptLines lines(fromScript);
        setup = check(lines);
        // Only bad() means a real read error here, as fail() is also true after an ordinary end of
        // input.
        if (script.bad())
            throw ScriptError("the script could not be read to its end");
        if (spool && spool->failed())
            throw ScriptError("the script could not be kept for its run: no room for a temporary file");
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
    // Comes after the planting, so that the script's stored values are in place before writes are
    // refused.
    if (setup.unwritable)
        store->refuseEveryWrite();

    ScriptLines::Source again;
    if (spool) {
        again = spool->reread();
    } else {
        // The first reading left eofbit and failbit set, and seekg() does nothing while failbit is
        // set.
        script.clear();
        script.seekg(start);
        again = [&script](char* into, std::size_t size) {
            script.read(into, static_cast<std::streamsize>(size));
            return static_cast<std::size_t>(script.gcount());
        };
    }
    std::vector<Millis> cuts = options.cutTimes;
    std::sort(cuts.begin(), cuts.end());
    auto nextCut = cuts.begin();

    Run run(setup, *store, out);
    run.start();
    ScriptLines lines(again);
    Millis lastTime = 0;
    try {
        while (const auto line = lines.next()) {
            if (!isTimed(line->words[0]))
                continue;
            Command command;
            const VerbRow& verb = readTimed(*line, lastTime, command);
            lastTime = command.time;
            // Cuts due up to and including this line's time come first, in ascending order. With
            // cuts at 100 and 300 and lines at 200 and 300, the first is made before the line at
            // 200 and the second just before the line at 300 acts. Cuts later than the last timed
            // line that runs are not made.
            for (; nextCut != cuts.end() && *nextCut <= command.time; ++nextCut) {
                run.console().runUntil(*nextCut);
                run.cut();
            }
            run.console().runUntil(command.time);
            if (!verb.act(run, command))
                break;
        }
    } catch (const ScriptError& e) {
        // The script changed between its two readings.
        err << "mombaro-trace: " << e.what() << '\n';
        return 2;
    } catch (const SnapshotError& e) {
        // The exception skipped ++nextCut, so the iterator still stands at the cut that failed.
        err << "mombaro-trace: the state cut at " << *nextCut << " ms could not be restored: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace mombaro
