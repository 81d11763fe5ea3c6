# What the shell tests of the real program on private X servers share,
# sourced after tests/lib/checks.sh by a script that sets `program`, as
#   source session.sh NAME [TOOL...]
# (NAME the test's, TOOL what it needs beside Xvfb, xdotool and import): a
# private folder (`work`, kept when anything failed), a home, settings and
# runtime folder of their own, X servers of a chosen size, the program
# started and stopped, windows found by title, and screenshots read by the
# raw bytes of a crop.

session_name=$1
shift
for tool in Xvfb xdotool import "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: the $session_name test needs $tool" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/mombaro-$session_name.XXXXXX") || exit 1
started=$(date +%s%3N)
failures=0
pid=""
server=""

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
mkdir -p "$XDG_CONFIG_HOME/Farolli" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
settings=$XDG_CONFIG_HOME/Farolli/Mombaro.conf
log=$work/program.log

# The trap on EXIT: stops the program and the server, and keeps the folder
# (saying where, after the program's output) when anything failed.
end_session() {
    local status=$?
    stop_program
    stop_x
    if [ "$status" -ne 0 ] || [ "$failures" -gt 0 ]; then
        echo "---- program output ----"
        cat "$log" 2>/dev/null
        echo "Screenshots and program output kept in $work"
    else
        rm -rf "$work"
    fi
}
trap end_session EXIT

start_x() { # WIDTHxHEIGHT: a private server of that size; -noreset keeps it between clients
    local fd_file=$work/display
    rm -f "$fd_file"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$fd_file" 2>/dev/null &
    server=$!
    local deadline=$(($(now_ms) + 10000))
    until [ -s "$fd_file" ] || [ "$(now_ms)" -ge "$deadline" ]; do sleep 0.05; done
    [ -s "$fd_file" ] || die "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$fd_file")"
    note "Xvfb $1 on $DISPLAY"
}
stop_x() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    server=""
}
start_program() { # FOLDER ARGUMENTS...
    local folder=$1
    shift
    (cd "$folder" && exec "$program" "$@") >>"$log" 2>&1 &
    pid=$!
}
stop_program() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    pid=""
}

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shot() { import -window root "$work/$1.png" 2>/dev/null && echo "$work/$1.png"; }
# md5 of the raw RGB bytes of a crop, the same for a screenshot and a picture
crop_md5() { convert "$1" -crop "$2" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
