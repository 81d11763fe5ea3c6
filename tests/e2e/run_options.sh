#!/bin/bash
# The player's options in the real program on a real X server (Xvfb, no
# window manager), driven by real key events: button keys open the cover and
# start a game, unlit segments show faintly, P pauses (the screen stands
# still under a PAUSED mark) and resumes, F9 opens the options window, and M
# is kept in the settings file's own group beside the best scores.
#
# Usage: run_options.sh PROGRAM ASSETS_DIR
#
# Every wait polls with a deadline.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 PROGRAM ASSETS_DIR" >&2
    exit 2
fi
program=$(readlink -f "$1")
assets=$(readlink -f "$2")
# shellcheck source=../lib/checks.sh
source "$(dirname "$(readlink -f "$0")")/../lib/checks.sh"
# shellcheck source=session.sh
source "$(dirname "$(readlink -f "$0")")/session.sh" options convert

start_x 1024x768
# A place on the console (client pixels WxH+X+Y) on the screen, the console at 320,0.
on_console() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$1"
    echo "${w}x${h}+$((320 + x))+$y"
}
key() { xdotool key --window "$console" "$@"; }

printf '[General]\nHiscoreA=77\n' >"$settings"
start_program "$assets" --button-keys --faint-segments --mute
splash_up() { [ -n "$(window_named '^About Mombaro\.\.\.$')" ]; }
poll 10000 splash_up || die "no splash window"
splash=$(window_named '^About Mombaro\.\.\.$')
xdotool mousemove --window "$splash" 124 284 click 1
on_screen() { console=$(window_named '^Mombaro Simulator$') && [ "$(geometry "$console" | cut -d' ' -f1)" = 320 ]; }
poll 5000 on_screen || die "PLAY did not bring the console to 320,0"
xdotool mousemove 1000 700 # off the console, where no hint opens
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$console" ]; }
poll 3000 focused || xdotool windowfocus --sync "$console"

# O opens the cover as a click on OPEN would.
tab=$(on_console 81x41+151+279)
cover=$(crop_md5 "$assets/Im_BaseTop.png" 81x41+151+279)
key o
opened() { s=$(shot 10-open) && [ "$(crop_md5 "$s" "$tab")" != "$cover" ]; }
if poll 3000 opened; then pass "O opens the cover"; else die "O did not open the cover"; fi

# Held ACL blanks every segment: the juggler's body at position 2 shows
# faintly, neither lit nor the dark case.
body=21x29+130+156
lit=$(crop_md5 "$assets/Im_Gogo2.png" 21x29+5+0)
dark=$(crop_md5 "$assets/Im_Base.png" "$body")
xdotool keydown --window "$console" c
faint() { s=$(shot 11-acl) && h=$(crop_md5 "$s" "$(on_console "$body")") && [ "$h" != "$lit" ] && [ "$h" != "$dark" ]; }
if poll 3000 faint; then pass "an unlit segment shows faintly"; else fail "the unlit body at 2 is not faint (see $work/11-acl.png)"; fi
xdotool keyup --window "$console" c

# A starts a game of A: the GAME B mark goes out (ACL's release had lit
# every segment) and the juggler walks; once the arrows act, Left moves him
# from position 2.
game_b=27x6+188+85
game_b_lit=$(crop_md5 "$assets/Im_GameB.png" 27x6+0+0)
key a
walking() {
    s=$(shot 12-game) && [ "$(crop_md5 "$s" "$(on_console "$game_b")")" != "$game_b_lit" ] &&
        [ "$(crop_md5 "$s" "$(on_console "$body")")" = "$lit" ]
}
if poll 6000 walking; then pass "A starts a game of A"; else die "A did not start a game"; fi
moved_left() { key Left && s=$(shot 13-left) && [ "$(crop_md5 "$s" "$(on_console "$body")")" != "$lit" ]; }
if poll 8000 moved_left; then pass "the left arrow moves him as ever"; else fail "the left arrow moved nothing"; fi

