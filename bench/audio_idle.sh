#!/bin/sh
# The program's idle cost as the audio layer leaves it, measured in the real
# program under Xvfb: wake-ups per second of each thread over 10 s while the
# console waits with its cover closed, the shared libraries it maps, and the
# dynamic loader's start-up time.
#
#   bench/audio_idle.sh [BUILD_DIR] [SECONDS]      (default: build, 10)
#   MOMBARO_PROGRAM=/path/to/mombaro bench/audio_idle.sh   (another build of it)
#
# SDL_AUDIODRIVER picks the audio driver (default dummy; disk writes to
# SDL_DISKAUDIOFILE, default /dev/null here).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-10}
program="${MOMBARO_PROGRAM:-$build/src/app/mombaro}"
[ -x "$program" ] || { echo "build the program first: cmake --build $build --target mombaro" >&2; exit 1; }

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SDL_DISKAUDIOFILE="${SDL_DISKAUDIOFILE:-/dev/null}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A settings folder of its own, so no real best score is read or written.
export XDG_CONFIG_HOME="$work/config"

echo "audio driver: $SDL_AUDIODRIVER"
echo "libraries linked (ldd): $(ldd "$program" | wc -l)"
cd "$root/assets"
mhz=$(awk -F: '/^cpu MHz/ { print $2; exit }' /proc/cpuinfo)
echo "dynamic loader before main (LD_DEBUG=statistics, 7 runs, at ${mhz} MHz):"
for i in 1 2 3 4 5 6 7; do
    QT_QPA_PLATFORM=offscreen timeout 2 sh -c 'LD_DEBUG=statistics LD_DEBUG_OUTPUT="$1/ld" exec "$2"' \
        sh "$work" "$program" >/dev/null 2>&1 || true
    cat "$work"/ld.* | awk -v mhz="$mhz" '/total startup time in dynamic loader/ { t = $(NF-1) / mhz / 1000 }
        / number of relocations:/ { r = $NF } END { printf "%.1f %s\n", t, r }'
    rm -f "$work"/ld.*
done | sort -n | awk '{ v[NR] = $1; r = $2 } END { printf "  median %.1f ms (min %.1f, max %.1f); %s relocations\n", v[int((NR + 1) / 2)], v[1], v[NR], r }'

xvfb-run -a sh -c '
    "$1" & pid=$!
    sleep 3
    echo "mapped shared objects: $(grep -o "/[^ ]*\.so[^ ]*" /proc/$pid/maps | sort -u | wc -l)"
    snapshot() {
        for t in /proc/$pid/task/*; do
            printf "%s %s " "$(basename "$t")" "$(tr " " _ < "$t/comm")"
            awk "/^(non)?voluntary_ctxt_switches/ { n += \$2 } END { print n }" "$t/status"
        done | sort
    }
    snapshot > "$2/before"
    sleep "$3"
    snapshot > "$2/after"
    echo "wake-ups per second over $3 s with the cover closed (thread id, name):"
    join "$2/before" "$2/after" | awk -v s="$3" "{ printf \"  %-8s %-16s %6.1f\n\", \$1, \$2, (\$5 - \$3) / s }"
    kill $pid
    wait $pid 2>/dev/null || true
' sh "$program" "$work" "$seconds"
