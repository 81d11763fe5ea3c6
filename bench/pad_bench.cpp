// What the gamepad reader costs the GUI thread, through the program's own
// Gamepads class on its event loop: wake-ups per second and CPU in 10 s
// windows
//
//   watching  the option on, no pad: only the device folder is watched
//   resting   a pad connected and left alone
//   playing   a pad whose stick is moved 60 times a second (a record and a
//             report each time), the most a pad sends while it is played
//
// This machine has no /dev/input and no /dev/uinput: a temporary folder
// stands in and a named pipe is the pad, written by a thread of this program
// (its wake-ups are not counted), as the tests do. For the reader a pipe and
// an evdev device are the same: a descriptor that becomes readable.
//
//   build/bench/mombaro-bench-pad [SECONDS]

#include "app/gamepads.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace mombaro;

struct Usage {
    long long wakeups = 0;
    long long cpuNs = 0;
};

// The GUI thread's voluntary switches (each a sleep that ended) and run time.
Usage guiThread()
{
    const std::string task = "/proc/self/task/" + std::to_string(::getpid());
    Usage u;
    std::ifstream status(task + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            u.wakeups = std::stoll(line.substr(line.find(':') + 1));
    }
    std::ifstream(task + "/schedstat") >> u.cpuNs;
    return u;
}

// Runs the event loop for the seconds and prints what the GUI thread spent.
void measure(const char* what, double seconds)
{
    const Usage before = guiThread();
    QTimer::singleShot(int(seconds * 1000), QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    const Usage after = guiThread();
    // The single-shot timer that ends the window is one wake-up of its own.
    std::printf("%-9s %.1f wake-ups/s, %.3f %% of a core\n", what, double(after.wakeups - before.wakeups - 1) / seconds,
                double(after.cpuNs - before.cpuNs) / seconds / 1e7);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const auto folder = std::filesystem::temp_directory_path() / ("mombaro-pad-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "input");

    long long records = 0;
    Gamepads pads({[&](int, bool) { ++records; }, [&](PadButton, bool) { ++records; }, {}, {}},
                  QString::fromStdString((folder / "input").string()),
                  [](int) { return std::optional<PadInfo>(PadInfo{"bench pad", AxisRange{-32768, 32767}}); },
                  [](int) { return std::vector<input_event>{}; });
    pads.start();
    measure("watching", seconds);

    const auto made = folder / "event0.new";
    ::mkfifo(made.c_str(), 0600);
    const int pad = ::open(made.c_str(), O_RDWR | O_NONBLOCK);
    std::filesystem::rename(made, folder / "input/event0");
    QCoreApplication::processEvents();
    if (!pads.connected()) {
        std::fprintf(stderr, "the pad was not taken\n");
        return 1;
    }
    measure("resting", seconds);

    std::atomic<bool> moving = true;
    std::thread stick([&] {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; moving; ++i) {
            // Left and right in turn: every record counts.
            const input_event e[2] = {inputRecord(EV_ABS, ABS_X, (i % 2) ? 30000 : -30000),
                                      inputRecord(EV_SYN, SYN_REPORT, 0)};
            if (::write(pad, e, sizeof e) != ssize_t(sizeof e))
                break;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    });
    measure("playing", seconds);
    moving = false;
    stick.join();
    std::printf("directions reported while playing: %lld\n", records);

    pads.stop();
    ::close(pad);
    std::filesystem::remove_all(folder);
    return 0;
}