# P: the PAUSED mark appears and nothing moves for two seconds and more.
mark=$(on_console 124x28+131+236)
before=$(crop_md5 "$(shot 14-before)" "$mark")
key p
marked() { s=$(shot 15-paused) && [ "$(crop_md5 "$s" "$mark")" != "$before" ]; }
if poll 3000 marked; then pass "P shows the PAUSED mark"; else fail "no PAUSED mark (see $work/15-paused.png)"; fi
whole=$(crop_md5 "$(shot 16-paused-a)" "$(on_console 383x580+0+0)")
sleep 2.5 # the game would have ticked four times by now
if [ "$(crop_md5 "$(shot 17-paused-b)" "$(on_console 383x580+0+0)")" = "$whole" ]; then
    pass "paused, the console stands still"
else
    fail "the console changed while paused (see $work/16-paused-a.png and 17-paused-b.png)"
fi
key p
moving() { [ "$(crop_md5 "$(shot 18-resumed)" "$(on_console 383x580+0+0)")" != "$whole" ]; }
if poll 3000 moving; then pass "P again resumes the game"; else fail "the game did not go on after P"; fi

# Paused, F5 saves the game in slot 1 (in the user's data folder); played on
# and paused again, F6 puts the screen back as it was at F5.
segments=$(on_console 289x146+48+80) # the LCD above its empty strip, where notes show
key p
poll 3000 marked || fail "P did not pause the game a second time"
key F5
slot=$HOME/.local/share/Farolli/Mombaro/slot1.state
saved() { [ -s "$slot" ] && head -c 28 "$slot" | grep -q '^Mombaro Simulator saved game$'; }
if poll 3000 saved; then pass "F5 saves the game in $slot"; else fail "F5 saved nothing in $slot"; fi
at_save=$(crop_md5 "$(shot 20-saved)" "$segments")
key p
moved_on() { [ "$(crop_md5 "$(shot 21-on)" "$segments")" != "$at_save" ]; }
poll 5000 moved_on || fail "the game did not go on after the save"
key p
key F6
put_back() { [ "$(crop_md5 "$(shot 22-restored)" "$segments")" = "$at_save" ]; }
if poll 3000 put_back; then pass "F6 puts the saved game back"; else fail "F6 did not bring back the screen of F5"; fi
key p

# F9 opens the options window; its Close button closes it, and only it.
key F9
options_up() { [ -n "$(window_named '^Options - Mombaro Simulator$')" ]; }
if poll 3000 options_up; then pass "F9 opens the options window"; else fail "F9 opened no options window"; fi
options=$(window_named '^Options - Mombaro Simulator$')
if [ -n "$options" ]; then
    read -r _ _ ow oh <<<"$(geometry "$options")"
    xdotool mousemove --window "$options" $((ow - 50)) $((oh - 22)) click 1
fi
options_gone() { ! options_up; }
console_there() { [ "$(window_named '^Mombaro Simulator$')" = "$console" ]; }
if poll 3000 options_gone && console_there; then
    pass "Close closes it, and only it"
else
    fail "after Close: options $(options_up && echo open || echo closed), console $(console_there && echo there || echo gone)"
fi

# Asked again until it holds: the program may move the keyboard meanwhile.
give_focus() { xdotool windowfocus "$1" 2>/dev/null; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# M turns the --mute of this run off and keeps that, beside the best score.
poll 3000 give_focus "$console" || fail "the console did not take the keyboard back"
key m
kept() { grep -q '^Muted=false$' "$settings"; }
if poll 3000 kept && grep -q '^\[Options\]$' "$settings" && grep -q '^HiscoreA=77$' "$settings"; then
    pass "M is kept in the group Options, the best score untouched"
else
    fail "the settings file holds: $(cat "$settings")"
fi
if grep -q 'ButtonKeys\|FaintSegments' "$settings"; then
    fail "the flags of this run were kept: $(cat "$settings")"
else
    pass "the flags of this run were not kept"
fi

[ "$failures" -eq 0 ] || exit 1
note "all checks passed"
