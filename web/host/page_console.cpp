// The console core behind a small C interface for the web page. The page
// hands it input in client coordinates and virtual-key codes and tells it the
// time; it plays sounds, reads the time of day and keeps the best scores
// through the page (js_services.js), and leaves the rest in a queue of lines
// the page takes after every call: what to repaint, errors to show, the menu.
//
//   rect L T W H      a rectangle to repaint
//   error TEXT        the text of a message box
//   menu              the context menu asks to open at the pointer
//   choose ACTION     a shortcut key chose the menu's item of ACTION (about,
//                     readme, whatsnew, manual, exit), as the catalogue names it
//
// The numbers of the calls across (sound calls, mouse kinds and buttons, what
// opening a sound gave) are named in page_codes.h; the catalogue carries them.
//
// The console's whole state goes out and comes back as bytes (mb_snapshot,
// mb_restore; console_state_bytes.h): the page keeps them for its save states
// and to resume a game at the next visit.
#include "catalogue_json.h"
#include "display/catalogue.h"
#include "game/console.h"
#include "game/console_state_bytes.h"
#include "game/score_store.h"
#include "game/score_text.h"
#include "page_codes.h"
#include "platform/error.h"
#include "platform/product.h"
#include "platform/program_names.h"
#include "sound/sound_files.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern "C" {
// Provided by js_services.js.
int mb_js_sound_open(int channel, const char* fileName);
void mb_js_sound_call(int channel, int call);
int mb_js_sound_playback(int channel, double* micros, int* playing);
void mb_js_sound_restore(int channel, double micros, int playing);
void mb_js_time_of_day(int utc, int* parts);
int mb_js_store_size();
char* mb_js_store_key(int index);
char* mb_js_store_get(const char* key);
int mb_js_store_set(const char* key, const char* text);
int mb_js_store_remove(const char* key);
}

namespace mombaro {
namespace {

class PageSound final : public SoundBackend {
public:
    void open(Channel channel, std::string_view fileName) override
    {
        // The page keeps its sounds under relative paths ("SOUND/START.WAV").
        switch (static_cast<SoundOpenCode>(mb_js_sound_open(static_cast<int>(channel),
                                                            programRelativePath(fileName).c_str()))) {
        case SoundOpenCode::Ok: return;
        case SoundOpenCode::Undecodable: throw soundFileError(fileName, "the browser cannot decode it");
        case SoundOpenCode::Unreadable: break;
        }
        throw soundFileError(fileName, "the file could not be loaded");
    }
    void play(Channel channel) override { call(channel, SoundCallCode::Play); }
    void stop(Channel channel) override { call(channel, SoundCallCode::Stop); }
    void rewind(Channel channel) override { call(channel, SoundCallCode::Rewind); }

