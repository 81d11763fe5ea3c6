#!/bin/bash
# The program's size and views on real X servers (Xvfb, no window manager):
# a zoom larger than the screen is lowered and remembered as asked; F11 and
# F10 fill the screen at whole and fractional factors, clicks land on the
# element each device pixel shows, and leaving puts the window back; an error
# box destroyed by another program counts as OK; what only prints fails when
# it cannot be written; a zoom given where no display exists is not saved.
#
# Usage: run_views.sh PROGRAM ASSETS_DIR EXPECTED_DIR
#
# Screenshots are compared with the assets' 2x pictures byte for byte at
# whole factors, and with the expected pictures (EXPECTED_DIR, made from the
# same pictures scaled smoothly, downscaled to 320x225) within a tolerance at
# fractional ones. Every wait polls with a deadline.
set -u

if [ $# -ne 3 ]; then
    echo "usage: $0 PROGRAM ASSETS_DIR EXPECTED_DIR" >&2
    exit 2
fi
program=$(readlink -f "$1")
assets=$(readlink -f "$2")
expected=$(readlink -f "$3")
# shellcheck source=../lib/checks.sh
source "$(dirname "$(readlink -f "$0")")/../lib/checks.sh"
# shellcheck source=session.sh
source "$(dirname "$(readlink -f "$0")")/session.sh" views convert compare

console_window() { # the frameless console (an error box carries the same title)
    local w
    for w in $(xdotool search --onlyvisible --name '^Mombaro Simulator$' 2>/dev/null); do
        [ "$(geometry "$w" | cut -d' ' -f3)" -ge 383 ] && { echo "$w"; return 0; }
    done
    return 1
}
has_geometry() { [ "$(geometry "$1")" = "$2" ]; }
# The root-mean-square difference (0 to 1) of a screenshot, downscaled as the
# expected pictures are, from an expected picture.
difference() {
    convert "$1" -filter Box -resize 320x225 -depth 8 "$1.small.png"
    compare -metric RMSE "$1.small.png" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 < b + 0) }'; }
# device x or y of the first device pixel showing console coordinate C in a
# view of factor F from origin O (the pixel whose centre lies past C's edge)
device_of() { awk -v c="$1" -v f="$2" -v o="$3" 'BEGIN { d = o + c * f - 0.5; printf "%d", (d == int(d)) ? d : int(d) + 1 }'; }

play() { # [ZOOM]: waits for the splash, presses PLAY, waits for the console on the screen
    local splash zoom=${1:-1}
    splash_up() { [ -n "$(window_named '^About Mombaro\.\.\.$')" ]; }
    poll 10000 splash_up || die "no splash window"
    splash=$(window_named '^About Mombaro\.\.\.$')
    xdotool mousemove --window "$splash" $((124 * zoom)) $((284 * zoom)) click 1
    on_screen() { console=$(console_window) && [ "$(geometry "$console" | cut -d' ' -f1)" -ge 0 ]; }
    poll 5000 on_screen || die "PLAY did not bring the console onto the screen"
}

# ---------------------------------------------------------------------------
# 1. Without a display: a --zoom is refused to be saved; what only prints
#    fails when its text cannot be written.
# ---------------------------------------------------------------------------
(unset DISPLAY; cd "$work" && "$program" --zoom 3) >"$work/nodisplay.log" 2>&1
status=$?
if [ "$status" -eq 1 ] && [ ! -e "$settings" ] && grep -q "DISPLAY is not set" "$work/nodisplay.log"; then
    pass "without a display: status 1, one line, and --zoom 3 not saved"
else
    fail "without a display: status $status, settings file $( [ -e "$settings" ] && echo written || echo absent ): $(cat "$work/nodisplay.log")"
fi
for option in --version --help; do
    "$program" "$option" >/dev/full 2>"$work/full.log"
    status=$?
    if [ "$status" -ne 0 ] && grep -q "cannot write" "$work/full.log"; then
        pass "$option > /dev/full ends with status $status and says so"
    else
        fail "$option > /dev/full ended with status $status: $(cat "$work/full.log")"
    fi
done

