// What the program puts off until its first window is on the screen still
// happens, once, and in time.
#include "app/after_first_paint.h"
#include "app_fixture.h"

#include <QApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

namespace mombaro {
namespace {

TEST(AfterFirstPaint, runsOnceFromTheEventLoopAfterTheFirstPaint)
{
    // The window is never shown, so processEvents() brings it no paint of its own and the one sent
    // below is its first.
    QWidget window;
    window.resize(40, 30);
    int runs = 0;
    AfterFirstPaint::schedule(window, [&] { ++runs; });

    QApplication::processEvents(); // nothing painted yet
    EXPECT_EQ(runs, 0);

    // sendEvent() delivers the paint before it returns, so a count still at 0 right after it shows
    // that the work was only put off; the next processEvents() runs it.
    QPaintEvent paint(window.rect());
    QApplication::sendEvent(&window, &paint);
    EXPECT_EQ(runs, 0) << "ran inside the paint, before the picture reached the screen";
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);

    QApplication::sendEvent(&window, &paint);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1) << "ran again on a later paint";
}

TEST(ConsoleWindowIcon, isSetWhenTheWindowFirstShows)
{
    testing::WindowFixture window;
    // Qt sets this attribute when a widget is given an icon of its own. windowIcon() would be a
    // weaker check, as it can fall back to the application's icon.
    EXPECT_FALSE(window.form.testAttribute(Qt::WA_SetWindowIcon)) << "decoded while the window was built";
    window.form.show();
    const QList<QSize> sizes = window.form.windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    window.form.hide();
}

} // namespace
} // namespace mombaro

// The steps before any window: the zoom the screen has room for, the scale
// Qt will show the screen at, the texts that only print.
#include "app/display_settings.h"
#include "app/start_up.h"
#include "file_bytes.h"

#include <QTemporaryDir>

#include <csignal>
#include <map>
#include <unistd.h>

