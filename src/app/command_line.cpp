#include "app/command_line.h"

#include "platform/product.h"

#include <QCommandLineParser>

namespace mombaro {

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption zoom(QStringLiteral("zoom"), QString(), QStringLiteral("N"));
    parser.addOptions({help, version, zoom});

    CommandLine line;
    auto refuse = [&line](const QString& problem) {
        line.action = CommandLine::Action::Refuse;
        line.problem = problem;
        return line;
    };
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
    if (parser.isSet(zoom)) {
        const QStringList values = parser.values(zoom);
        if (values.size() > 1)
            return refuse(QStringLiteral("--zoom is given more than once."));
        if (values.first() == QLatin1String("fit")) {
            line.zoom = ZoomRequest{true};
            return line;
        }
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

QString helpText(const QString& programName)
{
    return QStringLiteral("Usage: %1 [--zoom N|fit]\n"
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
                          "Keys: F11 shows the console on the whole screen, F10 its screen alone;\n"
                          "the same key again returns to the window.\n"
                          "\n"
                          "The sounds are read from SOUND below the current directory, and the menu\n"
                          "opens readme.txt, whatsnew.txt and the manual from there too.\n")
        .arg(programName);
}

QString versionText()
{
    return QString::fromUtf8(kProductName.data(), qsizetype(kProductName.size())) + QLatin1Char(' ')
        + QString::fromUtf8(kProductVersion.data(), qsizetype(kProductVersion.size())) + QLatin1Char('\n');
}

} // namespace mombaro