# ---------------------------------------------------------------------------
# 2. 1280x900: a remembered zoom 4 is lowered to 1 and stays remembered as 4.
# ---------------------------------------------------------------------------
start_x 1280x900
printf '[Display]\nZoom=4\n' >"$settings"
start_program "$assets"
play
if grep -q "the remembered zoom 4 does not fit this screen (1280x900 available): shown at zoom 1" "$log"; then
    pass "the remembered zoom 4 is lowered to 1 and said so"
else
    fail "no line about the lowered zoom: $(cat "$log")"
fi
expect_geometry() { # WINDOW WHAT GEOMETRY
    if poll 3000 has_geometry "$1" "$3"; then pass "$2: $3"; else fail "$2: $(geometry "$1"), expected $3"; fi
}
expect_geometry "$console" "the console after PLAY fits the 1280x900 screen" "448 0 383 580"
grep -q '^Zoom=4$' "$settings" && pass "the remembered zoom is still 4" || fail "the settings now hold: $(cat "$settings")"

# Fullscreen at 900 / 580 = 1.5517 a pixel, from x 342: the closed console.
xdotool key --window "$console" F11
expect_geometry "$console" "F11 fills the screen" "0 0 1280 900"
f=$(awk 'BEGIN { printf "%.10f", 900 / 580 }')
close_shot() { # NAME EXPECTED
    s=$(shot "$1") && d=$(difference "$s" "$expected/$2") && below "$d" 0.03
}
if poll 5000 close_shot 20-fullscreen fullscreen-1280x900-closed.png; then
    pass "fullscreen at 1.55 shows the console smoothly scaled (difference $d)"
else
    fail "fullscreen at 1.55 differs from $2 by ${d:-?} (see $work/20-fullscreen.png)"
fi
# The LCD alone at 1280 / 289 = 4.429, from y 22, the cover still closed.
xdotool key --window "$console" F10
if poll 5000 close_shot 21-screen-only screen-only-1280x900-closed.png; then
    pass "the LCD alone at 4.43 shows the screen area smoothly scaled (difference $d)"
else
    fail "the LCD alone at 4.43 differs from the expected picture by ${d:-?} (see $work/21-screen-only.png)"
fi
xdotool key --window "$console" F11
poll 5000 close_shot 22-fullscreen-again fullscreen-1280x900-closed.png ||
    fail "F11 from the LCD alone did not show the whole console again (see $work/22-fullscreen-again.png)"

# The OPEN tab begins at console x 151 (device 576): a click one device pixel
# to its left falls on the cover and opens nothing, one on its edge opens it.
y=$(device_of 299 "$f" 0)
tab_region="40x40+$(device_of 180 "$f" 342)+$(device_of 285 "$f" 0)"
closed=$(crop_md5 "$work/20-fullscreen.png" "$tab_region")
xdotool mousemove "$(device_of 151 "$f" 342)" "$y"
xdotool mousemove "$(( $(device_of 151 "$f" 342) - 1 ))" "$y" click 1
sleep 0.3 # a click that opened the cover would show now
s=$(shot 23-left-of-tab)
if [ "$(crop_md5 "$s" "$tab_region")" = "$closed" ]; then
    pass "a click one device pixel left of the OPEN tab opens nothing"
else
    fail "a click at device x $(( $(device_of 151 "$f" 342) - 1 )) (console x 150) opened the cover"
fi
xdotool mousemove "$(device_of 151 "$f" 342)" "$y" click 1
opened() { s=$(shot 24-tab) && [ "$(crop_md5 "$s" "$tab_region")" != "$closed" ]; }
if poll 3000 opened; then
    pass "a click on the OPEN tab's first device column ($(device_of 151 "$f" 342)) opens the cover"
else
    fail "a click on the OPEN tab's left edge did not open the cover"
fi

# The LCD alone at 1280 / 289 = 4.429, from y 22. Its black border is not the
# console's window: a right click there opens no menu.
xdotool key --window "$console" F10
expect_geometry "$console" "F10 from fullscreen shows the LCD alone on the screen" "0 0 1280 900"
menu_open() { [ "$(xdotool search --onlyvisible --class mombaro 2>/dev/null | wc -l)" -gt 1 ]; }
xdotool mousemove 640 10 click 3
sleep 0.3
if menu_open; then fail "a right click on the border above the LCD opened the menu"; xdotool key Escape; else pass "a right click on the border opens no menu"; fi
xdotool mousemove 640 450 click 3
if poll 3000 menu_open; then pass "a right click on the LCD opens the menu"; else fail "a right click on the LCD opened no menu"; fi
xdotool key Escape
poll 3000 eval '! menu_open' || fail "Esc did not close the menu"

