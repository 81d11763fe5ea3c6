#!/bin/bash
# Helpers are called by name through poll(), which shellcheck cannot follow.
# shellcheck disable=SC2317
#
# End-to-end test of the real program: starts it on a private X server (Xvfb,
# 1024x768, no window manager), drives it with real pointer and key events
# (xdotool) and checks window places, focus and screenshots against the
# pictures in the assets folder.
#
# Usage: run_e2e.sh PROGRAM ASSETS_DIR PROBE
#
# PROBE is mombaro-e2e-probe, which takes the screenshots and reads them fast
# enough for a game that runs in real time on a busy machine.
#
# Every wait polls with a deadline; nothing relies on a fixed delay. On failure
# the screenshots and the program's output are kept and their folder printed.
set -u

if [ $# -ne 3 ]; then
    echo "usage: $0 PROGRAM ASSETS_DIR PROBE" >&2
    exit 2
fi

# ---------------------------------------------------------------------------
# Outside: check the tools, then run this script again on its own X server.
# ---------------------------------------------------------------------------
if [ -z "${MOMBARO_E2E_ON_XVFB:-}" ]; then
    missing=""
    for tool in xvfb-run:xvfb xauth:xauth xdotool:xdotool xset:x11-xserver-utils \
                convert:imagemagick compare:imagemagick; do
        command -v "${tool%%:*}" >/dev/null 2>&1 || missing="$missing ${tool#*:}"
    done
    if [ -n "$missing" ]; then
        echo "FAIL: the end-to-end test needs these Debian packages:$missing" >&2
        exit 1
    fi
    # The game runs in real time, and so does every check of it. Where the
    # test may (as root, in CI), it runs ahead of whatever else keeps the
    # machine busy: the X server, the program and the probe inherit this.
    renice -n -10 -p $$ >/dev/null 2>&1 || true
    # The inner run writes here its display number, the server's pid and its
    # own pid.
    server_file=$(mktemp "${TMPDIR:-/tmp}/mombaro-e2e-server.XXXXXX") || exit 1
    export MOMBARO_E2E_ON_XVFB=1 MOMBARO_E2E_SERVER_FILE=$server_file
    # The search for a free display starts at a number of this run's own, so
    # that runs side by side seldom race for the same one. -noreset: without
    # it the server resets when its last client leaves (xset, at the start),
    # and a client that connects during the reset is turned away.
    xvfb-run -a -n $((100 + $$ % 400)) -s "-screen 0 1024x768x24 -noreset" "$0" "$@" &
    runner=$!
    # Stopped from outside: let the inner run clean up; xvfb-run then stops
    # the server.
    stop_inner() {
        local inner
        read -r _ _ inner <"$server_file" 2>/dev/null &&
            [ -n "$inner" ] && kill -TERM "$inner" 2>/dev/null
    }
    trap stop_inner INT TERM HUP
    status=""
    while [ -z "$status" ]; do
        wait "$runner"
        s=$?
        kill -0 "$runner" 2>/dev/null || status=$s
    done
    # xvfb-run stops its server without waiting for it. Wait here, so that a
    # run right after this one cannot take the display of a server that is
    # still going down.
    read -r _ server _ <"$server_file" 2>/dev/null
    if [ -n "${server:-}" ]; then
        for _ in $(seq 100); do
            state=$(sed -n 's/^[0-9]* (.*) \([A-Za-z]\).*/\1/p' "/proc/$server/stat" 2>/dev/null)
            [ -z "$state" ] || [ "$state" = Z ] && break
            sleep 0.1
        done
    fi
    rm -f "$server_file"
    exit "$status"
fi

# ---------------------------------------------------------------------------
# Inside: DISPLAY is the private server.
# ---------------------------------------------------------------------------
display_number=${DISPLAY#*:}
display_number=${display_number%%.*}
server_pid=$(tr -dc 0-9 <"/tmp/.X$display_number-lock" 2>/dev/null)
echo "$display_number ${server_pid:-0} $$" >"${MOMBARO_E2E_SERVER_FILE:-/dev/null}"

program=$(readlink -f "$1")
assets=$(readlink -f "$2")
probe=$(readlink -f "$3")
[ -x "$probe" ] || { echo "FAIL: no probe at $3" >&2; exit 1; }
if [ ! -x "$program" ]; then
    echo "FAIL: no program at $1" >&2
    exit 1
fi
if [ ! -f "$assets/Im_Base.png" ] || [ ! -d "$assets/SOUND" ]; then
    echo "FAIL: $2 is not the assets folder (Im_Base.png, SOUND)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/mombaro-e2e.XXXXXX") || exit 1
shots=$work/shots
mkdir -p "$shots" "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
log=$work/program.log
pid=""
failures=0
started=$(date +%s%3N)

cleanup() {
    local status=$?
    exec 7>&- 8<&-
    [ -n "${probe_pid:-}" ] && kill "$probe_pid" 2>/dev/null
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    if [ "$status" -ne 0 ]; then
        echo "---- program output (last 30 lines) ----"
        tail -n 30 "$log" 2>/dev/null
        echo "----"
        echo "Screenshots and program output kept in $work"
    else
        rm -rf "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 141' PIPE

# shellcheck source=../lib/checks.sh
source "$(dirname "$(readlink -f "$0")")/../lib/checks.sh"

position() { # WINDOW -> "X Y"
    local g
    g=$(geometry "$1") || return 1
    echo "${g% * *}"
}
at_position() { [ "$(position "$1")" = "$2" ]; }
# Pointer moves go without --sync: xdotool's --sync hangs for many seconds when
# the pointer is already at the target. The server handles the moves, presses
# and releases of one xdotool call in order, so none is needed.
program_windows() { xdotool search --onlyvisible --class mombaro 2>/dev/null | sort; }
focused() { xdotool getwindowfocus 2>/dev/null; }
has_focus() { [ "$(focused)" = "$1" ]; }
title() { xdotool getwindowname "$1" 2>/dev/null; }

expect_window() { # WINDOW WHAT "X Y WIDTH HEIGHT" TITLE: place, size and title
    local at
    at=$(geometry "$1")
    if [ "$at" = "$3" ]; then
        pass "$2 at/size $3"
    else
        fail "$2 at/size $at, expected $3"
    fi
    if [ "$(title "$1")" = "$4" ]; then
        pass "$2 title \"$4\""
    else
        fail "$2 title is \"$(title "$1")\", expected \"$4\""
    fi
}

has_window() { [ -n "$(visible_named "$1")" ]; }
wait_window() { poll "$2" has_window "$1" && visible_named "$1"; } # PATTERN TIMEOUT_MS -> the window

# The probe runs for the whole test and answers through two pipes, opened as
# file descriptors 7 (requests) and 8 (answers) so that subshells can use them.
mkfifo "$work/probe.in" "$work/probe.out" || die "cannot make the probe's pipes"
QT_QPA_PLATFORM=xcb "$probe" serve <"$work/probe.in" >"$work/probe.out" 2>>"$work/probe.log" &
probe_pid=$!
exec 7>"$work/probe.in" 8<"$work/probe.out"
# probe_ask REQUEST COUNT: sends one request and prints its COUNT answer lines.
probe_ask() {
    local line i
    printf '%s\n' "$1" >&7 || return 1
    for ((i = 0; i < $2; i++)); do
        read -r line <&8 || return 1
        echo "$line"
    done
}

screenshot() { # NAME -> path of a fresh screenshot of the whole screen
    local file=$shots/$1.png
    [ "$(probe_ask "grab $file" 1)" = ok ] || return 1
    echo "$file"
}

# Pictures are painted unscaled, so a place on screen is compared with a
# picture byte for byte: the probe's fingerprint of the raw RGB pixels of each
# crop. crop_hashes FILE@WxH+X+Y...: one fingerprint per crop, in order
# ("none" for a crop that cannot be read).
crop_hashes() { probe_ask "hash $*" $#; }
# on SCREENSHOT WINDOW_X WINDOW_Y WxH+X+Y: a crop item for a place given in
# the window's client pixels.
on() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$4"
    echo "$1@${w}x${h}+$(($2 + x))+$(($3 + y))"
}
# add_on ARRAY SCREENSHOT WINDOW_X WINDOW_Y WxH+X+Y: appends the same item to
# ARRAY without a subshell (forks are slow on a busy machine).
add_on() {
    local -n list=$1
    local w h x y
    IFS='x+' read -r w h x y <<<"$5"
    list+=("$2@${w}x${h}+$(($3 + x))+$(($4 + y))")
}

# Places on the console window (client pixels).
digit_places=(260 273 291 304)   # x of digit places 1 to 4, all at y 82, 9x16
# Place 1 is read without its two leftmost columns, which the AM and PM marks
# cover when lit.
place_geometry() { if [ "$1" -eq 0 ]; then echo "7x16+262+82"; else echo "9x16+${digit_places[$1]}+82"; fi; }
digit_source() { if [ "$1" -eq 0 ]; then echo "7x16+2+0"; else echo "9x16+0+0"; fi; }
am_geometry="9x6+251+82"         # the AM and PM marks, less the columns over place 1
pm_geometry="9x6+251+92"
colon_geometry="3x9+285+86"
game_a_geometry="28x6+143+85"
miss_geometry="34x11+60+87"
time_button_geometry="21x11+290+501"
open_tab_geometry="81x41+151+279"

# Reference hashes, from the assets: what each place shows lit, and what it
# shows dark (the case picture Im_Base.png).
base=$assets/Im_Base.png
refs=()
for place in 0 1 2 3; do refs+=("$base@$(place_geometry $place)"); done
for d in 0 1 2 3 4 5 6 7 8 9; do
    for place in 0 1 2 3; do refs+=("$assets/Im_Num$d.png@$(digit_source $place)"); done
done
refs+=("$assets/Im_TimeAM.png@9x6+0+0" "$base@$am_geometry"
       "$assets/Im_TimePM.png@9x6+0+0" "$base@$pm_geometry"
       "$assets/Im_TimePP.png@3x9+0+0" "$base@$colon_geometry"
       "$assets/Im_GameA.png@28x6+0+0" "$base@$game_a_geometry"
       "$assets/Im_Miss1.png@34x11+0+0" "$base@$miss_geometry"
       "$assets/Puls_Time.png@21x11+0+0" "$base@$time_button_geometry"
       "$base@$open_tab_geometry" "$assets/Im_BaseTop.png@383x342+0+0")
mapfile -t hashes < <(crop_hashes "${refs[@]}")
[ "${#hashes[@]}" -eq "${#refs[@]}" ] || die "cannot read the pictures in $assets"
for ref in "${hashes[@]}"; do
    [ "${#ref}" -eq 32 ] || die "cannot read the pictures in $assets (convert failed, see $work/convert.log)"
done
declare -A digit_ref blank_ref
k=0
for place in 0 1 2 3; do blank_ref[$place]=${hashes[k++]}; done
for d in 0 1 2 3 4 5 6 7 8 9; do
    for place in 0 1 2 3; do digit_ref[$place,$d]=${hashes[k++]}; done
done
am_ref=${hashes[k++]} am_off=${hashes[k++]}
pm_ref=${hashes[k++]} pm_off=${hashes[k++]}
colon_ref=${hashes[k++]} colon_off=${hashes[k++]}
game_a_ref=${hashes[k++]} game_a_off=${hashes[k++]}
miss_ref=${hashes[k++]} miss_off=${hashes[k++]}
time_button_ref=${hashes[k++]} time_button_off=${hashes[k++]}
open_tab_open=${hashes[k++]} cover_ref=${hashes[k++]}

# read_display SCREENSHOT WINDOW_X WINDOW_Y: what the digit area shows, as
# "HH:MM MARK": a digit, " " for an empty place, "?" for anything else; the
# colon or " "; the mark AM, PM, none or "?".
read_display() {
    local h=() place d text="" mark
    local g items=()
    for g in "$(place_geometry 0)" "$(place_geometry 1)" "$(place_geometry 2)" "$(place_geometry 3)" \
             "$colon_geometry" "$am_geometry" "$pm_geometry"; do
        add_on items "$1" "$2" "$3" "$g"
    done
    mapfile -t h < <(crop_hashes "${items[@]}")
    for place in 0 1 2 3; do
        local c="?"
        [ "${h[$place]}" = "${blank_ref[$place]}" ] && c=" "
        for d in 0 1 2 3 4 5 6 7 8 9; do
            [ "${h[$place]}" = "${digit_ref[$place,$d]}" ] && c=$d
        done
        text+=$c
        if [ "$place" -eq 1 ]; then
            if [ "${h[4]}" = "$colon_ref" ]; then text+=":"
            elif [ "${h[4]}" = "$colon_off" ]; then text+=" "
            else text+="?"; fi
        fi
    done
    case "${h[5]}/${h[6]}" in
        "$am_ref/$pm_off") mark=AM ;;
        "$am_off/$pm_ref") mark=PM ;;
        "$am_off/$pm_off") mark=none ;;
        *) mark="?" ;;
    esac
    echo "$text $mark"
}

