#pragma once
// A console window on the offscreen platform with doubles for its services.

#include "app/unit1.h"
#include "memory_store.h"
#include "platform/error.h"
#include "recording_sound.h"
#include "state_changes.h"
#include "virtual_wall_clock.h"

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QObject>
#include <utility>
#include <vector>
#include <map>
#include <string>

namespace mombaro::testing {

// The wall clock of the window tests: noon, standing still.
inline VirtualWallClock noonClock()
{
    VirtualWallClock clock;
    clock.utc = clock.local = {12, 0, 0, 0};
    return clock;
}

// A picture of one colour.
inline QImage filled(int w, int h, const QColor& c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Every picture a plain colour of its own, except those a test draws itself.
inline PictureBook plainPictures(const std::map<std::string, QImage>& drawn = {})
{
    return PictureBook::fromImages([&](const Element& e) {
        if (auto it = drawn.find(std::string(e.name)); it != drawn.end())
            return it->second;
        QImage image(e.pictureWidth, e.pictureHeight, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((e.order * 37) % 360, 200, 200));
        return image;
    });
}

struct WindowFixture {
    RecordingSound sound;
    MemoryStore store;
    VirtualWallClock clock = noonClock();
    // The monotonic clock the window's time runs on, in nanoseconds; a test
    // that moves it wakes the window's time host itself (pass()).
    std::int64_t monotonicNs = 1'000'000'000;
    TForm1 form;

    explicit WindowFixture(PictureBook pictures = plainPictures())
        : form({sound, store, clock}, std::move(pictures), nullptr, [this] { return monotonicNs; })
    {
        form.create();
    }

    // Lets the milliseconds go by on the window's clock, waking the time
    // host at every due moment as its wake-up would.
    void pass(std::int64_t ms)
    {
        const std::int64_t end = monotonicNs + ms * 1'000'000;
        form.timeHost().catchUp(); // armed from now
        form.timeHost().settle();
        while (const auto wait = form.timeHost().armedWait()) {
            if (monotonicNs + *wait > end)
                break;
            monotonicNs += *wait;
            form.timeHost().wake();
        }
        monotonicNs = end;
        form.timeHost().catchUp();
        form.timeHost().settle();
    }

    // What the screen shows, set as the console's handlers would leave it.
    void setLit(const char* name, bool visible)
    {
        arrange(form.console(), [&](ConsoleState& s) { testing::setLit(s, name, visible); });
    }
    void setDigit(int place, int digit)
    {
        arrange(form.console(), [&](ConsoleState& s) { s.screen.digits[static_cast<std::size_t>(place - 1)] = digit; });
    }
    // A pixel of the window as it paints now.
    QColor pixel(int x, int y) { return form.renderImage().pixelColor(x, y); }
};

// Records the key events the console window's key handlers receive.
class KeyLog final : public QObject {
public:
    std::vector<std::pair<QEvent::Type, int>> events;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            events.emplace_back(event->type(), static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

} // namespace mombaro::testing
