/*
 * Turns the player's options into named texts and back, and decides which keys may press a console
 * button. optionValues writes out every option, optionsFrom starts from the defaults and replaces
 * what it can read, and changedValues compares two sets as texts. The name tables are indexed by
 * the enums' values and serve both directions. The key rules in whyNotAButtonKey also apply to
 * stored keys, so a file cannot bring in a key they refuse.
 */
#include "app/player_options.h"

#include <QKeySequence>

#include <algorithm>
#include <set>

namespace mombaro {
namespace {

// In the order of ConsoleButton, which is the index. These texts are what the file holds for pad
// choices: a token changed here makes the values stored under the old one unreadable.
const char* const kButtonTokens[kConsoleButtonCount] = {"Open", "GameA", "GameB", "Time", "ACL", "Alarm"};
const char* const kKeyNames[kConsoleButtonCount] = {"KeyOpen", "KeyGameA", "KeyGameB",
                                                     "KeyTime", "KeyACL",   "KeyAlarm"};
// In the order of PadButton, which is the index.
const char* const kPadNames[kPadButtonCount] = {"PadSouth",         "PadEast",   "PadWest",  "PadNorth",
                                                 "PadLeftShoulder", "PadRightShoulder", "PadSelect", "PadStart"};
constexpr const char* kNone = "None";

std::string boolText(bool value) { return value ? "true" : "false"; }

// Spaces around the text and its case do not matter: " TRUE " is true. Another word, such as
// "yes", gives nothing, and the option keeps its default.
std::optional<bool> boolFrom(const std::string& text)
{
    const QString t = QString::fromStdString(text).trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// A number outside the range is refused, not brought to the nearest end: for 0 to 100, "101" gives
// nothing, so the volume becomes its default and not 100.
std::optional<int> intFrom(const std::string& text, int low, int high)
{
    bool number = false;
    const int value = QString::fromStdString(text).trimmed().toInt(&number);
    if (!number || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string buttonToken(const std::optional<ConsoleButton>& button)
{
    return button ? kButtonTokens[static_cast<int>(*button)] : kNone;
}

// A stored pad choice: whether it could be read, and the button (none for
// "None").
bool buttonFrom(const std::string& text, std::optional<ConsoleButton>& into)
{
    // Two answers are needed because "None" is a valid choice: true with an empty button means the
    // pad button presses nothing, false means the text was not understood and `into` is untouched.
    const QString t = QString::fromStdString(text).trimmed();
    if (t.compare(QLatin1String(kNone), Qt::CaseInsensitive) == 0) {
        into.reset();
        return true;
    }
    for (ConsoleButton button : kConsoleButtons) {
        if (t.compare(QLatin1String(kButtonTokens[static_cast<int>(button)]), Qt::CaseInsensitive) == 0) {
            into = button;
            return true;
        }
    }
    return false;
}

// The set drops repeats, so its size shows a key used twice: O, A, A, T, C, L leaves five of six
// and is refused. Each key must also pass whyNotAButtonKey.
bool usableKeySet(const std::array<int, kConsoleButtonCount>& keys)
{
    const std::set<int> distinct(keys.begin(), keys.end());
    return distinct.size() == keys.size()
        && std::none_of(keys.begin(), keys.end(), [](int key) { return whyNotAButtonKey(key).has_value(); });
}

// Leaves `into` as it was when the name is missing or parse gives nothing; since the caller starts
// from default options, that is how a bad value becomes its default.
template <typename T>
void read(const OptionValues& values, const char* name, T& into, auto parse)
{
    if (auto it = values.find(name); it != values.end()) {
        if (auto value = parse(it->second))
            into = *value;
    }
}

} // namespace

// By ConsoleButton, so C presses ACL and L the alarm. The set has to pass usableKeySet itself,
// since it is what an unusable set falls back to.
std::array<int, kConsoleButtonCount> PlayerOptions::defaultButtonKeys()
{
    return {Qt::Key_O, Qt::Key_A, Qt::Key_B, Qt::Key_T, Qt::Key_C, Qt::Key_L};
}

// Unlike keys, two pad buttons may press the same console button: South and the left shoulder both
// press Game A. Select presses nothing.
std::array<std::optional<ConsoleButton>, kPadButtonCount> PlayerOptions::defaultPadButtons()
{
    using B = ConsoleButton;
    // South, East, West, North, the shoulders, Select, Start.
    return {B::GameA, B::GameB, B::Time, B::ACL, B::GameA, B::GameB, std::nullopt, B::Open};
}

// The first match wins; sets that come through optionsFrom have no repeated key, so there the
// order does not matter.
std::optional<ConsoleButton> PlayerOptions::buttonOfKey(int qtKey) const
{
    if (!buttonKeys)
        return std::nullopt;
    for (ConsoleButton button : kConsoleButtons) {
        if (buttonKeyCodes[static_cast<std::size_t>(button)] == qtKey)
            return button;
    }
    return std::nullopt;
}

// Gives every name whatever the values are, defaults included; changedValues depends on that. A
// new option needs its line here and in optionsFrom.
OptionValues optionValues(const PlayerOptions& o)
{
    OptionValues values{
        {"Muted", boolText(o.muted)},
        {"Volume", std::to_string(o.volume)},
        {"PauseWhenHidden", boolText(o.pauseWhenHidden)},
        {"ButtonKeys", boolText(o.buttonKeys)},
        {"Gamepad", boolText(o.gamepad)},
        {"FaintSegments", boolText(o.faintSegments)},
        {"SaveSlot", std::to_string(o.saveSlot)},
        {"Resume", boolText(o.resume)},
    };
    for (int i = 0; i < kConsoleButtonCount; ++i)
        values[kKeyNames[i]] = keyName(o.buttonKeyCodes[static_cast<std::size_t>(i)]).toStdString();
    for (int i = 0; i < kPadButtonCount; ++i)
        values[kPadNames[i]] = buttonToken(o.padButtons[static_cast<std::size_t>(i)]);
    return values;
}

PlayerOptions optionsFrom(const OptionValues& values)
{
    PlayerOptions o;
    read(values, "Muted", o.muted, boolFrom);
    read(values, "Volume", o.volume, [](const std::string& t) { return intFrom(t, 0, 100); });
    read(values, "PauseWhenHidden", o.pauseWhenHidden, boolFrom);
    read(values, "ButtonKeys", o.buttonKeys, boolFrom);
    read(values, "Gamepad", o.gamepad, boolFrom);
    read(values, "FaintSegments", o.faintSegments, boolFrom);
    read(values, "SaveSlot", o.saveSlot, [](const std::string& t) { return intFrom(t, kMinSaveSlot, kMaxSaveSlot); });
    read(values, "Resume", o.resume, boolFrom);
    // The keys are gathered in a copy and judged together. An unreadable name leaves that one key
    // at its default, but a clash drops the whole set: with only KeyOpen stored as "A", it meets
    // Game A's default A, and all six keys return to the defaults.
    std::array<int, kConsoleButtonCount> keys = o.buttonKeyCodes;
    for (int i = 0; i < kConsoleButtonCount; ++i)
        read(values, kKeyNames[i], keys[static_cast<std::size_t>(i)],
             [](const std::string& t) { return keyFromName(QString::fromStdString(t)); });
    if (usableKeySet(keys))
        o.buttonKeyCodes = keys;
    // Not done with read(), which could not tell a stored "None" from a text that cannot be read.
    for (int i = 0; i < kPadButtonCount; ++i) {
        if (auto it = values.find(kPadNames[i]); it != values.end()) {
            std::optional<ConsoleButton> button;
            if (buttonFrom(it->second, button))
                o.padButtons[static_cast<std::size_t>(i)] = button;
        }
    }
    return o;
}

OptionValues changedValues(const PlayerOptions& from, const PlayerOptions& to)
{
    const OptionValues before = optionValues(from);
    OptionValues changed;
    // Both maps come from optionValues and hold the same names, so at() finds each one.
    for (const auto& [name, text] : optionValues(to)) {
        if (before.at(name) != text)
            changed[name] = text;
    }
    return changed;
}

// The answer is a phrase without a full stop, for the caller to build into its message. A key
// given a meaning elsewhere in the program has to be added here, or a player could also put a
// console button on it.
std::optional<QString> whyNotAButtonKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_Escape: return QStringLiteral("%1 is a key of the console's menu").arg(keyName(qtKey));
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return QStringLiteral("the arrow keys move the juggler");
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F9:
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_P:
    case Qt::Key_Pause:
    case Qt::Key_M: return QStringLiteral("%1 is one of the program's own keys").arg(keyName(qtKey));
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock: return QStringLiteral("a modifier or lock key cannot press a button");
    case 0:
    case Qt::Key_unknown: return QStringLiteral("that key has no name");
    default: return std::nullopt;
    }
}

// PortableText does not depend on the user's language, so a name written under one language is
// read back under another.
QString keyName(int qtKey) { return QKeySequence(qtKey).toString(QKeySequence::PortableText); }

std::optional<int> keyFromName(const QString& name)
{
    // "Ctrl+O" is refused for its modifier, and "A, B" because it is a sequence of two.
    const QKeySequence sequence = QKeySequence::fromString(name.trimmed(), QKeySequence::PortableText);
    // One key, without a modifier: a combination cannot be held as a button.
    if (sequence.count() != 1 || sequence[0].keyboardModifiers() != Qt::NoModifier)
        return std::nullopt;
    const int key = sequence[0].key();
    if (key == 0 || key == Qt::Key_unknown)
        return std::nullopt;
    return key;
}

QString buttonName(ConsoleButton button)
{
    switch (button) {
    case ConsoleButton::Open: return QStringLiteral("OPEN");
    case ConsoleButton::GameA: return QStringLiteral("GAME A");
    case ConsoleButton::GameB: return QStringLiteral("GAME B");
    case ConsoleButton::Time: return QStringLiteral("TIME");
    case ConsoleButton::ACL: return QStringLiteral("ACL");
    case ConsoleButton::Alarm: return QStringLiteral("ALARM");
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new button has no name.
    return {};
}

QString padButtonName(PadButton button)
{
    switch (button) {
    case PadButton::South: return QStringLiteral("South (A)");
    case PadButton::East: return QStringLiteral("East (B)");
    case PadButton::West: return QStringLiteral("West (X)");
    case PadButton::North: return QStringLiteral("North (Y)");
    case PadButton::LeftShoulder: return QStringLiteral("Left shoulder");
    case PadButton::RightShoulder: return QStringLiteral("Right shoulder");
    case PadButton::Select: return QStringLiteral("Select");
    case PadButton::Start: return QStringLiteral("Start");
    }
    return {};
}

} // namespace mombaro
