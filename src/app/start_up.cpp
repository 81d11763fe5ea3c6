/*
 * Settles how the program starts: it decodes the arguments, answers command lines that open no
 * window, probes the X display and picks the zoom. Two steps speak to Qt through the environment,
 * DisplayCheck::open with QT_QPA_PLATFORM and ScaleFactorForStart with QT_SCALE_FACTOR, so both
 * must run before QApplication is created. Problems come back as text or go out through say, so no
 * step needs a window to report one.
 */
#include "app/start_up.h"

#include "app/display_settings.h"
#include "platform/product.h"

#include <QFileInfo>

#include <xcb/xcb.h>

namespace mombaro {
namespace {

QString productName() { return QString::fromUtf8(kProductName.data(), qsizetype(kProductName.size())); }

QString sizeText(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

} // namespace

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString programNameOf(const QStringList& arguments)
{
    // value(0) is an empty string for an empty list, so a start without any argument ends in the
    // fallback name, as does a path that ends in a slash.
    const QString name = QFileInfo(arguments.value(0)).fileName();
    return name.isEmpty() ? QStringLiteral("mombaro") : name;
}

void say(std::FILE* err, const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), err);
    std::fputc('\n', err);
    std::fflush(err);
}

bool writeAll(std::FILE* out, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // Kept in a variable so that the flush below runs even after a short write.
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out) == std::size_t(bytes.size());
    // Buffered bytes fail only when they are flushed: at exit, unseen.
    return std::fflush(out) == 0 && written && !std::ferror(out);
}

// Gives 0 when the text was written, 1 when writing failed and 2 for a refused command line. Run
// has nothing to print and gives 0.
int runWithoutWindows(const CommandLine& line, const QString& programName, std::FILE* out, std::FILE* err)
{
    QString text;
    switch (line.action) {
    case CommandLine::Action::Help:
        text = helpText(programName);
        break;
    case CommandLine::Action::Version:
        text = versionText();
        break;
    case CommandLine::Action::Refuse:
        say(err, programName + QStringLiteral(": ") + line.problem);
        say(err, QStringLiteral("Try '%1 --help' for the options.").arg(programName));
        return 2;
    case CommandLine::Action::Run:
        return 0;
    }
    if (writeAll(out, text))
        return 0;
    say(err, programName + QStringLiteral(": cannot write to the standard output"));
    return 1;
}

void DisplayCheck::Disconnect::operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }

QString displayProblem(const QByteArray& display)
{
    if (display.isEmpty())
        return QStringLiteral("no display (DISPLAY is not set); %1 needs an X11 desktop").arg(productName());
    // Both texts go in with one call: with chained calls, a "%2" inside the display's own text
    // would be filled in as well.
    return QStringLiteral("cannot open the display %1; %2 needs an X11 desktop")
        .arg(QString::fromLocal8Bit(display), productName());
}

DisplayCheck DisplayCheck::open()
{
    DisplayCheck check;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Only the exact value "xcb" is probed. For any other, the problem, the screen area and the
    // font resolution all stay empty.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        return check;
    // On failure xcb_connect still returns a connection object, in an error state, which has to be
    // released like a good one; the deleter does that.
    check.connection_.reset(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(check.connection_.get()) != 0) {
        check.problem_ = displayProblem(qgetenv("DISPLAY"));
        check.connection_.reset();
        return check;
    }
    check.screenArea_ = readScreenArea(check.connection_.get());
    check.fontDpi_ = xftDpi(readResources(check.connection_.get()));
    return check;
}

ZoomChoice chooseZoom(std::optional<ZoomRequest> asked, std::optional<ZoomRequest> remembered,
                      std::optional<QSize> available, double scaleBeforeZoom)
{
    const ZoomRequest request = asked.value_or(remembered.value_or(ZoomRequest{false, kMinZoom}));
    const bool fit = request.fit;
    // The upper limit for the search below: "fit" starts from the largest zoom there is, a number
    // from itself, so a zoom is never raised above what was asked.
    const int wanted = fit ? kMaxZoom : request.times;
    if (!available) // nothing measured: as asked
        return {fit ? kMinZoom : wanted, {}};
    const int fitting = largestFittingZoom(kLargestWindow, *available, scaleBeforeZoom, wanted);
    const QString area = sizeText(*available);
    if (fit && !asked)
        return {fitting, {}};
    if (fit)
        return {fitting, QStringLiteral("--zoom fit: shown at zoom %1, the largest that fits this screen (%2 available)")
                             .arg(fitting)
                             .arg(area)};
    if (fitting == wanted)
        return {wanted, {}};
    const QString what = asked ? QStringLiteral("--zoom %1").arg(wanted)
                               : QStringLiteral("the remembered zoom %1").arg(wanted);
    // The first arg call fills %1 and %2, the next one %3. If 3 was asked and 2 fits, the zoom is
    // 2 and the note names both.
    return {fitting, QStringLiteral("%1 does not fit this screen (%2 available): shown at zoom %3")
                         .arg(what, area)
                         .arg(fitting)};
}

void rememberZoom(const std::optional<ZoomRequest>& asked, DisplaySettings& settings, const QString& programName,
                  std::FILE* err)
{
    if (!asked)
        return;
    if (const auto problem = settings.setZoom(*asked))
        say(err, programName + QStringLiteral(": ") + *problem);
}

std::optional<QByteArray> scaleFactorFor(int zoom, const std::optional<QByteArray>& users)
{
    if (zoom == 1)
        return std::nullopt;
    bool given = false;
    const double outer = users ? QString::fromLatin1(*users).toDouble(&given) : 0.0;
    // The user's "1.5" at zoom 2 gives "3". A value that is unset, not a number, zero or negative
    // counts as 1 and gives "2".
    return QByteArray::number((given && outer > 0 ? outer : 1.0) * zoom);
}

ScaleFactorForStart::ScaleFactorForStart(int zoom)
{
    // Asks whether it is set, not whether it is empty, so that an empty value is put back as empty
    // instead of being removed.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        users_ = qgetenv("QT_SCALE_FACTOR");
    if (const auto factor = scaleFactorFor(zoom, users_))
        qputenv("QT_SCALE_FACTOR", *factor);
}

void ScaleFactorForStart::restoreUsers()
{
    if (users_)
        qputenv("QT_SCALE_FACTOR", *users_);
    else
        qunsetenv("QT_SCALE_FACTOR");
}

} // namespace mombaro
