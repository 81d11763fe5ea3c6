#pragma once
// The program's command line: --help, --version and --zoom N|fit. Everything
// else is refused, so a mistyped option never starts a program that quietly
// ignores it.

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

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    // Given with --zoom: how many times larger the whole program is shown.
    std::optional<ZoomRequest> zoom;
    // Why the command line was refused, one line for the user.
    QString problem;
};

// Reads the arguments as the program received them (the first is the
// program's own name).
CommandLine parseCommandLine(const QStringList& arguments);

QString helpText(const QString& programName);
QString versionText();

} // namespace mombaro
