// The machine's own timer lateness, as a yardstick for the program's: sleeps
// to absolute deadlines on the monotonic clock every PERIOD_US for SECONDS and
// prints each deadline's lateness in nanoseconds, one a line. Run beside the
// program, it shows how late any thread of this machine wakes at that moment.
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PERIOD_US SECONDS\n", argv[0]);
        return 2;
    }
    const long long period = std::atoll(argv[1]) * 1000;
    const long long end = std::atoll(argv[2]) * 1'000'000'000LL;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const long long start = ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
    for (long long due = start + period; due - start < end; due += period) {
        const timespec at{time_t(due / 1'000'000'000), long(due % 1'000'000'000)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::printf("%lld\n", ts.tv_sec * 1'000'000'000LL + ts.tv_nsec - due);
    }
    return 0;
}
