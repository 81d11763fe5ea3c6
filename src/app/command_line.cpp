/*
 * Turns the program's arguments into one CommandLine value and merges the options given there into
 * the player's kept ones. Parsing neither prints nor exits: the outcome, be it help, version, a
 * refusal with its message or a normal start, travels back in the returned value. Options for this
 * run are gathered as OptionFlags, which withFlags then lays over a PlayerOptions, while the zoom
 * request stays apart in the CommandLine. The help and version texts are built as plain strings,
 * independent of the parser.
 */
#include "app/command_line.h"

#include "app/player_options.h"
#include "platform/product.h"

#include <QCommandLineParser>

namespace mombaro {

// Checks run in a fixed order and the first that settles the matter returns: parser errors, stray
// arguments, help, version, then the values. So "--help --volume 999" still gives Help, but
// "--help --bogus" is refused. As usual for Qt, the first argument is taken as the program's name
// and skipped.
CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Makes "-mute" mean the same as "--mute"; by default Qt would read it as the separate letters
    // m, u, t and e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Descriptions stay empty throughout because helpText() carries the wording; a new option
    // needs an entry there too.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("N"));
    const QCommandLineOption mute(QStringLiteral("mute"), QString());
    const QCommandLineOption volume(QStringLiteral("volume"), QString(), QStringLiteral("N"));
    const QCommandLineOption pauseWhenHidden(QStringLiteral("pause-when-hidden"), QString());
    const QCommandLineOption buttonKeys(QStringLiteral("button-keys"), QString());
    const QCommandLineOption gamepad(QStringLiteral("gamepad"), QString());
    const QCommandLineOption faintSegments(QStringLiteral("faint-segments"), QString());
    const QCommandLineOption slot(QStringLiteral("slot"), QString(), QStringLiteral("N"));
    const QCommandLineOption resume(QStringLiteral("resume"), QString());
    parser.addOptions({help, version, zoom, mute, volume, pauseWhenHidden, buttonKeys, gamepad, faintSegments, slot,
                       resume});

    CommandLine line;
    // Returns a copy of the line as filled so far, so flags set before a bad value was met are
    // still in it; look at the action before using the options.
    auto refuse = [&line](const QString& problem) {
        line.action = CommandLine::Action::Refuse;
        line.problem = problem;
        return line;
    };
    // parse() only reports failure, for instance on an unknown option or a missing value, where
    // process() would end the program itself.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    // A whole number from low to high, given once.
    auto number = [&](const QCommandLineOption& option, int low, int high) -> std::optional<QString> {
        // Call this only for an option that is set: the list is empty otherwise, and first() needs
        // an element.
        const QStringList values = parser.values(option);
        const QString name = QStringLiteral("--") + option.names().first();
        // value() would quietly take the last one, so even "--volume 30 --volume 30" is refused.
        if (values.size() > 1)
            return QStringLiteral("%1 is given more than once.").arg(name);
        bool whole = false;
        const int n = values.first().toInt(&whole);
        // Both ends are allowed: for the volume 0 and 100 pass, while 101, "5.5" and "abc" fail.
        // The user's text is filled in last, so a "%1" inside it is not replaced.
        if (!whole || n < low || n > high)
            return QStringLiteral("%1 takes a whole number from %2 to %3, not '%4'.")
                .arg(name)
                .arg(low)
                .arg(high)
                .arg(values.first());
        return std::nullopt;
    };
    OptionFlags& flags = line.options;
    flags.mute = parser.isSet(mute);
    flags.pauseWhenHidden = parser.isSet(pauseWhenHidden);
    flags.buttonKeys = parser.isSet(buttonKeys);
    flags.gamepad = parser.isSet(gamepad);
    flags.faintSegments = parser.isSet(faintSegments);
    flags.resume = parser.isSet(resume);
    if (parser.isSet(volume)) {
        if (const auto problem = number(volume, 0, 100))
            return refuse(*problem);
        flags.volume = parser.value(volume).toInt();
    }
    if (parser.isSet(slot)) {
        if (const auto problem = number(slot, kMinSaveSlot, kMaxSaveSlot))
            return refuse(*problem);
        flags.slot = parser.value(slot).toInt();
    }
    // Handled last, since "fit" returns at once: an option read below this block would be skipped
    // by "--zoom fit".
    if (parser.isSet(zoom)) {
        const QStringList values = parser.values(zoom);
        if (values.size() > 1)
            return refuse(QStringLiteral("--zoom is given more than once."));
        // Matched exactly, so "FIT" falls through to the number check and is refused.
        if (values.first() == QLatin1String("fit")) {
            line.zoom = ZoomRequest{true};
            return line;
        }
        // Hides the lambda of the same name, which cannot serve here because its message does not
        // offer "fit".
        bool number = false;
        const int n = values.first().toInt(&number);
        if (!number || n < kMinZoom || n > kMaxZoom)
            return refuse(QStringLiteral("--zoom takes a whole number from %1 to %2, not '%3' (or 'fit').")
                              .arg(kMinZoom)
                              .arg(kMaxZoom)
                              .arg(values.first()));
        line.zoom = ZoomRequest{false, n};
    }
    return line;
}

