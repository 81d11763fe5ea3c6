#!/bin/bash
# Helpers are called by name through poll(), which shellcheck cannot follow.
# shellcheck disable=SC2317
#
# End-to-end test of the real program: starts it on a private X server (Xvfb,
# 1024x768, no window manager), drives it with real pointer and key events
# (xdotool) and checks window places, focus and screenshots against the
# pictures in the assets folder.
#
# Usage: run_e2e.sh PROGRAM ASSETS_DIR
#
# Every wait polls with a deadline; nothing relies on a fixed delay. On failure
# the screenshots and the program's output are kept and their folder printed.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM ASSETS_DIR" >&2
    exit 2
fi

# ---------------------------------------------------------------------------
# Outside: check the tools, then run this script again on its own X server.
# ---------------------------------------------------------------------------
if [ -z "${MOMBARO_E2E_ON_XVFB:-}" ]; then
    missing=""
    for tool in xvfb-run:xvfb xauth:xauth xdotool:xdotool xset:x11-xserver-utils \
                import:imagemagick convert:imagemagick compare:imagemagick; do
        command -v "${tool%%:*}" >/dev/null 2>&1 || missing="$missing ${tool#*:}"
    done
    if [ -n "$missing" ]; then
        echo "FAIL: the end-to-end test needs these Debian packages:$missing" >&2
        exit 1
    fi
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
mkdir -p "$shots" "$work/home/.config" "$work/runtime" "$work/crops"
chmod 700 "$work/runtime"
log=$work/program.log
pid=""
failures=0
started=$(date +%s%3N)

cleanup() {
    local status=$?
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

alive() { kill -0 "$pid" 2>/dev/null; }

# poll TIMEOUT_MS COMMAND... : runs COMMAND until it succeeds or the time is up.
# Gives up at once if the program has ended.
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

# Window helpers. No window manager runs, so outer and client geometry agree.
geometry() { # WINDOW -> "X Y WIDTH HEIGHT"
    # shellcheck disable=SC2034 # all six are set by the eval
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    echo "$X $Y $WIDTH $HEIGHT"
}
position() { # WINDOW -> "X Y"
    local g
    g=$(geometry "$1") || return 1
    echo "${g% * *}"
}
at_position() { [ "$(position "$1")" = "$2" ]; }
# Pointer moves go without --sync: xdotool's --sync hangs for many seconds when
# the pointer is already at the target. The server handles the moves, presses
# and releases of one xdotool call in order, so none is needed.
visible_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
program_windows() { xdotool search --onlyvisible --class mombaro 2>/dev/null | sort; }
focused() { xdotool getwindowfocus 2>/dev/null; }
has_focus() { [ "$(focused)" = "$1" ]; }
title() { xdotool getwindowname "$1" 2>/dev/null; }

wait_window() { # PATTERN TIMEOUT_MS -> the first visible window of that name
    local id deadline=$(($(now_ms) + $2))
    while :; do
        id=$(visible_named "$1")
        [ -n "$id" ] && echo "$id" && return 0
        alive || return 1
        [ "$(now_ms)" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

screenshot() { # NAME -> path of a fresh screenshot of the whole screen
    local file=$shots/$1.png
    import -silent -window root "$file" 2>>"$work/import.log" || return 1
    echo "$file"
}

# Pictures are painted unscaled, so a place on screen is compared with a
# picture byte for byte: md5 of the raw RGB pixels of each crop.
# crop_hashes FILE@WxH+X+Y...: one hash per crop, in order, with one convert
# call for all of them (a file named twice in a row is read once).
crop_hashes() {
    local item file g prev="" i=0 args=()
    rm -f "$work"/crops/*.rgb
    for item in "$@"; do
        file=${item%@*} g=${item##*@}
        if [ "$file" != "$prev" ]; then
            [ -n "$prev" ] && args+=(+delete)
            args+=("$file")
            prev=$file
        fi
        args+=('(' +clone -crop "$g" +repage -depth 8 -write "rgb:$work/crops/$i.rgb" +delete ')')
        i=$((i + 1))
    done
    convert "${args[@]}" null: 2>>"$work/convert.log"
    local files=()
    for ((i = 0; i < $#; i++)); do files+=("$work/crops/$i.rgb"); done
    if ls "${files[@]}" >/dev/null 2>&1; then
        md5sum "${files[@]}" | cut -c1-32
    else
        for ((i = 0; i < $#; i++)); do echo none; done
    fi
}
# on SCREENSHOT WINDOW_X WINDOW_Y WxH+X+Y: a crop item for a place given in
# the window's client pixels.
on() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$4"
    echo "$1@${w}x${h}+$(($2 + x))+$(($3 + y))"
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
        items+=("$(on "$1" "$2" "$3" "$g")")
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
region_is() { [ "$(crop_hashes "$(on "$1" "$2" "$3" "$4")")" = "$5" ]; }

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
if [ "$(geometry "$splash")" = "388 230 248 308" ]; then
    pass "splash window centred: left 388, top 230, 248x308"
else
    fail "splash window at/size $(geometry "$splash"), expected 388 230 248 308"
fi
if [ "$(title "$splash")" = "About Mombaro..." ]; then
    pass "splash window title \"About Mombaro...\""
else
    fail "splash window title is \"$(title "$splash")\", expected \"About Mombaro...\""
fi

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
sleep 0.5 # let the activations of start-up settle
if has_focus "$splash"; then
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

# 8. F1 in the console shows the About box at 0,0; Esc in the console ends
#    the program.
activate_console() {
    xdotool mousemove --window "$console" 200 450 click 1
    if ! poll 3000 has_focus "$console"; then
        note "a click did not give the console the keyboard focus; setting it directly"
        xdotool windowfocus --sync "$console"
        poll 3000 has_focus "$console"
    fi
}
activate_console || die "the console cannot be given the keyboard focus"
at_position "$console" "$wx $wy" || fail "a click on the case moved the console to $(position "$console")"
xdotool key F1
if about=$(wait_window '^About he author\.\.\.' 3000); then
    screenshot 07-about >/dev/null
    if [ "$(geometry "$about")" = "0 0 470 239" ]; then
        pass "F1 showed the About box at 0,0, 470x239"
    else
        fail "the About box is at/size $(geometry "$about"), expected 0 0 470 239"
    fi
    if [ "$(title "$about")" = "About he author..." ]; then
        pass "About box title \"About he author...\""
    else
        fail "About box title is \"$(title "$about")\", expected \"About he author...\""
    fi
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
    screenshot 07-about >/dev/null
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
    screenshot 08-after-esc >/dev/null
    fail "the program is still running 5 s after Esc in the console"
fi

if [ "$failures" -gt 0 ]; then
    note "$failures check(s) failed"
    exit 1
fi
note "all checks passed"
exit 0