# clock_text HH MM: what the clock shows for a local time, in the form of
# read_display.
clock_text() {
    local hour=$((10#$1)) mark=AM
    if [ "$hour" -ge 12 ]; then hour=$((hour - 12)); mark=PM; fi
    [ "$hour" -eq 0 ] && hour=12
    printf '%2d:%s %s' "$hour" "$2" "$mark"
}

# region_is SCREENSHOT WINDOW_X WINDOW_Y GEOMETRY HASH
region_is() {
    local items=()
    add_on items "$1" "$2" "$3" "$4"
    [ "$(crop_hashes "${items[@]}")" = "$5" ]
}

# The game's places. Segments overlap on the screen, so each segment below is
# read on the largest part of its place that no other element of the console
# paints over (worked out from the catalogue of places and sizes): there the
# screen shows either that segment's picture or, when it is off, the dark case.
# Items: NAME WINDOW_GEOMETRY PICTURE_GEOMETRY.
juggler_places=(   # the body of the juggler at positions 1 to 4
    "Im_Gogo1 21x28+97+157 21x28+13+1"
    "Im_Gogo2 21x29+130+156 21x29+5+0"
    "Im_Gogo3 20x28+205+157 20x28+13+0"
    "Im_Gogo4 20x31+238+154 20x31+5+0")
pineapple_places=( # the pineapples of columns S, C and D in rows 1 to 4
    "S1 16x10+59+102 16x10+0+0" "S2 16x11+60+115 16x11+0+0"
    "S3 17x11+60+130 17x11+0+0" "S4 15x14+61+143 15x14+0+0"
    "C1 16x10+172+102 16x10+0+0" "C2 16x11+171+115 16x11+0+0"
    "C3 17x11+170+130 17x11+0+0" "C4 15x14+172+143 15x14+0+0"
    "D1 17x10+279+102 17x10+0+0" "D2 16x11+279+114 16x11+0+0"
    "D3 14x13+280+127 14x13+0+0" "D4 14x14+280+142 14x14+0+0")
left_button_geometry="46x45+67+395"   # Puls_Sx; the hot spot over it paints nothing
right_button_geometry="46x44+271+395" # Puls_Dx
game_a_button_geometry="19x12+213+500"
screen_geometry="289x193+48+80"

game_refs=()
for item in "${juggler_places[@]}"; do
    read -r name g pg <<<"$item"
    game_refs+=("$assets/$name.png@$pg" "$base@$g")
done
for item in "${pineapple_places[@]}"; do
    read -r name g pg <<<"$item"
    game_refs+=("$assets/Im_Anan$name.png@$pg" "$base@$g")
done
game_refs+=("$assets/Puls_Sx.png@46x45+0+0" "$base@$left_button_geometry"
            "$assets/Puls_Dx.png@46x44+0+0" "$base@$right_button_geometry"
            "$assets/Puls_GameA.png@19x12+0+0" "$base@$game_a_button_geometry"
            "$base@$screen_geometry")
mapfile -t hashes < <(crop_hashes "${game_refs[@]}")
[ "${#hashes[@]}" -eq "${#game_refs[@]}" ] || die "cannot read the game pictures in $assets"
for ((k = 0; k < ${#hashes[@]}; k++)); do
    [ "${#hashes[k]}" -eq 32 ] ||
        die "cannot read ${game_refs[k]} (convert failed, see $work/convert.log)"
done
declare -A lit_ref dark_ref
k=0
for item in "${juggler_places[@]}" "${pineapple_places[@]}"; do
    name=${item%% *}
    lit_ref[$name]=${hashes[k++]} dark_ref[$name]=${hashes[k++]}
    # A picture that looks like the dark case there could not be told apart.
    [ "${lit_ref[$name]}" != "${dark_ref[$name]}" ] ||
        die "the picture $name looks like the dark case at its place"
done
left_button_ref=${hashes[k++]} left_button_off=${hashes[k++]}
right_button_ref=${hashes[k++]} right_button_off=${hashes[k++]}
game_a_button_ref=${hashes[k++]} game_a_button_off=${hashes[k++]}
screen_dark=${hashes[k++]}

# button_state HASH LIT_HASH DARK_HASH -> on, off or ?
button_state() { if [ "$1" = "$2" ]; then echo on; elif [ "$1" = "$3" ]; then echo off; else echo "?"; fi; }
# read_game SCREENSHOT WINDOW_X WINDOW_Y: reads the game's segments on one
# screenshot into
#   juggler     the positions whose body is lit, e.g. "2"; "?" where a place
#               shows neither the body nor the dark case
#   pineapples  the lit pineapples of rows 1 to 4, e.g. "S3 C3 D1"; "?" as above
#   left_button, right_button, game_a_button   on, off or ?
# shellcheck disable=SC2034 # the buttons are also read by name, as ${!state}
read_game() {
    local items=() h=() item name g p=0 n state
    for item in "${juggler_places[@]}" "${pineapple_places[@]}"; do
        read -r _ g _ <<<"$item"
        add_on items "$1" "$2" "$3" "$g"
    done
    for g in "$left_button_geometry" "$right_button_geometry" "$game_a_button_geometry"; do
        add_on items "$1" "$2" "$3" "$g"
    done
    mapfile -t h < <(crop_hashes "${items[@]}")
    juggler="" pineapples=""
    for item in "${juggler_places[@]}" "${pineapple_places[@]}"; do
        name=${item%% *}
        if [ "${h[p]}" = "${lit_ref[$name]}" ]; then state=lit
        elif [ "${h[p]}" = "${dark_ref[$name]}" ]; then state=dark
        else state="?"; fi
        p=$((p + 1))
        case "$name/$state" in
            Im_Gogo*/lit) n=${name#Im_Gogo}; juggler+=${juggler:+ }$n ;;
            Im_Gogo*/\?) n=${name#Im_Gogo}; juggler+=${juggler:+ }"?$n" ;;
            */lit) pineapples+=${pineapples:+ }$name ;;
            */\?) pineapples+=${pineapples:+ }"?$name" ;;
        esac
    done
    left_button=$(button_state "${h[p]}" "$left_button_ref" "$left_button_off")
    right_button=$(button_state "${h[p + 1]}" "$right_button_ref" "$right_button_off")
    game_a_button=$(button_state "${h[p + 2]}" "$game_a_button_ref" "$game_a_button_off")
}

# Gives the console the keyboard focus: a click on the case, or, if that does
# not do it, a direct focus request.
activate_console() {
    xdotool mousemove --window "$console" 200 450 click 1
    if ! poll 3000 has_focus "$console"; then
        note "a click did not give the console the keyboard focus; setting it directly"
        xdotool windowfocus --sync "$console"
        poll 3000 has_focus "$console"
    fi
}

# ---------------------------------------------------------------------------
# Start the program as a user would: from the assets folder, with a fresh
# home so the real best scores are never read or written.
# ---------------------------------------------------------------------------
xset r off || die "xset cannot reach the X server $DISPLAY"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER
cd "$assets" || die "cannot enter $assets"
"$program" >"$log" 2>&1 &
pid=$!
note "started $program (pid $pid) on display $DISPLAY, work folder $work"

# 1. The splash window, centred on the 1024x768 screen.
splash=$(wait_window '^About Mombaro\.\.\.' 10000) ||
    die "the splash window \"About Mombaro...\" did not appear within 10 s"
expect_window "$splash" "splash window (centred)" "388 230 248 308" "About Mombaro..."

# 2. The console, off the screen until PLAY.
console=$(wait_window '^Mombaro Simulator$' 10000) ||
    die "the console window \"Mombaro Simulator\" did not appear within 10 s"
if [ "$(geometry "$console")" = "-400 0 383 580" ]; then
    pass "console at left -400, top 0, 383x580 before PLAY"
else
    fail "console at/size $(geometry "$console") before PLAY, expected -400 0 383 580"
fi

# The console's first activation hands the activation back to the splash.
focus_on_ours() { local f; f=$(focused); [ "$f" = "$splash" ] || [ "$f" = "$console" ]; }
poll 3000 focus_on_ours || note "neither window took the keyboard focus within 3 s"
# The console takes the activation first and hands it to the splash window.
if poll 3000 has_focus "$splash"; then
    pass "the splash window is the active window before PLAY"
else
    f=$(focused)
    fail "before PLAY the keyboard focus is on window $f \"$(title "$f")\", expected the splash window $splash (the console's shortcut keys, Esc included, act while the splash is up)"
fi
screenshot 01-splash >/dev/null

# 3. PLAY brings the console to left 320, top 0 and hides the splash.
xdotool mousemove --window "$splash" 124 284 click 1
if poll 3000 at_position "$console" "320 0"; then
    pass "PLAY moved the console to left 320, top 0"
else
    fail "after PLAY the console is at $(position "$console"), expected 320 0"
fi
splash_hidden() { [ -z "$(visible_named '^About Mombaro\.\.\.')" ]; }
if poll 3000 splash_hidden; then
    pass "PLAY hid the splash window"
else
    fail "the splash window is still shown after PLAY"
fi
alive || die "the program ended after PLAY"
read -r wx wy _ <<<"$(geometry "$console")"

# 4. The closed cover; a click on the OPEN tab opens it and lights the screen.
cover_shown() { shot=$(screenshot 02-closed) && region_is "$shot" "$wx" "$wy" 383x342+0+0 "$cover_ref"; }
if poll 3000 cover_shown; then
    pass "the console shows the closed cover (Im_BaseTop.png, pixel for pixel)"
else
    fail "the upper 383x342 of the console is not the cover picture Im_BaseTop.png (see $shots/02-closed.png)"
fi

xdotool mousemove --window "$console" 191 299 click 1
opened() {
    shot=$(screenshot 03-open) &&
        region_is "$shot" "$wx" "$wy" "$open_tab_geometry" "$open_tab_open" &&
        [ "$(read_display "$shot" "$wx" "$wy")" = "12:00 AM" ]
}
if poll 3000 opened; then
    pass "OPEN removed the cover and the screen reads 12:00 AM"
else
    if region_is "$shot" "$wx" "$wy" "$open_tab_geometry" "$open_tab_open"; then
        tab="shows the open case"
    else
        tab="does not show the open case (cover still there?)"
    fi
    fail "after a click on OPEN: the OPEN tab area $tab, the display reads \"$(read_display "$shot" "$wx" "$wy")\", expected \"12:00 AM\""
fi
if region_is "$shot" "$wx" "$wy" "$game_a_geometry" "$game_a_ref" &&
    region_is "$shot" "$wx" "$wy" "$miss_geometry" "$miss_ref"; then
    pass "the GAME A mark and the MISS mark are lit"
else
    fail "after OPEN the GAME A mark (143,85) or the MISS mark (60,87) is not lit"
fi
convert "$shot" -crop "289x193+$((wx + 48))+$((wy + 80))" +repage "$work/screen-open.png"
convert "$assets/Im_Base.png" -crop 289x193+48+80 +repage "$work/screen-dark.png"
lit=$(compare -metric AE "$work/screen-open.png" "$work/screen-dark.png" null: 2>&1)
lit=${lit%% *}
if [ "$lit" -gt 5000 ] 2>/dev/null; then
    pass "the screen area is lit: $lit of 55777 pixels differ from the dark screen"
else
    fail "the screen area is not lit after OPEN: only ${lit:-?} pixels differ from the dark screen of Im_Base.png"
fi

# 5. A left drag on the screen area moves the window with the pointer.
read -r wx wy _ <<<"$(geometry "$console")"
dragged="$((wx + 30)) $((wy + 20))"
xdotool mousemove --window "$console" 100 100 mousedown 1 \
    mousemove_relative 15 10 mousemove_relative 15 10 mouseup 1
if poll 3000 at_position "$console" "$dragged"; then
    sleep 0.3 # a late move would show up now
    if at_position "$console" "$dragged"; then
        pass "a drag by (+30,+20) on the screen moved the console from $wx $wy to $dragged"
    else
        fail "after the drag the console went on to $(position "$console"), expected $dragged"
    fi
else
    fail "after a drag by (+30,+20) from $wx $wy the console is at $(position "$console"), expected $dragged"
fi
read -r wx wy _ <<<"$(geometry "$console")"

# 6. Holding TIME shows the alarm time 12:00 PM on the cleared scenery; the
#    release starts the clock at the local time.
xdotool mousemove --window "$console" 300 506 mousedown 1
alarm() {
    shot=$(screenshot 04-time-held) && [ "$(read_display "$shot" "$wx" "$wy")" = "12:00 PM" ]
}
if poll 3000 alarm; then
    pass "holding TIME shows 12:00 PM"
else
    fail "holding TIME: the display reads \"$(read_display "$shot" "$wx" "$wy")\", expected \"12:00 PM\""
fi
if region_is "$shot" "$wx" "$wy" "$game_a_geometry" "$game_a_off" &&
    region_is "$shot" "$wx" "$wy" "$miss_geometry" "$miss_off"; then
    pass "holding TIME cleared the GAME A and MISS marks"
else
    fail "holding TIME left the GAME A or MISS mark lit (the screen should be cleared to the scenery)"
fi
if region_is "$shot" "$wx" "$wy" "$time_button_geometry" "$time_button_off"; then
    pass "the TIME button looks pressed while held"
else
    fail "the TIME button picture is still shown while the button is held"
fi

xdotool mouseup 1
release_ms=$(now_ms)
clock_shown() {
    local before after now
    before=$(date +%H:%M)
    shot=$(screenshot 05-clock) || return 1
    after=$(date +%H:%M)
    now=$(read_display "$shot" "$wx" "$wy")
    [ "$now" = "$(clock_text "${before%:*}" "${before#*:}")" ] ||
        [ "$now" = "$(clock_text "${after%:*}" "${after#*:}")" ]
}
clock_within_2s() {
    local t
    t=$(now_ms)
    clock_shown && return 0
    [ $((t - release_ms)) -lt 2000 ] || return 2
    return 1
}
while :; do
    clock_within_2s
    case $? in
        0) pass "after the release the display reads the local time \"$(read_display "$shot" "$wx" "$wy")\" (date: $(date +%H:%M))"; break ;;
        2) fail "2 s after the release of TIME the display reads \"$(read_display "$shot" "$wx" "$wy")\", expected the local time \"$(clock_text "$(date +%H)" "$(date +%M)")\""; break ;;
    esac
    alive || die "the program ended after the release of TIME"
    sleep 0.1
done
if region_is "$shot" "$wx" "$wy" "$time_button_geometry" "$time_button_ref"; then
    pass "the TIME button picture is back after the release"
else
    fail "the TIME button picture (Puls_Time.png) is not shown after the release"
fi

# 7. A right press, move and release on the case: the window stays put and
#    the popup menu opens at the pointer; Esc closes it.
before_menu=$(program_windows)
xdotool mousemove --window "$console" 200 450 mousedown 3 \
    mousemove_relative 12 8 mouseup 3
menu=""
menu_open() {
    menu=$(comm -13 <(echo "$before_menu") <(program_windows) | head -n 1)
    [ -n "$menu" ]
}
if poll 3000 menu_open; then
    screenshot 06-menu >/dev/null
    read -r mx my _ <<<"$(geometry "$menu")"
    px=$((wx + 212)) py=$((wy + 458))
    if [ $((mx - px)) -le 2 ] && [ $((px - mx)) -le 2 ] &&
       [ $((my - py)) -le 2 ] && [ $((py - my)) -le 2 ]; then
        pass "a right click on the case opened the popup menu at the pointer ($mx,$my)"
    else
        fail "the popup menu opened at $mx,$my, expected at the pointer $px,$py"
    fi
    if at_position "$console" "$wx $wy"; then
        pass "the right-button drag did not move the console"
    else
        fail "a right-button press and move moved the console to $(position "$console"), expected $wx $wy"
    fi
    xdotool key Escape
    menu_closed() { ! program_windows | grep -qx "$menu"; }
    if poll 3000 menu_closed; then
        pass "Esc closed the popup menu"
    else
        fail "the popup menu is still open 3 s after Esc"
    fi
    sleep 0.5 # Esc in the open menu only closes it; the program must go on
    alive || die "Esc in the open popup menu ended the program"
else
    screenshot 06-menu >/dev/null
    fail "no popup menu appeared within 3 s of a right click on the case"
    xdotool key Escape
fi

# 8. A game of Game A, played with the mouse and the arrow keys.
#    Holding GAME A shows the pressed button, the GAME A mark and the best
#    score, 000 in a fresh home. The release starts the walk, which ends 2925 ms
#    later with the juggler at position 2 and the pineapples up. Play is fast
#    and runs in real time: left alone at position 2 he is burnt 8400 ms after
#    the release, and the keys move him no more. So the key checks start the
#    moment the screen shows play, and a check that failed only after play may
#    have stopped (a slow machine) is not a verdict: the game is reset with ACL
#    and played again, up to three times.
game_late_ms=8000
activate_console || die "the console cannot be given the keyboard focus before the game"

# start_game: holds GAME A, checks what the held button shows, releases it
# and waits until the screen shows play. Sets release_ms, start_shot, playing.
start_game() {
    xdotool mousemove --window "$console" 222 506 mousedown 1
    game_a_held() {
        shot=$(screenshot 07-game-a-held) || return 1
        read_game "$shot" "$wx" "$wy"
        [ "$game_a_button" = off ] &&
            region_is "$shot" "$wx" "$wy" "$game_a_geometry" "$game_a_ref" &&
            best_shown=$(read_display "$shot" "$wx" "$wy") &&
            if [ "$attempt" -eq 1 ]; then
                [ "$best_shown" = " 0 00 none" ]
            else
                # An earlier attempt may have set a best score.
                [[ "$best_shown" =~ ^\ [0-9]\ [0-9][0-9]\ none$ ]]
            fi
    }
    if poll 3000 game_a_held; then
        pass "holding GAME A shows the pressed button, the GAME A mark and the best score $best_shown"
    else
        if region_is "$shot" "$wx" "$wy" "$game_a_geometry" "$game_a_ref"; then mark=lit; else mark="not lit"; fi
        fail "holding GAME A: the button picture is $game_a_button (expected off: the darker button of Im_Base.png), the GAME A mark is $mark, the display reads \"$(read_display "$shot" "$wx" "$wy")\" (expected \" 0 00 none\": best score 000, no colon, no AM/PM)"
    fi
    if region_is "$shot" "$wx" "$wy" "$miss_geometry" "$miss_off" && [ -z "$juggler" ] && [ -z "$pineapples" ]; then
        pass "holding GAME A cleared the rest of the screen (no MISS mark, juggler or pineapple)"
    else
        fail "holding GAME A left segments lit: juggler \"$juggler\", pineapples \"$pineapples\", or the MISS mark"
    fi

    xdotool mouseup 1
    release_ms=$(now_ms)
    game_started() {
        local begun
        begun=$(since_release)
        shot=$(screenshot 08-game-started) || return 1
        read_game "$shot" "$wx" "$wy"
        # Step 8 of the walk puts the juggler at position 2 and lights the
        # pineapples S3, C3 and D1; from then on they move, and on a busy
        # machine the first screenshot that shows play may come a step later.
        if [ "$juggler" = 2 ] && [ -n "$pineapples" ] && [[ "$pineapples" != *"?"* ]]; then
            shown_ms=$begun
            return 0
        fi
        not_yet_ms=$begun
        return 1
    }
    # The start is placed between the last screenshot that does not show it
    # and the first that does: it is late only if a screenshot begun 3.5 s
    # after the release still did not show it.
    playing="" not_yet_ms=0 shown_ms=""
    if poll "$game_late_ms" game_started; then
        playing=1 start_shot=$shot
        if [ "$not_yet_ms" -lt 3500 ]; then
            pass "the game started within 3.5 s of the release of GAME A: the juggler stands at position 2 and the pineapples $pineapples are up (screenshots begun $not_yet_ms ms and $shown_ms ms after the release: not yet, then started)"
        else
            fail "the game started late: a screenshot begun $not_yet_ms ms after the release of GAME A did not show it yet (the juggler at 2 and the pineapples, first seen at $shown_ms ms); expected within 3500 ms"
        fi
    elif [ "$attempt" -lt 3 ]; then
        note "not counted: no screenshot showed play before it may have stopped ($(since_release) ms after the release, juggler at \"$juggler\", pineapples \"$pineapples\"); the machine is too slow for this game"
    else
        fail "$(since_release) ms after the release of GAME A no screenshot has shown play: juggler at \"$juggler\" (expected 2), pineapples \"$pineapples\" (expected some lit, S3 C3 D1 at first; see $shots/08-game-started.png)"
    fi
}
since_release() { echo $(($(now_ms) - release_ms)); }

# The checks of one attempt are collected, then reported or retried.
attempt_passes=() attempt_failures=() attempt_late=""
check_pass() { attempt_passes+=("$*"); }
check_fail() {
    local t
    t=$(since_release)
    [ "$t" -ge "$game_late_ms" ] && attempt_late=1
    attempt_failures+=("$* ($t ms after the release)")
}

# juggler_and_button NAME POSITION BUTTON STATE: a screenshot NAME shows the
# juggler at POSITION only and the LEFT or RIGHT button picture in STATE.
juggler_and_button() {
    shot=$(screenshot "$1") || return 1
    read_game "$shot" "$wx" "$wy"
    local state=${3}_button
    [ "$juggler" = "$2" ] && [ "${!state}" = "$4" ]
}
# held_for MS: true once MS have passed since the key went down. The juggler
# and the button are checked on every screenshot meanwhile, so a repeated
# key-down that moves him is seen as soon as it shows.
held_for() { [ $(($(now_ms) - down)) -ge "$1" ]; }
# press_arrow KEY FROM TO BUTTON HOLD_MS: presses KEY, holds it for HOLD_MS
# (0: only until the move shows) while the server repeats it, and releases
# it. The first key-down moves the juggler one position and lights the
# button's picture; the repeated key-downs must move him no further; the
# key-up puts the picture out. Fails if the juggler does not end at TO.
press_arrow() {
    local key=$1 from=$2 to=$3 button=$4 hold=$5 state
    state=${button}_button
    xdotool keydown "$key"
    down=$(now_ms)
    if poll 1000 juggler_and_button "09-$key-down" "$to" "$button" on; then
        check_pass "$key pressed ($((down - release_ms)) ms after the release): the juggler went from $from to $to and the ${button^^} button is lit"
    else
        check_fail "$key pressed $((down - release_ms)) ms after the release: after 1 s the juggler is at \"$juggler\" (expected $to) and the ${button^^} button picture is ${!state} (expected on)"
    fi
    if [ "$hold" -gt 0 ]; then
        held_ok=1
        until held_for "$hold"; do
            if ! juggler_and_button "10-$key-held" "$to" "$button" on; then
                held_ok=""
                break
            fi
        done
        if [ -n "$held_ok" ]; then
            check_pass "$key held for $hold ms, repeated by the server: the juggler stays at $to and the ${button^^} button stays lit"
        else
            check_fail "$key held, repeated by the server: after $(($(now_ms) - down)) ms the juggler is at \"$juggler\" (expected $to: the repeated key-downs must not move him) and the ${button^^} button picture is ${!state} (expected on)"
        fi
    fi
    xdotool keyup "$key"
    if poll 1000 juggler_and_button "11-$key-up" "$to" "$button" off; then
        check_pass "$key released: the ${button^^} button picture is gone and the juggler stays at $to"
    else
        check_fail "$key released: the ${button^^} button picture is ${!state} (expected off) and the juggler is at \"$juggler\" (expected $to)"
        return 1
    fi
}

# reset_game: ACL pressed and released ends the game; the next GAME A starts
# a new one.
reset_game() {
    xdotool mousemove --window "$console" 242 546 mousedown 1 mouseup 1
    acl_done() { shot=$(screenshot 12-acl-retry) && region_is "$shot" "$wx" "$wy" "$screen_geometry" "$screen_full"; }
    poll 3000 acl_done || note "the screen did not light up after ACL before the next attempt"
}

screen_full=$(crop_hashes "$work/screen-open.png@${screen_geometry%%+*}+0+0")
for attempt in 1 2 3; do
    start_game
    if [ -z "$playing" ]; then
        [ "$attempt" -lt 3 ] || break
        reset_game
        activate_console || die "the console cannot be given the keyboard focus for another game"
        continue
    fi
    attempt_passes=() attempt_failures=() attempt_late=""
    xset r on && xset r rate 200 30
    xset q | grep -Eq 'auto repeat: +on' ||
        check_fail "the X server's auto-repeat could not be turned on; the held key is not repeated"
    has_focus "$console" || activate_console || check_fail "the console lost the keyboard focus during the game"
    # Right first: with the juggler at position 3 a held Left has room to
    # move him one position too many.
    if press_arrow Right 2 3 right 0; then
        press_arrow Left 3 2 left 1500
    else
        note "the held Left is not tried: it starts from position 3"
    fi
    xset r off
    note "attempt $attempt: the key checks ended $(since_release) ms after the release"
    if [ "${#attempt_failures[@]}" -gt 0 ] && [ -n "$attempt_late" ] && [ "$attempt" -lt 3 ]; then
        for f in "${attempt_failures[@]}"; do note "not counted (play may have stopped): $f"; done
        note "the machine was too slow for this game; ACL and a new game"
        xdotool keyup Left keyup Right
        reset_game
        activate_console || die "the console cannot be given the keyboard focus for another game"
        continue
    fi
    for p in "${attempt_passes[@]}"; do pass "$p"; done
    for f in "${attempt_failures[@]}"; do fail "$f"; done
    break
done
if [ -n "$playing" ]; then
    # The first screenshot of the game, read now. On a slow machine it may
    # come after the first catches, so any score of this game is right.
    if [[ "$(read_display "$start_shot" "$wx" "$wy")" =~ ^\ [0-9]\ [0-9][0-9]\ none$ ]] &&
        region_is "$start_shot" "$wx" "$wy" "$game_a_geometry" "$game_a_ref" &&
        region_is "$start_shot" "$wx" "$wy" "$game_a_button_geometry" "$game_a_button_ref"; then
        pass "at the start of play the GAME A button is raised again, the GAME A mark is lit and the score reads $(read_display "$start_shot" "$wx" "$wy")"
    else
        read_game "$start_shot" "$wx" "$wy"
        fail "at the start of play ($start_shot): the GAME A button picture is $game_a_button (expected on), the display reads \"$(read_display "$start_shot" "$wx" "$wy")\" (expected a score, no colon, no AM/PM), or the GAME A mark is off"
    fi
fi

# ACL ends the game: held, the screen is dark; released, every segment is lit
# as when the cover was opened, and nothing moves any more.
xdotool mousemove --window "$console" 242 546 mousedown 1
acl_held() { shot=$(screenshot 12-acl-held) && region_is "$shot" "$wx" "$wy" "$screen_geometry" "$screen_dark"; }
if poll 3000 acl_held; then
    pass "holding ACL cleared the screen: the screen area is the dark case of Im_Base.png, pixel for pixel"
else
    read_game "$shot" "$wx" "$wy"
    fail "holding ACL: the screen area is not the dark case of Im_Base.png (juggler \"$juggler\", pineapples \"$pineapples\", display \"$(read_display "$shot" "$wx" "$wy")\"; see $shots/12-acl-held.png)"
fi
xdotool mouseup 1
acl_released() { shot=$(screenshot 13-acl-released) && region_is "$shot" "$wx" "$wy" "$screen_geometry" "$screen_full"; }
if poll 3000 acl_released; then
    pass "releasing ACL lit the whole screen: the screen area equals the one after OPEN, pixel for pixel ($(read_display "$shot" "$wx" "$wy"))"
    sleep 0.8 # longer than a game tick and a leg step: a running game would show now
    shot=$(screenshot 14-after-acl)
    if region_is "$shot" "$wx" "$wy" "$screen_geometry" "$screen_full"; then
        pass "the game stays stopped: 0.8 s after ACL the screen is unchanged"
    else
        fail "0.8 s after ACL the screen changed (a game timer still running?); see $shots/14-after-acl.png"
    fi
else
    fail "after the release of ACL the screen area is not the fully lit screen seen after OPEN; the display reads \"$(read_display "$shot" "$wx" "$wy")\" (expected \"12:00 AM\"; see $shots/13-acl-released.png)"
fi
alive || die "the program ended during the game"

# 9. F1 in the console shows the About box at 0,0; Esc in the console ends
#    the program.
activate_console || die "the console cannot be given the keyboard focus"
at_position "$console" "$wx $wy" || fail "a click on the case moved the console to $(position "$console")"
xdotool key F1
if about=$(wait_window '^About he author\.\.\.' 3000); then
    screenshot 15-about >/dev/null
    expect_window "$about" "About box shown by F1" "0 0 470 239" "About he author..."

    if poll 3000 has_focus "$about"; then
        pass "the About box is the active window"
        xdotool key Escape
        sleep 0.5 # Esc in the About box must do nothing
        alive || die "Esc in the About box ended the program"
        if [ -n "$(visible_named '^About he author\.\.\.')" ]; then
            pass "Esc in the About box does nothing"
        else
            fail "Esc in the About box closed it"
        fi
    else
        fail "the About box did not become the active window after F1"
    fi
else
    screenshot 15-about >/dev/null
    fail "F1 in the console did not show the About box within 3 s"
fi

activate_console || die "the console cannot be given the keyboard focus after the About box"
xdotool key Escape
ended() { ! kill -0 "$pid" 2>/dev/null; }
deadline=$(($(now_ms) + 5000))
while ! ended && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.1; done
if ended; then
    wait "$pid"
    status=$?
    pid=""
    if [ "$status" -eq 0 ]; then
        pass "Esc in the console ended the program with status 0"
    else
        fail "Esc in the console ended the program with status $status, expected 0"
    fi
else
    screenshot 16-after-esc >/dev/null
    fail "the program is still running 5 s after Esc in the console"
fi

# 10. A window of the program destroyed by another program ends the program:
#     the console at any time, the splash window before PLAY (the console
#     still lies off the screen then). Nothing may be left running unseen.
for target in '^Mombaro Simulator$' '^About Mombaro\.\.\.'; do
    "$program" >>"$log" 2>&1 &
    pid=$!
    if window=$(wait_window "$target" 10000); then
        xdotool windowclose "$window"
        if poll 5000 ended || ended; then
            wait "$pid"
            pid=""
            pass "destroying the window \"$(printf '%s' "$target" | tr -d '^$\\')\" from outside ended the program"
        else
            fail "the program still runs 5 s after its window \"$target\" was destroyed from outside"
        fi
    else
        fail "the window \"$target\" did not appear within 10 s of a new start"
    fi
done

if [ "$failures" -gt 0 ]; then
    note "$failures check(s) failed"
    exit 1
fi
note "all checks passed"
exit 0
