// Measures the product's sound backend as the program uses it, through the
// SoundBackend interface only:
//
//   startup   time to open the audio device, then to open the seven channels
//             with their start-up files and the four other sounds, and the
//             cost of reopening the music channel as every game start does
//   idle      wake-ups per second of every thread of this process while no
//             sound plays: before anything played, and after a sound ended
//   latency   from a play call to the buffer that carries the sound's first
//             samples, on an idle device and on one that plays another sound
//
// Run from a folder that holds SOUND (the program's own assets folder):
//   cd assets && ../build/bench/sound_bench [startup|idle|latency]...
// The idle figures depend on the driver: set SDL_AUDIODRIVER (dummy, disk).

#include "sound/sdl/sdl_audio.h"
#include "sound/sdl/sdl_sound_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using mombaro::Channel;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string spread(const std::vector<double>& v)
{
    std::ostringstream out;
    out.precision(2);
    out << std::fixed << "median " << median(v) << " ms (min " << *std::min_element(v.begin(), v.end())
        << ", max " << *std::max_element(v.begin(), v.end()) << ", " << v.size() << " runs)";
    return out.str();
}

mombaro::SdlAudio openOrDie()
{
    mombaro::SdlAudio audio = mombaro::openSdlAudio();
    if (!audio.problem.empty()) {
        std::fprintf(stderr, "%s\n", audio.problem.c_str());
        std::exit(1);
    }
    return audio;
}

// CPU time of the calling thread: unlike the wall clock, it does not count
// the time other programs on a busy machine take.
double cpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timed {
    std::vector<double> wall, cpu;
    template <typename F> void operator()(F work)
    {
        const Clock::time_point t = Clock::now();
        const double c = cpuMs();
        work();
        cpu.push_back(cpuMs() - c);
        wall.push_back(msSince(t));
    }
    void print(const char* what) const
    {
        std::printf("startup: %-40s wall %s\n", what, spread(wall).c_str());
        std::printf("startup: %-40s cpu  %s\n", "", spread(cpu).c_str());
    }
};

void startup()
{
    Timed device, channels, later, reopen;
    for (int round = 0; round < 9; ++round) {
        mombaro::SdlAudio audio;
        device([&] { audio = openOrDie(); });
        channels([&] {
            for (int i = 0; i < mombaro::kChannelCount; ++i)
                audio.backend->open(static_cast<Channel>(i), mombaro::kStartupSoundFiles[static_cast<std::size_t>(i)]);
        });
        later([&] {
            for (std::string_view name : mombaro::kLaterSoundFiles)
                audio.backend->open(Channel::Music2, name);
        });
        for (int i = 0; i < 5; ++i)
            reopen([&] { audio.backend->open(Channel::Music2, ".\\SOUND\\MISS.WAV"); });
    }
    device.print("open the device (and decode the sounds):");
    channels.print("open the 7 channels' files:");
    later.print("open the 4 other sounds (Music2):");
    reopen.print("reopen MISS.WAV (each game start):");
}

struct ThreadCost {
    long switches = 0; // voluntary + involuntary context switches
    long ticks = 0;    // user + system CPU time, in clock ticks
};

// What each thread of this process has cost so far, by thread name and id.
std::map<std::string, ThreadCost> costByThread()
{
    std::map<std::string, ThreadCost> out;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        name += " (" + task.path().filename().string() + ")";
        ThreadCost cost;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                cost.switches += std::atol(line.substr(line.find(':') + 1).c_str());
        }
        // Fields 14 and 15 of stat, counted after the name in brackets.
        std::ifstream stat(task.path() / "stat");
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14)
                cost.ticks += std::atol(field.c_str());
        out[name] = cost;
    }
    return out;
}

void reportWakeUps(const char* what, double seconds)
{
    // The main thread only sleeps here; its own wake-ups are the sleep's one.
    const auto before = costByThread();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = costByThread();
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    for (const auto& [name, cost] : after) {
        const auto was = before.find(name);
        const ThreadCost base = was == before.end() ? ThreadCost{} : was->second;
        std::printf("idle: %-28s %-22s %6.1f wake-ups/s %6.2f %% CPU\n", what, name.c_str(),
                    (cost.switches - base.switches) / seconds, 100.0 * (cost.ticks - base.ticks) / tick / seconds);
    }
}

