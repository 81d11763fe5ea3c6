/*
 * Drives the console's virtual time from a real clock, sleeping until the console's next event is
 * due. A timer wakes it, catchUp advances the console to the present, and settle runs the
 * after-events callback and arms the timer for the next due time. origin_ is the clock reading
 * that stands for virtual millisecond zero; pausing and restarting work by moving it. On Linux the
 * timer is a timerfd, with a QTimer taking over when none could be made. With MOMBARO_TIMING_LOG
 * set, wake-ups, key presses and paints are also logged.
 */
#include "app/qt_time_host.h"

#include "game/console.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace mombaro {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// One day. It keeps the fallback's wait, 86,400,000 ms, within an int; something due later just
// causes an early wake-up that finds nothing due and arms again.
constexpr std::int64_t kLongestWaitNs = 24LL * 3600 * 1000 * kNsPerMs;

// CLOCK_MONOTONIC on Linux, the clock the timerfd and the benchmarks use.
std::int64_t monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

QtTimeHost::QtTimeHost(Console& console, std::function<void()> afterEvents, QObject* parent, Clock clock)
    : QObject(parent), console_(console), afterEvents_(std::move(afterEvents)),
      clock_(clock ? std::move(clock) : Clock(monotonicNs))
{
    origin_ = clock_();
#ifdef __linux__
    // Non-blocking, so that the read below returns EAGAIN instead of hanging when the timer was
    // disarmed or set anew after it fired.
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // The read also clears the expiry; without it the descriptor would stay readable and
            // the notifier would keep firing.
            if (::read(timerFd_, &expirations, sizeof expirations) < 0 && errno == EAGAIN)
                return; // disarmed after it fired; nothing is due
            wake();
        });
    }
#endif
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    connect(&fallback_, &QTimer::timeout, this, [this] { wake(); });

    if (const QByteArray path = qgetenv("MOMBARO_TIMING_LOG"); !path.isEmpty()) {
        log_ = std::fopen(path.constData(), "a");
        if (log_ && QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
}

QtTimeHost::~QtTimeHost()
{
    // The notifier goes first, as it must not watch a descriptor that is already closed.
    notifier_.reset();
#ifdef __linux__
    if (timerFd_ >= 0)
        ::close(timerFd_);
#endif
    if (log_)
        std::fclose(log_);
}

// The time passed on is never less than the console's own, so a clock reading that lags behind it
// does not turn the console back.
void QtTimeHost::catchUp()
{
    if (paused())
        return;
    // Virtual milliseconds are whole milliseconds of the clock since start.
    console_.advanceTo(std::max<Millis>(Millis(sinceStart() / kNsPerMs), console_.now()));
}

void QtTimeHost::settle()
{
    // The callback runs before the next due time is asked for, so whatever it changes in the
    // console is counted.
    if (afterEvents_)
        afterEvents_();
    if (paused()) {
        disarm();
    } else if (const auto due = console_.nextDue()) {
        // A due time of 1500 ms lies 1,500,000,000 ns after origin_. If that has already passed,
        // the clamp makes the wait 0 and the timer fires at once.
        armedDue_ = origin_ + std::int64_t(*due) * kNsPerMs;
        arm(std::clamp<std::int64_t>(armedDue_ - clock_(), 0, kLongestWaitNs));
    } else {
        disarm();
    }
}

void QtTimeHost::setPaused(bool paused)
{
    if (paused == this->paused())
        return;
    if (paused) {
        // Has to come before pausedAt_ is set, because catchUp does nothing while paused.
        catchUp(); // what was due before the pause runs now
        pausedAt_ = clock_();
    } else {
        // Moves the origin by the length of the pause, so virtual time goes on where it stopped:
        // paused at 5 s and resumed at 8 s, it shifts by 3 s.
        origin_ += clock_() - *pausedAt_;
        pausedAt_.reset();
    }
    settle();
}

void QtTimeHost::restarted()
{
    // Places the origin so that the console's present time matches the clock: at clock 10 s with
    // the console at 2000 ms it becomes 8 s. During a pause the pause's start stands for the
    // clock, since resuming adds the whole pause afterwards.
    origin_ = pausedAt_.value_or(clock_()) - std::int64_t(console_.now()) * kNsPerMs;
    settle();
}

void QtTimeHost::wake()
{
    if (paused())
        return; // fired just as the pause began

    if (log_ && armedWait_)
        std::fprintf(log_, "T %lld %lld\n", static_cast<long long>(armedDue_), static_cast<long long>(clock_()));
    // Cleared before settle, which sets it again if it arms a new wait.
    armedWait_.reset();
    catchUp();
    settle();
    if (log_)
        std::fflush(log_);
}

void QtTimeHost::arm(std::int64_t waitNs)
{
    armedWait_ = waitNs;
#ifdef __linux__
    if (timerFd_ >= 0) {
        itimerspec spec{};
        // A zero value would disarm the timerfd: what is due now waits 1 ns.
        const std::int64_t ns = std::max<std::int64_t>(waitNs, 1);
        // Seconds and the remainder are given apart, as tv_nsec must stay below one second:
        // 1,500,000,000 ns is 1 s and 500,000,000 ns. The flag 0 below makes the time relative to
        // now.
        spec.it_value.tv_sec = time_t(ns / 1'000'000'000);
        spec.it_value.tv_nsec = long(ns % 1'000'000'000);
        timerfd_settime(timerFd_, 0, &spec, nullptr);
        return;
    }
#endif
    // Rounded up: a wake-up before the due millisecond would find nothing due.
    fallback_.start(int((waitNs + kNsPerMs - 1) / kNsPerMs));
}

void QtTimeHost::disarm()
{
    armedWait_.reset();
#ifdef __linux__
    if (timerFd_ >= 0) {
        // An all-zero it_value is how a timerfd is switched off.
        const itimerspec off{};
        timerfd_settime(timerFd_, 0, &off, nullptr);
        return;
    }
#endif
    fallback_.stop();
}

// Reads the steady clock even when the host was given another, so paint times compare with the K
// and P lines, which use it too.
std::int64_t QtTimeHost::paintClock() { return monotonicNs(); }

void QtTimeHost::logPaint(std::int64_t startNs)
{
    if (!log_)
        return;
    std::fprintf(log_, "D %lld %lld\n", static_cast<long long>(startNs), static_cast<long long>(monotonicNs()));
    std::fflush(log_);
}

bool QtTimeHost::eventFilter(QObject* watched, QEvent* event)
{
    // Only installed while the timing log is open.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        std::fprintf(log_, "K %lld\n", static_cast<long long>(monotonicNs()));
        std::fflush(log_);
    } else if (event->type() == QEvent::Paint) {
        // Child widgets get paint events of their own; only a top-level window's are logged.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
            // The pixels of the region's rectangles beside those of its bounding box.
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            long long rectangles = 0;
            for (const QRect& r : region)
                rectangles += static_cast<long long>(r.width()) * r.height();
            const QRect box = region.boundingRect();
            std::fprintf(log_, "P %lld %lld %lld %s\n", static_cast<long long>(monotonicNs()), rectangles,
                         static_cast<long long>(box.width()) * box.height(),
                         widget->windowTitle().toUtf8().constData());
            std::fflush(log_);
        }
    }
    // The event is watched, not consumed: the base class lets it go on to its receiver.
    return QObject::eventFilter(watched, event);
}

} // namespace mombaro
