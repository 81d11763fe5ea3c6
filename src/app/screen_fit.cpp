/*
 * Measures the primary screen over XCB and works out how far a window can be zoomed on it.
 * readScreenArea() gives the room; readResources() and xftDpi() give the font resolution, from
 * which qtScaleBeforeZoom() derives the scale, and largestFittingZoom() needs both room and scale.
 * None of these calls the next: the caller carries the values along. What the server or the
 * environment does not supply becomes nothing or a plain default, and no state is kept between
 * calls.
 */
#include "app/screen_fit.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QList>
#include <QtGlobal>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace mombaro {
namespace {

// XCB hands out replies allocated with malloc, which the caller must release with free. A null
// reply is fine: unique_ptr does not call its deleter for it.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> owned(Reply* reply) { return ReplyPtr<Reply>(reply, &std::free); }

xcb_screen_t* defaultScreen(xcb_connection_t* connection)
{
    // The connection was made for the default screen ($DISPLAY's ".N" is
    // rarely anything but 0).
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

std::optional<QRect> primaryMonitor(xcb_connection_t* connection, xcb_window_t root)
{
    // This reply belongs to the connection's own cache and must not be freed, so it does not go
    // through owned().
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return std::nullopt;
    const auto version = owned(xcb_randr_query_version_reply(
        connection, xcb_randr_query_version(connection, XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION), nullptr));
    // Monitors came with RandR 1.5.
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
        return std::nullopt;
    // The last argument asks for active monitors only.
    const auto monitors =
        owned(xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!monitors)
        return std::nullopt;
    std::optional<QRect> first;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem > 0;
         xcb_randr_monitor_info_next(&it)) {
        const QRect place(it.data->x, it.data->y, it.data->width, it.data->height);
        if (it.data->primary)
            return place;
        if (!first)
            first = place;
    }
    // Without a primary monitor Qt takes the first as its primary screen.
    return first;
}

std::optional<QRect> workArea(xcb_connection_t* connection, xcb_window_t root)
{
    static const char name[] = "_NET_WORKAREA";
    // The 1 means only if it exists: the server makes no new atom and answers NONE when no client
    // has ever named it. The length leaves out the terminating zero.
    const auto atom = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    // The first desktop's, as Qt reads it for its available geometry.
    const auto property = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Lengths are asked for in units of 32 bits but reported in bytes, so four values make 16.
    // With fewer, v[3] would lie past the end of the reply.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    const QRect area(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
    if (area.isEmpty())
        return std::nullopt;
    return area;
}

double rounded(double factor, const QByteArray& policy)
{
    if (policy == "Round")
        return std::round(factor);
    if (policy == "Ceil")
        return std::ceil(factor);
    if (policy == "Floor")
        return std::floor(factor);
    // An exact half goes down here: 1.5 gives 1 and 1.75 gives 2, while Round turns 1.5 into 2.
    if (policy == "RoundPreferFloor")
        return factor - std::floor(factor) <= 0.5 ? std::floor(factor) : std::ceil(factor);
    return factor; // PassThrough, Qt 6's own choice
}

std::optional<double> positive(const QByteArray& text)
{
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    if (!number || !(value > 0) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<ScreenArea> readScreenArea(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection) != 0)
        return std::nullopt;
    const xcb_screen_t* screen = defaultScreen(connection);
    if (!screen)
        return std::nullopt;
    ScreenArea area;
    area.screen = primaryMonitor(connection, screen->root)
                      .value_or(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    area.available = area.screen;
    if (const auto work = workArea(connection, screen->root)) {
        // The work area may span several monitors, so it is cut to this one. With two of 1920x1080
        // side by side and a work area of 3840x1040 from the origin, the left one keeps 1920x1040.
        // If the two do not meet, the whole monitor counts as available.
        const QRect within = area.screen & *work;
        if (!within.isEmpty())
            area.available = within;
    }
    return area;
}

QByteArray readResources(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection) != 0)
        return {};
    const xcb_screen_t* screen = defaultScreen(connection);
    if (!screen)
        return {};
    // The whole text; a desktop's resources are a few kilobytes.
    const auto property = owned(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20),
        nullptr));
    // A property that is not set comes back with format 0, so this covers it as well.
    if (!property || property->format != 8)
        return {};
    // The text has no terminating zero, hence the explicit length. The bytes are copied, so they
    // outlive the reply.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
}

std::optional<double> xftDpi(const QByteArray& resources)
{
    for (const QByteArray& line : resources.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "Xft.dpi")
            continue;
        // The first Xft.dpi line decides: if its value is unusable the answer is nothing, and
        // later lines are not tried.
        return positive(line.mid(colon + 1));
    }
    return std::nullopt;
}

Environment processEnvironment()
{
    return [](const char* name) -> std::optional<QByteArray> {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        // A variable set to an empty value gives an empty array, not nothing, so a caller's
        // value_or() does not replace it.
        return qgetenv(name);
    };
}

// For example, 144 dpi over 96 is 1.5; under the Round policy that becomes 2, and a
// QT_SCALE_FACTOR of 1.25 makes the result 2.5.
double qtScaleBeforeZoom(const Environment& environment, std::optional<double> fontDpi)
{
    double screen = 1.0;
    if (environment("QT_ENABLE_HIGHDPI_SCALING").value_or("1").trimmed() != "0") {
        if (const auto given = environment("QT_SCREEN_SCALE_FACTORS"); given && !given->isEmpty()) {
            // "2", "2;1" or "DP-1=2;HDMI-1=1": the first screen's, taken as
            // the primary one.
            QByteArray first = given->split(';').first();
            if (const qsizetype equals = first.indexOf('='); equals >= 0)
                first = first.mid(equals + 1);
            // Once the variable holds anything, the font resolution is not consulted: an
            // unreadable factor counts as 1.
            screen = positive(first).value_or(1.0);
        } else if (fontDpi) {
            screen = rounded(*fontDpi / 96.0, environment("QT_SCALE_FACTOR_ROUNDING_POLICY").value_or(QByteArray()).trimmed());
            // Rounding can reach zero: 72 dpi is 0.75, which Floor turns into 0, and no window
            // could be measured with that.
            if (!(screen > 0))
                screen = 1.0;
        }
    }
    // The user's factor applies even when the screen's own scaling is switched off.
    const double user = positive(environment("QT_SCALE_FACTOR").value_or(QByteArray())).value_or(1.0);
    return screen * user;
}

int largestFittingZoom(QSize window, QSize available, double scale, int upTo)
{
    // A hair of slack: a factor such as 1.1 does not multiply out exactly.
    constexpr double slack = 1e-6;
    // Tries the largest zoom first, so the first fit is the answer. A 383x580 window at scale 1 in
    // 1920x1200 fails at 3 (1740 high) and fits at 2 (766x1160). Zoom 1 is never tested, and an
    // upTo below 1 also gives 1.
    for (int zoom = upTo; zoom > 1; --zoom) {
        if (window.width() * scale * zoom <= available.width() + slack
            && window.height() * scale * zoom <= available.height() + slack)
            return zoom;
    }
    return 1;
}

} // namespace mombaro
