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
    for (const Watched& w : windows_) {
        if (w.window == static_cast<WId>(destroyed->window) && w.widget && w.widget->isVisible()) {
            if (onDestroyed_)
                onDestroyed_();
            break;
        }
    }
    return false;
}

} // namespace mombaro
