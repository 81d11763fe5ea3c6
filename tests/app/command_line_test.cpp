// The command line: what starts the program, what only prints, and what is
// refused with status 2.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mombaro {
namespace {

using Action = CommandLine::Action;

// One row of the table; zoom is nullopt where the parse has to leave no zoom at all.
struct Case {
    QStringList arguments; // after the program's name
    Action action;
    std::optional<ZoomRequest> zoom;
};

// The first member tells fit from a fixed factor: times(2) is {false, 2}.
constexpr ZoomRequest times(int n) { return ZoomRequest{false, n}; }
constexpr ZoomRequest kFit{true};

TEST(CommandLine, eachCommandLineGivesItsActionAndZoom)
{
    // Help wins over a zoom given with it: "--zoom 2 --help" expects Help and no zoom. A value
    // after a space and one after = have to give the same request.
    const Case cases[] = {
        {{}, Action::Run, std::nullopt},
        {{"--zoom", "1"}, Action::Run, times(1)},
        {{"--zoom", "4"}, Action::Run, times(4)},
        {{"--zoom=2"}, Action::Run, times(2)},
        {{"--zoom", "fit"}, Action::Run, kFit},
        {{"--zoom=fit"}, Action::Run, kFit},
        {{"--help"}, Action::Help, std::nullopt},
        {{"-h"}, Action::Help, std::nullopt},
        {{"--version"}, Action::Version, std::nullopt},
        {{"-v"}, Action::Version, std::nullopt},
        {{"--zoom", "2", "--help"}, Action::Help, std::nullopt},
        // Refused: a zoom outside 1 to 4 or not a whole number, a repeated
        // zoom, a missing value, an unknown option, a stray argument.
        {{"--zoom", "0"}, Action::Refuse, std::nullopt},
        {{"--zoom", "9"}, Action::Refuse, std::nullopt},
        {{"--zoom", "5"}, Action::Refuse, std::nullopt},
        {{"--zoom", "-1"}, Action::Refuse, std::nullopt},
        {{"--zoom", "abc"}, Action::Refuse, std::nullopt},
        {{"--zoom", "2.5"}, Action::Refuse, std::nullopt},
        {{"--zoom", ""}, Action::Refuse, std::nullopt},
        {{"--zoom", "2", "--zoom", "3"}, Action::Refuse, std::nullopt},
        {{"--zoom", "fit", "--zoom", "fit"}, Action::Refuse, std::nullopt},
        {{"--zoom", "FIT"}, Action::Refuse, std::nullopt},
        {{"--zoom", "fits"}, Action::Refuse, std::nullopt},
        {{"--zoom"}, Action::Refuse, std::nullopt},
        {{"--fullscreen"}, Action::Refuse, std::nullopt},
        {{"-x"}, Action::Refuse, std::nullopt},
        {{"readme.txt"}, Action::Refuse, std::nullopt},
    };
    for (const Case& c : cases) {
        // The parser takes the whole argument list, program name first, so the name is put back
        // before each row's arguments. Without it the first option would stand in the name's
        // place.
        const CommandLine line = parseCommandLine(QStringList{QStringLiteral("mombaro")} + c.arguments);
        const QString shown = c.arguments.join(QLatin1Char(' '));
        EXPECT_EQ(line.action, c.action) << shown.toStdString();
        // Presence is compared on its own first, and the values just when both sides have one:
        // dereferencing an empty optional is undefined, and a one-sided zoom has already failed
        // here.
        EXPECT_EQ(line.zoom.has_value(), c.zoom.has_value()) << shown.toStdString();
        if (line.zoom && c.zoom) {
            EXPECT_EQ(*line.zoom, *c.zoom) << shown.toStdString();
        }
        // A refusal says why in one line; anything else says nothing.
        EXPECT_EQ(line.problem.isEmpty(), c.action != Action::Refuse) << shown.toStdString();
        // An empty problem passes this trivially, so the line bounds refusals only.
        EXPECT_FALSE(line.problem.contains(QLatin1Char('\n'))) << shown.toStdString();
    }
}

TEST(CommandLine, aRefusedZoomNamesTheValueAndTheRange)
{
    const CommandLine line = parseCommandLine({QStringLiteral("mombaro"), QStringLiteral("--zoom"), QStringLiteral("abc")});
    // The quotes are part of the match: the message has to set off the value as typed, and name
    // both the range and the word fit.
    EXPECT_TRUE(line.problem.contains(QStringLiteral("'abc'"))) << line.problem.toStdString();
    EXPECT_TRUE(line.problem.contains(QStringLiteral("1 to 4"))) << line.problem.toStdString();
    EXPECT_TRUE(line.problem.contains(QStringLiteral("'fit'"))) << line.problem.toStdString();
}

TEST(CommandLine, helpNamesTheProgramAndEveryOption)
{
    const QString help = helpText(QStringLiteral("mombaro"));
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: mombaro ")));
    // The two forms of --zoom are looked for separately, since finding one says nothing of the
    // other. F10 and F11 are keys, which the help has to mention as well.
    for (const char* option : {"--help", "--version", "--zoom N", "--zoom fit", "F11", "F10"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    EXPECT_EQ(versionText(), QStringLiteral("Mombaro Simulator 1.03\n"));
}

} // namespace
} // namespace mombaro
