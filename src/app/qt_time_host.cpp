#include "app/qt_time_host.h"

#include "game/console.h"

#include <algorithm>

namespace mombaro {

QtTimeHost::QtTimeHost(Console& console, std::function<void()> afterEvents, QObject* parent)
    : QObject(parent), console_(console), afterEvents_(std::move(afterEvents))
{
    clock_.start();
    wakeUp_.setSingleShot(true);
    wakeUp_.setTimerType(Qt::PreciseTimer);
    connect(&wakeUp_, &QTimer::timeout, this, [this] { onDue(); });
}

void QtTimeHost::catchUp() { console_.advanceTo(std::max(elapsed(), console_.now())); }

void QtTimeHost::settle()
{
    if (afterEvents_)
        afterEvents_();
    if (const auto due = console_.nextDue())
        wakeUp_.start(static_cast<int>(std::clamp<Millis>(*due - elapsed(), 0, 24 * 3600 * 1000)));
    else
        wakeUp_.stop();
}

void QtTimeHost::onDue()
{
    catchUp();
    settle();
}

} // namespace mombaro
