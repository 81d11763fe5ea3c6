#pragma once
// The player's options: the layer around the console that the player may
// switch on, each off until then. None of them changes a rule of the game;
// they only decide what reaches the console and how it is seen and heard.
//
// They are kept as texts in a group of their own in the settings file
// ("Options"), one value each, so that a change writes only the values it
// changed; a value that is missing or that cannot be read counts as its
// default, and never keeps the others from being read.

#include "app/player_input.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <string>

namespace mombaro {

// A pad's buttons that can press a console button, named as the Linux input
// layer names them by their place on the pad.
enum class PadButton { South, East, West, North, LeftShoulder, RightShoulder, Select, Start };
inline constexpr int kPadButtonCount = 8;
inline constexpr PadButton kPadButtons[kPadButtonCount] = {
    PadButton::South,        PadButton::East,          PadButton::West,   PadButton::North,
    PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Select, PadButton::Start,
};

inline constexpr int kMinSaveSlot = 1;
inline constexpr int kMaxSaveSlot = 3;

struct PlayerOptions {
    bool muted = false;
    int volume = 100; // 0 to 100
    bool pauseWhenHidden = false;
    // Keys (Qt key codes) that press the console's buttons, by ConsoleButton.
    bool buttonKeys = false;
    std::array<int, kConsoleButtonCount> buttonKeyCodes = defaultButtonKeys();
    // What each pad button presses, by PadButton; nothing for none.
    bool gamepad = false;
    std::array<std::optional<ConsoleButton>, kPadButtonCount> padButtons = defaultPadButtons();
    bool faintSegments = false;
    int saveSlot = kMinSaveSlot;
    bool resume = false;

    static std::array<int, kConsoleButtonCount> defaultButtonKeys();
    static std::array<std::optional<ConsoleButton>, kPadButtonCount> defaultPadButtons();

    // The button a key presses when the button keys are on.
    std::optional<ConsoleButton> buttonOfKey(int qtKey) const;

    friend bool operator==(const PlayerOptions&, const PlayerOptions&) = default;
};

// The group of the settings file the options live in.
inline constexpr std::string_view kOptionsGroup = "Options";

// The options as the settings file's values, name to text.
using OptionValues = std::map<std::string, std::string>;
OptionValues optionValues(const PlayerOptions& options);
// The options from stored values; each missing or unreadable value is its
// default. A set of button keys that could not be used together (two buttons
// on one key, or a key the program already gives a meaning) is the default set.
PlayerOptions optionsFrom(const OptionValues& values);
// The values of `to` that differ from `from`: what a change writes.
OptionValues changedValues(const PlayerOptions& from, const PlayerOptions& to);

// Why a key cannot press a console button: the menu's keys, the arrows, the
// program's own keys (F5, F6, F9, F10, F11, P, Pause, M) and the modifier
// keys; nothing when it can.
std::optional<QString> whyNotAButtonKey(int qtKey);
// The key's name as the options window shows it and the file keeps it ("O", "F7").
QString keyName(int qtKey);
std::optional<int> keyFromName(const QString& name);

QString buttonName(ConsoleButton button);   // "GAME A"
QString padButtonName(PadButton button);     // "South (A)"

// Where the options are kept. The program keeps them in the settings file,
// the tests in memory.
class OptionsStore {
public:
    virtual ~OptionsStore() = default;
    // The group's values as stored; none stored, none given.
    virtual OptionValues read() const = 0;
    // Stores these values, every other value of the file kept as it was; on
    // failure one line for the user, and nothing changed.
    virtual std::optional<QString> write(const OptionValues& values) = 0;
};

} // namespace mombaro
