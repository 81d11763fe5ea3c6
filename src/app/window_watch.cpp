#include "app/window_watch.h"

#include <xcb/xcb.h>

namespace mombaro {

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only tells whether another client sent the event.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
    // Windows of widgets gone since are forgotten on the way.
    windows_.removeIf([](const Watched& w) { return w.widget.isNull(); });
    for (const Watched& w : windows_) {
        if (w.window == static_cast<WId>(destroyed->window) && w.widget->isVisible()) {
            // A copy: the action may watch another window.
            const std::function<void()> act = w.onDestroyed ? w.onDestroyed : onDestroyed_;
            if (act)
                act();
            break;
        }
    }
    return false;
}

} // namespace mombaro