// Works on its own copy of the kept options. A switch can only turn something on: one already on
// stays on when its flag is absent.
PlayerOptions withFlags(PlayerOptions kept, const OptionFlags& flags)
{
    kept.muted = kept.muted || flags.mute;
    // Tells "not given" from zero: with 80 kept, "--volume 0" gives 0 and no flag leaves 80.
    kept.volume = flags.volume.value_or(kept.volume);
    kept.pauseWhenHidden = kept.pauseWhenHidden || flags.pauseWhenHidden;
    kept.buttonKeys = kept.buttonKeys || flags.buttonKeys;
    kept.gamepad = kept.gamepad || flags.gamepad;
    kept.faintSegments = kept.faintSegments || flags.faintSegments;
    kept.saveSlot = flags.slot.value_or(kept.saveSlot);
    kept.resume = kept.resume || flags.resume;
    return kept;
}

// The ranges in the text are typed out, so a change to the zoom or slot limits must be repeated
// here by hand.
QString helpText(const QString& programName)
{
    return QStringLiteral("Usage: %1 [--zoom N|fit] [OPTION]...\n"
                          "Mombaro Simulator: a handheld LCD game of a juggler catching pineapples.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit.\n"
                          "  -v, --version  Show the version and exit.\n"
                          "  --zoom N       Show the whole program N times larger (1 to 4), or as\n"
                          "                 much larger as fits the screen (N lowered where it does\n"
                          "                 not fit). Remembered for later starts; --zoom 1 returns\n"
                          "                 to normal.\n"
                          "  --zoom fit     The largest zoom that fits the screen, at every start.\n"
                          "\n"
                          "The player's options, for this run only (the options window, F9, keeps\n"
                          "them for later runs; every option is off until switched on):\n"
                          "  --mute               Sound off.\n"
                          "  --volume N           The volume of the sound, 0 to 100.\n"
                          "  --pause-when-hidden  Pause while the window is minimised or hidden.\n"
                          "  --button-keys        Keys for the console's buttons: O OPEN, A GAME A,\n"
                          "                       B GAME B, T TIME, C ACL, L ALARM (or as chosen).\n"
                          "  --gamepad            A gamepad moves the juggler and presses the buttons.\n"
                          "  --faint-segments     Unlit segments show faintly, as on a real screen.\n"
                          "  --slot N             The save-state slot F5 and F6 use, 1 to 3.\n"
                          "  --resume             Go on with the game left at the last exit.\n"
                          "\n"
                          "Keys: F11 shows the console on the whole screen, F10 its screen alone;\n"
                          "the same key again returns to the window. F9 opens the options, P or\n"
                          "Pause pauses, M switches the sound off and on, F5 saves the game to the\n"
                          "chosen slot and F6 restores it.\n"
                          "\n"
                          "The sounds are read from SOUND below the current directory, and the menu\n"
                          "opens readme.txt, whatsnew.txt and the manual from there too.\n")
        .arg(programName);
}

QString versionText()
{
    // The lengths are passed along, so neither constant has to end in a zero byte.
    return QString::fromUtf8(kProductName.data(), qsizetype(kProductName.size())) + QLatin1Char(' ')
        + QString::fromUtf8(kProductVersion.data(), qsizetype(kProductVersion.size())) + QLatin1Char('\n');
}

} // namespace mombaro
