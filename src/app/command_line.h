#pragma once
// The program's command line: --help, --version, --zoom N|fit and the
// player's options for this run. Everything else is refused, so a mistyped
// option never starts a program that quietly ignores it.

#include <QString>
#include <QStringList>

#include <optional>

namespace mombaro {

inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;

// A zoom asked for on the command line: a whole number, or "fit", the
// largest that fits the screen.
struct ZoomRequest {
    bool fit = false;
    int times = 1; // when not fit
    bool operator==(const ZoomRequest&) const = default;
};

// The player's options given on the command line. They count for this run
// only, over the options kept in the settings file, which they leave as they
// are: a flag switches an option on, and the options window (F9) is where the
// player keeps a choice.
struct OptionFlags {
    bool mute = false;
    std::optional<int> volume;
    bool pauseWhenHidden = false;
    bool buttonKeys = false;
    bool gamepad = false;
    bool faintSegments = false;
    std::optional<int> slot;
    bool resume = false;
    bool operator==(const OptionFlags&) const = default;
};

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // Given with --zoom: how many times larger the whole program is shown.
    std::optional<ZoomRequest> zoom;
    OptionFlags options;
    // Why the command line was refused, one line for the user.
    QString problem;
};

struct PlayerOptions;
// The options of this run: the kept ones with the flags' over them.
PlayerOptions withFlags(PlayerOptions kept, const OptionFlags& flags);

// Reads the arguments as the program received them (the first is the
// program's own name).
CommandLine parseCommandLine(const QStringList& arguments);

QString helpText(const QString& programName);
QString versionText();

} // namespace mombaro
