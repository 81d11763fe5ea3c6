# What the shell tests of the real program share: sourced by the end-to-end
# and install scripts. The script that sources it sets `started` (from
# now_ms), `failures` (0) and `pid` (the program under test, once started).

now_ms() { date +%s%3N; }

note() { printf '[%5d ms] %s\n' "$(($(now_ms) - started))" "$*"; }
pass() { note "ok: $*"; }
# A failed check that leaves the rest of the run meaningful.
fail() {
    note "FAIL: $*"
    failures=$((failures + 1))
}
# A failed check after which nothing more can be tested.
die() {
    note "FAIL: $*"
    exit 1
}

alive() { [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; }

# poll TIMEOUT_MS COMMAND...: runs COMMAND until it succeeds, the time is up or
# the program has ended.
poll() {
    local deadline=$(($(now_ms) + $1))
    shift
    while :; do
        "$@" && return 0
        alive || return 1
        [ "$(now_ms)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# Windows. No window manager runs, so outer and client geometry agree.
geometry() { # WINDOW -> "X Y WIDTH HEIGHT"
    # shellcheck disable=SC2034 # all six are set by the eval
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    echo "$X $Y $WIDTH $HEIGHT"
}
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