    // The page's channel knows where its sound stands, unless it holds none
    // (no Web Audio, or a sound that failed).
    std::optional<ChannelPlayback> playback(Channel channel) const override
    {
        double micros = 0;
        int playing = 0;
        if (!mb_js_sound_playback(static_cast<int>(channel), &micros, &playing))
            return std::nullopt;
        return ChannelPlayback{static_cast<std::int64_t>(std::llround(micros)), playing != 0};
    }
    void restorePlayback(Channel channel, const ChannelPlayback& playback) override
    {
        mb_js_sound_restore(static_cast<int>(channel), static_cast<double>(playback.positionMicros),
                            playback.playing ? 1 : 0);
    }

private:
    static void call(Channel channel, SoundCallCode code)
    {
        mb_js_sound_call(static_cast<int>(channel), static_cast<int>(code));
    }
};

class PageClock final : public WallClock {
public:
    TimeOfDay utcNow() override { return read(1); }
    TimeOfDay localNow() override { return read(0); }

private:
    static TimeOfDay read(int utc)
    {
        int parts[4] = {};
        mb_js_time_of_day(utc, parts);
        return {parts[0], parts[1], parts[2], parts[3]};
    }
};

// A string the page made with malloc, taken over; none for a null pointer.
std::optional<std::string> taken(char* text)
{
    if (!text)
        return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

// The browser's storage (localStorage) as a plain store of named texts: the
// keys that start with a prefix (in any letter case), in the order of the
// keys. Its texts end at a zero character.
class BrowserStorage final : public TextStore {
public:
    explicit BrowserStorage(std::string prefix) : prefix_(std::move(prefix)) {}

    std::vector<StoredValue> values() const override
    {
        std::vector<StoredValue> all;
        const int size = mb_js_store_size();
        for (int i = 0; i < size; ++i) {
            const std::optional<std::string> key = taken(mb_js_store_key(i));
            if (!key || !sameValueName(std::string_view(*key).substr(0, prefix_.size()), prefix_))
                continue;
            if (std::optional<std::string> text = taken(mb_js_store_get(key->c_str())))
                all.push_back({*key, std::move(text)});
        }
        std::sort(all.begin(), all.end(), [](const StoredValue& a, const StoredValue& b) { return a.name < b.name; });
        return all;
    }
    bool set(std::string_view name, std::string_view text) override
    {
        return mb_js_store_set(std::string(name).c_str(), std::string(text).c_str()) != 0;
    }
    bool remove(std::string_view name) override { return mb_js_store_remove(std::string(name).c_str()) != 0; }

private:
    std::string prefix_;
};

// The best scores in the browser's storage, under keys "Farolli/Mombaro/<name>"
// matched without regard to letter case as a whole, as the registry's key and
// value names are: the rules are every store's (game/score_store.h). Another
// tab of the page may store a better score at any time; a write never lowers
// it.
class PageStore final : public ScoreStore {
public:
    std::int32_t readInteger(std::string_view name, std::int32_t defaultValue) override
    {
        return readScore(storage_.values(), key(name), defaultValue);
    }
    std::int32_t writeInteger(std::string_view name, std::int32_t value) override
    {
        try {
            return writeScore(storage_, key(name), value);
        } catch (const ConsoleError&) {
            throw failedToSetData(name); // the value's name, as every store says it
        }
    }

private:
    static std::string prefix()
    {
        return std::string(kSettingsOrganisation) + '/' + std::string(kSettingsApplication) + '/';
    }
    static std::string key(std::string_view name) { return prefix() + std::string(name); }

    BrowserStorage storage_{prefix()};
};

class PageHost final : public ConsoleObserver {
public:
    PageHost() : console_({sound_, store_, clock_}, this) {}

    Console& console() { return console_; }

    void error(const std::string& text) override { queue_ << "error " << text << '\n'; }
    void contextMenuRequested() override { queue_ << "menu\n"; }
    void menuChosen(MenuAction action) override { queue_ << "choose " << menuActionName(action) << '\n'; }

    // Everything since the last take, the rectangles to repaint first.
    const char* take()
    {
        std::ostringstream lines;
        console_.takeChangedAreas(changed_);
        for (const Rect& r : changed_)
            lines << "rect " << r.left << ' ' << r.top << ' ' << r.width << ' ' << r.height << '\n';
        lines << queue_.str();
        queue_.str({});
        taken_ = lines.str();
        return taken_.c_str();
    }

private:
    PageSound sound_;
    PageStore store_;
    PageClock clock_;
    Console console_;
    std::ostringstream queue_;
    std::vector<Rect> changed_;
    std::string taken_;
};

std::unique_ptr<PageHost> host;
std::string catalogueText;
std::string snapshotBytes; // the last snapshot, until the page has copied it
std::string refusal;       // why the last restore was refused, or ""

MouseButton buttonOf(int button)
{
    switch (static_cast<MouseButtonCode>(button)) {
    case MouseButtonCode::Right: return MouseButton::Right;
    case MouseButtonCode::Middle: return MouseButton::Middle;
    case MouseButtonCode::Left: break;
    }
    return MouseButton::Left;
}

} // namespace
} // namespace mombaro

using namespace mombaro;

extern "C" {

// The catalogue as JSON, in painting order: the page binds its pictures to it.
EMSCRIPTEN_KEEPALIVE const char* mb_catalogue()
{
    if (catalogueText.empty())
        catalogueText = catalogueJson();
    return catalogueText.c_str();
}

// Creation and the first activation, at time 0 of the console's clock.
EMSCRIPTEN_KEEPALIVE void mb_start()
{
    host = std::make_unique<PageHost>();
    host->console().create();
    host->console().activate();
}

// Switches the console off: every timer and sound ends with it.
EMSCRIPTEN_KEEPALIVE void mb_stop() { host.reset(); }

EMSCRIPTEN_KEEPALIVE int mb_running() { return host ? 1 : 0; }

// Brings the console up to t (ms since mb_start). A periodic timer that fell
// more than a period behind fires once and keeps its phase.
EMSCRIPTEN_KEEPALIVE void mb_advance(double t)
{
    if (host)
        host->console().advanceTo(std::max<Millis>(static_cast<Millis>(t), host->console().now()));
}

// When the next timer is due, or -1 when none is running.
EMSCRIPTEN_KEEPALIVE double mb_next_due()
{
    if (!host)
        return -1;
    const auto due = host->console().nextDue();
    return due ? static_cast<double>(*due) : -1.0;
}

EMSCRIPTEN_KEEPALIVE double mb_now() { return host ? static_cast<double>(host->console().now()) : 0.0; }

// kind: a MouseKindCode; button: a MouseButtonCode.
EMSCRIPTEN_KEEPALIVE void mb_mouse(int kind, int x, int y, int button)
{
    if (!host)
        return;
    Console& c = host->console();
    switch (static_cast<MouseKindCode>(kind)) {
    case MouseKindCode::Press: c.mouseDown(x, y, buttonOf(button)); return;
    case MouseKindCode::Move: c.mouseMove(x, y); return;
    case MouseKindCode::Release: break;
    }
    c.mouseUp(x, y, buttonOf(button));
}

EMSCRIPTEN_KEEPALIVE void mb_key(int down, int virtualKey)
{
    if (!host)
        return;
    if (down)
        host->console().keyDown(virtualKey);
    else
        host->console().keyUp(virtualKey);
}

EMSCRIPTEN_KEEPALIVE const char* mb_take() { return host ? host->take() : ""; }

EMSCRIPTEN_KEEPALIVE int mb_visible(int id) { return host && host->console().screen().visible(id) ? 1 : 0; }

// The digit of place 1..4, or -1 when it is empty.
EMSCRIPTEN_KEEPALIVE int mb_digit(int place) { return host ? host->console().screen().digit(place) : -1; }

// The element that takes the mouse at (x, y) (the captured one while a left
// button is held), or -1.
EMSCRIPTEN_KEEPALIVE int mb_element_at(int x, int y)
{
    if (!host)
        return -1;
    const auto id = host->console().mouseReceiver(x, y);
    return id ? *id : -1;
}

// The topmost visible element at (x, y), or -1, whoever holds the mouse: the
// page asks it for a finger while another finger or the mouse holds a button.
EMSCRIPTEN_KEEPALIVE int mb_element_under(int x, int y)
{
    if (!host)
        return -1;
    const auto id = host->console().elementAt(x, y);
    return id ? *id : -1;
}

// Takes the console's whole state as bytes (between two events: the page
// calls it after mb_advance). Gives their number, 0 while switched off; the
// bytes are at mb_snapshot_bytes() until the next call.
EMSCRIPTEN_KEEPALIVE int mb_snapshot()
{
    snapshotBytes = host ? stateBytes(host->console().snapshot()) : std::string();
    return static_cast<int>(snapshotBytes.size());
}

EMSCRIPTEN_KEEPALIVE const char* mb_snapshot_bytes() { return snapshotBytes.data(); }

// Puts the console into the state the bytes hold, but for the best scores,
// which stay the running console's where they are higher. Gives "" when done, else
// why the bytes were refused (another format version, damaged, cut, or a
// state no console can have), and then nothing of them is applied. The page
// repaints the whole window afterwards and takes the console's time from
// mb_now().
EMSCRIPTEN_KEEPALIVE const char* mb_restore(const char* bytes, int size)
{
    refusal.clear();
    if (!host)
        refusal = "the console is switched off";
    else if (size < 0)
        refusal = "the state has no bytes";
    else {
        try {
            ConsoleState state = stateFromBytes(std::string_view(bytes, static_cast<std::size_t>(size)));
            keepBestScores(state, host->console().state());
            host->console().restore(state);
        } catch (const SnapshotError& e) {
            refusal = e.what();
        }
    }
    return refusal.c_str();
}

} // extern "C"
