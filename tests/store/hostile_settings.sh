#!/bin/sh
# hostile_settings.sh MOMBARO MOMBARO_TRACE SCRIPT: the programs meet a named
# pipe, a folder and a socket where the settings file or the trace runner's
# store file should be. Each goes on as it would without it (the program to
# its splash window, the runner's script with status 0), says what is wrong,
# and leaves the thing at the file's place as it was.
mombaro=$1 trace=$2 script=$3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The program needs a display to get as far as its settings: a private X
# server, no window manager. It must reach its splash window (no hang on the
# pipe), say what is wrong with the file, and leave the thing as it was.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
tries=0
until [ -s "$work/display" ] || [ "$tries" -ge 200 ]; do sleep 0.05; tries=$((tries + 1)); done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
display=":$(head -n 1 "$work/display")"

mkdir -p "$work/config/Farolli" "$work/runtime"
chmod 700 "$work/runtime"
conf=$work/config/Farolli/Mombaro.conf
for kind in pipe folder; do
    rm -rf "$conf"
    case $kind in
        pipe) mkfifo "$conf" ;;
        folder) mkdir "$conf" ;;
    esac
    for zoom in "" "--zoom 2"; do
        log=$work/program.log
        # shellcheck disable=SC2086 # the zoom is two words or none
        env DISPLAY="$display" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
            QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$mombaro" $zoom >"$log" 2>&1 </dev/null &
        pid=$!
        tries=0
        until DISPLAY=$display xdotool search --onlyvisible --name "About Mombaro" >/dev/null 2>&1 \
            || ! kill -0 "$pid" 2>/dev/null || [ "$tries" -ge 300 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        DISPLAY=$display xdotool search --onlyvisible --name "About Mombaro" >/dev/null 2>&1 ||
            fail "$kind settings file, $zoom: no splash window: $(cat "$log")"
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        out=$(cat "$log")
        case $out in *"$conf: it is a "*", not a regular file"*) ;;
            *) fail "$kind settings file, $zoom: says nothing of it: $out" ;; esac
        if [ -n "$zoom" ]; then
            case $out in *"Cannot remember the zoom in $conf: it is a "*", not a regular file"*) ;;
                *) fail "$kind settings file, --zoom 2 says nothing of it: $out" ;; esac
        fi
    done
    case $kind in
        pipe) [ -p "$conf" ] || fail "the named pipe was replaced" ;;
        folder) [ -d "$conf" ] && [ -z "$(ls -A "$conf")" ] || fail "the folder was changed" ;;
    esac
done

for kind in pipe folder socket; do
    store=$work/store-$kind
    case $kind in
        pipe) mkfifo "$store" ;;
        folder) mkdir "$store" ;;
        socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$store" ;;
    esac
    out=$("$trace" --store "$store" "$script" 2>"$work/err")
    status=$?
    [ "$status" -eq 0 ] || fail "--store $kind: status $status: $(cat "$work/err")"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^mombaro-trace: $store: it is a .*, not a regular file" "$work/err" ||
        fail "--store $kind says: $(cat "$work/err")"
    case $out in *"HiscoreA=0 HiscoreB=0"*) ;; *) fail "--store $kind: the best scores are not 0" ;; esac
    case $kind in
        pipe) [ -p "$store" ] ;;
        folder) [ -d "$store" ] ;;
        socket) [ -S "$store" ] ;;
    esac || fail "--store $kind: it was replaced"
done
[ "$(ls "$work" | grep -c '\.lock\|store-.*\.')" -eq 0 ] || fail "files left beside the stores: $(ls "$work")"

[ "$failures" -eq 0 ] && echo "every hostile settings file was left alone"
exit "$failures"
