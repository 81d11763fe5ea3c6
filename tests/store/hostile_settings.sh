#!/bin/sh
# hostile_settings.sh MOMBARO MOMBARO_TRACE SCRIPT: the programs meet a named
# pipe, a folder and a socket where the settings file or the trace runner's
# store file should be. Each ends as it would without it (the program without
# a display with status 1, the runner's script with status 0), says once what
# is wrong, and leaves the thing at the file's place as it was.
mombaro=$1 trace=$2 script=$3
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/config/Farolli"
conf=$work/config/Farolli/Mombaro.conf
for kind in pipe folder; do
    rm -rf "$conf"
    case $kind in
        pipe) mkfifo "$conf" ;;
        folder) mkdir "$conf" ;;
    esac
    for zoom in "" "--zoom 2"; do
        # shellcheck disable=SC2086 # the zoom is two words or none
        out=$(env -u DISPLAY XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$mombaro" $zoom 2>&1 </dev/null)
        status=$?
        [ "$status" -eq 1 ] || fail "$kind settings file, $zoom: status $status: $out"
        case $out in *"no display"*) ;; *) fail "$kind settings file, $zoom: $out" ;; esac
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