# Back to the window, where the console's logic has it.
xdotool key --window "$console" F10
expect_geometry "$console" "F10 again returns the window to its place and size" "448 0 383 580"
# A drag in fullscreen moves the console's place as the window's drag would.
xdotool key --window "$console" F11
poll 3000 has_geometry "$console" "0 0 1280 900"
xdotool mousemove 640 300 mousedown 1 mousemove_relative 31 0 mousemove_relative 31 16 mouseup 1
sleep 0.3
xdotool key --window "$console" F11
expect_geometry "$console" "a drag by (62, 16) device pixels at 1.55 moved the console by (40, 10)" "488 10 383 580"
stop_program
stop_x

# ---------------------------------------------------------------------------
# 3. 1156x1160: --zoom 2 fits exactly; fullscreen at 2 and the LCD alone at 4
#    are the 2x pictures pixel for pixel.
# ---------------------------------------------------------------------------
start_x 1156x1160
: >"$log"
start_program "$assets" --zoom 2
play 2
if grep -q "zoom" "$log"; then fail "--zoom 2 on 1156x1160 was lowered: $(cat "$log")"; else pass "--zoom 2 fits 1156x1160 and is kept"; fi
expect_geometry "$console" "the console at zoom 2, centred by PLAY in the screen's 578 own pixels" "194 0 766 1160"
grep -q '^Zoom=2$' "$settings" && pass "--zoom 2 is remembered" || fail "the settings hold: $(cat "$settings")"
convert "$assets/2x/Im_Base.png" "$assets/2x/Im_BaseTop.png" -geometry +0+0 -composite "$work/closed-2x.png"
cover_2x=$(crop_md5 "$work/closed-2x.png" 766x684+0+0)
convert "$work/closed-2x.png" -crop 578x386+96+160 +repage -scale 200% "$work/lcd-4x.png"
lcd_4x=$(crop_md5 "$work/lcd-4x.png" 1156x772+0+0)
xdotool key --window "$console" F11
whole_at_2() { s=$(shot 30-fullscreen-2) && [ "$(crop_md5 "$s" 766x684+195+0)" = "$cover_2x" ]; }
if poll 5000 whole_at_2; then pass "fullscreen at 2 is the 2x cover pixel for pixel"; else fail "fullscreen at 2 is not the 2x cover pixel for pixel (see $work/30-fullscreen-2.png)"; fi
xdotool key --window "$console" F10
lcd_at_4() { s=$(shot 31-lcd-4) && [ "$(crop_md5 "$s" 1156x772+0+194)" = "$lcd_4x" ]; }
if poll 5000 lcd_at_4; then pass "the LCD alone at 4 is the 2x pictures doubled, crisp"; else fail "the LCD alone at 4 is not the 2x pictures doubled (see $work/31-lcd-4.png)"; fi
xdotool key --window "$console" F10
expect_geometry "$console" "leaving returns the window" "194 0 766 1160"
stop_program
stop_x

# ---------------------------------------------------------------------------
# 4. An error box destroyed by another program counts as OK: PLAY works.
# ---------------------------------------------------------------------------
start_x 1024x768
rm -f "$settings"
mkdir -p "$work/no-sound"
start_program "$work/no-sound"
box() { # the error box: the program's title, not the console's size
    local w
    for w in $(xdotool search --onlyvisible --name '^Mombaro Simulator$' 2>/dev/null); do
        [ "$(geometry "$w" | cut -d' ' -f3)" != 383 ] && { echo "$w"; return 0; }
    done
    return 1
}
if poll 10000 box >/dev/null; then
    xdotool windowclose "$(box)"
    play
    pass "with the error box destroyed from outside, PLAY brings the console onto the screen"
else
    fail "no error box for the missing sound folder"
fi
stop_program
stop_x

if [ "$failures" -gt 0 ]; then
    note "$failures check(s) failed"
    exit 1
fi
note "all checks passed"
exit 0