void idle()
{
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::printf("idle: driver %s\n", driver ? driver : "(default)");
    mombaro::SdlAudio audio = openOrDie();
    for (int i = 0; i < mombaro::kChannelCount; ++i)
        audio.backend->open(static_cast<Channel>(i), mombaro::kStartupSoundFiles[static_cast<std::size_t>(i)]);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    reportWakeUps("nothing played yet", 10);

    // STEP.WAV is short: a second later it has long ended.
    audio.backend->play(Channel::Step);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    reportWakeUps("after a sound ended", 10);

    audio.backend->play(Channel::Music1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    audio.backend->stop(Channel::Music1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    reportWakeUps("after a sound was stopped", 10);

    // All seven at once, as long as START.WAV lasts (about 3 s).
    for (int i = 0; i < mombaro::kChannelCount; ++i)
        audio.backend->play(static_cast<Channel>(i));
    reportWakeUps("while all seven play", 2.5);
}

// A WAV of silence, so a channel can keep the device busy without being heard.
void writeQuietWav(const std::string& path, int seconds)
{
    const std::uint32_t rate = 22050, frames = rate * static_cast<std::uint32_t>(seconds), data = frames * 2;
    std::ofstream out(path, std::ios::binary);
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    out << "RIFF";
    le(36 + data, 4);
    out << "WAVEfmt ";
    le(16, 4), le(1, 2), le(1, 2), le(rate, 4), le(rate * 2, 4), le(2, 2), le(16, 2);
    out << "data";
    le(data, 4);
    out << std::string(data, '\0');
}

void latency()
{
    writeQuietWav("SOUND/QUIET.WAV", 60);
    mombaro::SdlAudio audio = openOrDie();
    mombaro::sdl::SdlSoundBackend& device = *audio.device;
    for (int i = 0; i < mombaro::kChannelCount; ++i)
        audio.backend->open(static_cast<Channel>(i), mombaro::kStartupSoundFiles[static_cast<std::size_t>(i)]);
    const auto& format = device.format();
    const double bufferMs = 1000.0 * device.bufferFrames() / format.frequency;
    std::printf("latency: driver %s, device %d Hz, %d channel(s), %d frames a buffer (%.2f ms)\n",
                std::getenv("SDL_AUDIODRIVER"), format.frequency, format.channels, device.bufferFrames(), bufferMs);

    // From the play call to the moment the mixer has taken the beep's first
    // samples into a buffer, in buffers mixed meanwhile (1: the next buffer)
    // and in milliseconds (polled every 50 us).
    auto measure = [&](const char* what, bool busy) {
        std::vector<double> ms, buffers;
        for (int round = 0; round < 40; ++round) {
            if (busy) {
                audio.backend->rewind(Channel::Music1);
                audio.backend->play(Channel::Music1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + 7 * (round % 5)));
            audio.backend->rewind(Channel::Beep);
            const std::uint64_t before = device.activity().buffers;
            const Clock::time_point t = Clock::now();
            audio.backend->play(Channel::Beep);
            while (device.voice(Channel::Beep).position == 0 && msSince(t) < 2000)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            ms.push_back(msSince(t));
            buffers.push_back(static_cast<double>(device.activity().buffers - before));
            audio.backend->stop(Channel::Music1);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::printf("latency: %-34s %s\n", what, spread(ms).c_str());
        std::printf("latency: %-34s buffers mixed until it sounds: median %.0f, max %.0f\n", "",
                    median(buffers), *std::max_element(buffers.begin(), buffers.end()));
    };
    measure("play on an idle device:", false);
    audio.backend->open(Channel::Music1, ".\\SOUND\\QUIET.WAV");
    measure("play while another sound plays:", true);
    const mombaro::sdl::SdlSoundBackend::Activity a = device.activity();
    std::printf("latency: the audio thread woke %llu times for a play; its first buffer carried the sound %llu "
                "times\n",
                static_cast<unsigned long long>(a.wokeWithSound + a.wokeSilent),
                static_cast<unsigned long long>(a.wokeWithSound));
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::filesystem::is_directory("SOUND")) {
        std::fprintf(stderr, "run from a folder that holds SOUND (the assets folder)\n");
        return 1;
    }
    // Work on a copy, so the bench's own files never land in the assets.
    namespace fs = std::filesystem;
    std::string work = (fs::temp_directory_path() / "mombaro-sound-bench-XXXXXX").string();
    if (::mkdtemp(work.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::copy("SOUND", fs::path(work) / "SOUND", fs::copy_options::recursive);
    fs::current_path(work);

    if (!std::getenv("SDL_AUDIODRIVER"))
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> what(argv + 1, argv + argc);
    if (what.empty())
        what = {"startup", "idle", "latency"};
    for (const std::string& w : what) {
        if (w == "startup")
            startup();
        else if (w == "idle")
            idle();
        else if (w == "latency")
            latency();
        else {
            std::fprintf(stderr, "unknown measurement '%s'\n", w.c_str());
            return 1;
        }
    }
    fs::current_path("/");
    fs::remove_all(work);
    return 0;
}