namespace mombaro {
namespace {

// One row for chooseZoom(). `asked` and `remembered` can each be absent, and `available` is absent
// when the screen was not measured. In a ZoomRequest the first value marks a fit, the second is
// the zoom.
struct ZoomCase {
    const char* what;
    std::optional<ZoomRequest> asked;
    std::optional<ZoomRequest> remembered;
    std::optional<QSize> available;
    double scale;
    int zoom;
    const char* note; // a piece of the line said, or "" for none
};

TEST(ChooseZoom, lowersWhatDoesNotFitToTheLargestThatDoesAndSaysSo)
{
    const ZoomRequest fit{true};
    // The console is 383x580 at zoom 1, and both sides have to fit. On 2560x1600 zoom 3 needs
    // 1149x1740, too high, so 2 is taken; on 3840x2400 zoom 4 needs 1532x2320 and fits. The
    // screen's scale multiplies this: at 1.5 on 3840x2160, zoom 2 is three times, 1740 high, and
    // fits, while zoom 3 would be 2610 high. A note is expected where a zoom was lowered or a fit
    // was asked for in this start.
    const ZoomCase cases[] = {
        {"nothing asked or remembered", std::nullopt, std::nullopt, QSize(1280, 900), 1, 1, ""},
        {"a remembered zoom that fits", std::nullopt, ZoomRequest{false, 2}, QSize(1920, 1200), 1, 2, ""},
        {"asked wins over remembered", ZoomRequest{false, 1}, ZoomRequest{false, 3}, QSize(2560, 1600), 1, 1, ""},
        {"asked 2 on 1280x900", ZoomRequest{false, 2}, std::nullopt, QSize(1280, 900), 1, 1,
         "--zoom 2 does not fit this screen (1280x900 available): shown at zoom 1"},
        {"remembered 4 on 1280x900", std::nullopt, ZoomRequest{false, 4}, QSize(1280, 900), 1, 1,
         "the remembered zoom 4 does not fit this screen (1280x900 available): shown at zoom 1"},
        {"asked 3 on 2560x1600", ZoomRequest{false, 3}, std::nullopt, QSize(2560, 1600), 1, 2, "shown at zoom 2"},
        // Exactly the console's size at zoom 2 fits; a pixel less does not.
        {"exactly 766x1160", ZoomRequest{false, 4}, std::nullopt, QSize(766, 1160), 1, 2, "shown at zoom 2"},
        {"765x1160", ZoomRequest{false, 2}, std::nullopt, QSize(765, 1160), 1, 1, "shown at zoom 1"},
        // The screen's own scale counts: at 2, zoom 2 is four times.
        {"scale 2 on 3840x2160", ZoomRequest{false, 2}, std::nullopt, QSize(3840, 2160), 2, 1, "shown at zoom 1"},
        {"scale 1.5 on 3840x2160", ZoomRequest{false, 4}, std::nullopt, QSize(3840, 2160), 1.5, 2, "shown at zoom 2"},
        // Even zoom 1 too large: the zoom cannot go below 1, and stays unsaid.
        {"a screen smaller than the console", ZoomRequest{false, 1}, std::nullopt, QSize(800, 480), 1, 1, ""},
        {"fit on 1280x900", fit, ZoomRequest{false, 3}, QSize(1280, 900), 1, 1, "--zoom fit: shown at zoom 1"},
        {"fit on 2560x1600", fit, std::nullopt, QSize(2560, 1600), 1, 2, "--zoom fit: shown at zoom 2"},
        {"fit on 3840x2400", fit, std::nullopt, QSize(3840, 2400), 1, 4, "--zoom fit: shown at zoom 4"},
        // Nothing measured (another platform): as asked.
        {"unmeasured, asked 3", ZoomRequest{false, 3}, std::nullopt, std::nullopt, 1, 3, ""},
        {"unmeasured, remembered 4", std::nullopt, ZoomRequest{false, 4}, std::nullopt, 1, 4, ""},
        {"unmeasured, fit", fit, ZoomRequest{false, 4}, std::nullopt, 1, 1, ""},
        // A remembered "fit" is the largest that fits, quietly: the player chose it.
        {"remembered fit on 2560x1600", std::nullopt, fit, QSize(2560, 1600), 1, 2, ""},
        {"remembered fit on 1280x900", std::nullopt, fit, QSize(1280, 900), 1, 1, ""},
        {"asked 3 over a remembered fit", ZoomRequest{false, 3}, fit, QSize(3840, 2400), 1, 3, ""},
    };
    for (const ZoomCase& c : cases) {
        const ZoomChoice choice = chooseZoom(c.asked, c.remembered, c.available, c.scale);
        EXPECT_EQ(choice.zoom, c.zoom) << c.what;
        // An empty piece needs its own check: contains() is true for an empty string whatever the
        // note says, so an unwanted note would pass.
        if (*c.note == '\0')
            EXPECT_TRUE(choice.note.isEmpty()) << c.what << ": " << choice.note.toStdString();
        else
            EXPECT_TRUE(choice.note.contains(QLatin1String(c.note))) << c.what << ": " << choice.note.toStdString();
        EXPECT_FALSE(choice.note.contains(QLatin1Char('\n'))) << c.what;
    }
}

TEST(ChooseZoom, whatIsRememberedIsWhatWasAskedNotWhatFits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mombaro.conf"));
    DisplaySettings settings(path);
    rememberZoom(ZoomRequest{false, 3}, settings, QStringLiteral("mombaro"), stderr);
    // The value is read through a new object on the same path, so it cannot come from a member of
    // `settings`.
    EXPECT_EQ(DisplaySettings(path).zoom(), (ZoomRequest{false, 3}));
    rememberZoom(std::nullopt, settings, QStringLiteral("mombaro"), stderr);
    EXPECT_EQ(DisplaySettings(path).zoom(), (ZoomRequest{false, 3})) << "a start without --zoom changed the remembered one";
    // "fit" stays "fit": each later start fits the screen it finds.
    rememberZoom(ZoomRequest{true}, settings, QStringLiteral("mombaro"), stderr);
    EXPECT_EQ(DisplaySettings(path).zoom(), (ZoomRequest{true}));
}

// An environment of the given variables only.
Environment environmentOf(std::map<std::string, QByteArray> variables)
{
    // The map is captured by copy, so the function stays valid after this call has returned. A
    // name not in the map gives nullopt, as an unset variable would, and the environment of the
    // test run plays no part.
    return [variables](const char* name) -> std::optional<QByteArray> {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional<QByteArray>(it->second);
    };
}

TEST(QtScale, isTheScreensOwnFromItsFontResolutionTimesTheUsersFactor)
{
    // The font resolution counts against 96: 144 gives 1.5, and a QT_SCALE_FACTOR of 2 makes that
    // 3.0. A rounding policy acts on the screen's share: 1.5 becomes 2 with Round but 1 with
    // RoundPreferFloor, and 120 (1.25) becomes 2 with Ceil. Switching high-DPI scaling off drops
    // the screen's share, yet the user's factor still counts, so 192 with factor 2 gives 2.0. A
    // factor that is no number counts as 1.
    struct Case {
        std::map<std::string, QByteArray> variables;
        std::optional<double> dpi;
        double scale;
    } cases[] = {
        {{}, std::nullopt, 1.0},
        {{}, 96, 1.0},
        {{}, 144, 1.5}, // Qt 6 passes fractional factors through
        {{}, 192, 2.0},
        {{{"QT_SCALE_FACTOR", "2"}}, 144, 3.0},
        {{{"QT_SCALE_FACTOR", "1.25"}}, std::nullopt, 1.25},
        {{{"QT_SCALE_FACTOR", "nonsense"}}, 96, 1.0},
        {{{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}}, 144, 2.0},
        {{{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Floor"}}, 144, 1.0},
        {{{"QT_SCALE_FACTOR_ROUNDING_POLICY", "RoundPreferFloor"}}, 144, 1.0},
        {{{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Ceil"}}, 120, 2.0},
        {{{"QT_ENABLE_HIGHDPI_SCALING", "0"}}, 192, 1.0},
        {{{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCALE_FACTOR", "2"}}, 192, 2.0},
        {{{"QT_SCREEN_SCALE_FACTORS", "1.75"}}, 96, 1.75},
        {{{"QT_SCREEN_SCALE_FACTORS", "DP-1=2;HDMI-1=1"}}, 96, 2.0},
    };
    for (const Case& c : cases) {
        QByteArray shown;
        for (const auto& [name, value] : c.variables)
            shown += QByteArray(name.c_str()) + "=" + value + " ";
        EXPECT_DOUBLE_EQ(qtScaleBeforeZoom(environmentOf(c.variables), c.dpi), c.scale)
            << shown.toStdString() << "dpi " << c.dpi.value_or(0);
    }
}

TEST(QtScale, theFontResolutionIsReadFromTheXResources)
{
    // A tab or a space may follow the colon, and fractions are kept. Text, zero and negative
    // values give nullopt, so no scale of zero or less can come from them. The whole name has to
    // match: MyXft.dpi is another resource.
    EXPECT_EQ(xftDpi("Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n"), 144.0);
    EXPECT_EQ(xftDpi("Xft.dpi: 120.5"), 120.5);
    EXPECT_EQ(xftDpi("Xcursor.size:\t24\n"), std::nullopt);
    EXPECT_EQ(xftDpi("Xft.dpi:\tlarge\n"), std::nullopt);
    EXPECT_EQ(xftDpi("Xft.dpi:\t0\n"), std::nullopt);
    EXPECT_EQ(xftDpi("Xft.dpi:\t-96\n"), std::nullopt);
    EXPECT_EQ(xftDpi("MyXft.dpi:\t144\n"), std::nullopt);
    EXPECT_EQ(xftDpi(""), std::nullopt);
}

TEST(ScaleFactor, multipliesTheUsersOwnAndLeavesItAloneAtZoomOne)
{
    // nullopt means there is nothing to set, so a user's 1.5 stays in force at zoom 1. Otherwise
    // the two are multiplied, 3 times 1.5 being 4.5, and a factor that is no positive number
    // counts as 1.
    EXPECT_EQ(scaleFactorFor(1, std::nullopt), std::nullopt);
    EXPECT_EQ(scaleFactorFor(1, QByteArray("1.5")), std::nullopt);
    EXPECT_EQ(scaleFactorFor(2, std::nullopt), QByteArray("2"));
    EXPECT_EQ(scaleFactorFor(3, QByteArray("1.5")), QByteArray("4.5"));
    EXPECT_EQ(scaleFactorFor(2, QByteArray("junk")), QByteArray("2"));
    EXPECT_EQ(scaleFactorFor(2, QByteArray("-1")), QByteArray("2"));
}

TEST(DisplayProblem, namesTheDisplayOrSaysItIsNotSet)
{
    EXPECT_EQ(displayProblem(""),
              QStringLiteral("no display (DISPLAY is not set); Mombaro Simulator needs an X11 desktop"));
    EXPECT_EQ(displayProblem(":99"),
              QStringLiteral("cannot open the display :99; Mombaro Simulator needs an X11 desktop"));
}

// A stream whose reader has gone: every write fails (SIGPIPE is ignored while
// it lives, as a write then fails with EPIPE instead of ending the test).
class ClosedPipe {
public:
    // SIGPIPE is ignored before the pipe exists, so no write can meet the old handler. If pipe()
    // fails, `stream_` stays null, which the test using it has to check.
    ClosedPipe()
    {
        previous_ = std::signal(SIGPIPE, SIG_IGN);
        int ends[2];
        if (::pipe(ends) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        ::close(ends[0]);
        stream_ = ::fdopen(ends[1], "w");
    }
    ~ClosedPipe()
    {
        // fclose() also closes the descriptor that fdopen() took over, and it may still write out
        // buffered text. The old SIGPIPE handler therefore comes back only afterwards; the other
        // way round, that write could end the test run.
        if (stream_)
            std::fclose(stream_);
        std::signal(SIGPIPE, previous_);
    }
    std::FILE* stream() const { return stream_; }

private:
    // Owned by this object and closed in the destructor, so a ClosedPipe must not be copied: two
    // copies would close the same stream twice.
    std::FILE* stream_ = nullptr;
    void (*previous_)(int) = nullptr;
};

TEST(OnlyPrinting, aHelpOrVersionThatCannotBeWrittenEndsWithAnError)
{
    for (const auto action : {CommandLine::Action::Help, CommandLine::Action::Version}) {
        CommandLine line;
        line.action = action;
        ClosedPipe closed;
        ASSERT_NE(closed.stream(), nullptr);
        std::FILE* err = std::tmpfile();
        // A stream on a pipe is buffered, so printing a short text appears to succeed and the
        // error shows only when the buffer is written out. The result 1 thus depends on the output
        // being flushed and checked before the function returns.
        EXPECT_EQ(runWithoutWindows(line, QStringLiteral("mombaro"), closed.stream(), err), 1);
        std::rewind(err);
        char said[200] = {};
        EXPECT_NE(std::fgets(said, sizeof said, err), nullptr);
        EXPECT_STREQ(said, "mombaro: cannot write to the standard output\n");
        std::fclose(err);
    }
}

TEST(OnlyPrinting, writesTheTextAndEndsWithZeroOrTwoForARefusal)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    CommandLine version;
    version.action = CommandLine::Action::Version;
    // Both calls share the two streams. The refusal's line is expected first in `err`, so the
    // version call must have written nothing there.
    EXPECT_EQ(runWithoutWindows(version, QStringLiteral("mombaro"), out, err), 0);
    CommandLine refused;
    refused.action = CommandLine::Action::Refuse;
    refused.problem = QStringLiteral("Unknown option 'x'.");
    EXPECT_EQ(runWithoutWindows(refused, QStringLiteral("mombaro"), out, err), 2);
    // A stream that was written to has to be repositioned before it is read; rewind() does that
    // and goes back to the first line.
    std::rewind(out);
    std::rewind(err);
    char line[200] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    // fgets() stops after one newline, so this holds only while versionText() is a single line
    // that fits the buffer.
    EXPECT_EQ(QString::fromUtf8(line), versionText());
    ASSERT_NE(std::fgets(line, sizeof line, err), nullptr);
    EXPECT_STREQ(line, "mombaro: Unknown option 'x'.\n");
    std::fclose(out);
    std::fclose(err);
}

TEST(ProgramName, isTheFileNameItWasStartedBy)
{
    // The folders are dropped and the later arguments play no part. An empty argument list still
    // gives a name, so messages always have one to begin with.
    EXPECT_EQ(programNameOf({QStringLiteral("/usr/libexec/mombaro/mombaro"), QStringLiteral("--zoom")}),
              QStringLiteral("mombaro"));
    EXPECT_EQ(programNameOf({}), QStringLiteral("mombaro"));
}

} // namespace
} // namespace mombaro
