#!/bin/bash
# The installed program, as a user gets it: cpack makes the Debian package,
# which lintian must find free of errors and warnings (and of any hardening
# remark) and which is unpacked into a fresh prefix; its files, desktop entry,
# metainfo and manual page are checked, and `cmake --install` into another
# prefix names that prefix in its manual page; its launcher then runs from a fresh $HOME on a
# private X server (Xvfb): a game with every sound channel open, F2 and F4
# handing the installed readme and manual to the desktop (a stand-in xdg-open
# early on the PATH logs them), and the console sharp at zoom 2.
#
# Usage: run_install.sh BUILD_DIR SOURCE_DIR
#
# Every wait polls with a deadline. On failure the work folder is kept.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SOURCE_DIR" >&2
    exit 2
fi

# Outside: run this script again on its own X server, big enough for the
# console at zoom 2 (766x1160).
if [ -z "${MOMBARO_INSTALL_ON_XVFB:-}" ]; then
    for tool in xvfb-run xauth xdotool import compare convert cpack dpkg-deb dpkg-shlibdeps \
                desktop-file-validate appstreamcli lintian man; do
        command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
    done
    export MOMBARO_INSTALL_ON_XVFB=1
    exec xvfb-run -a -n $((500 + $$ % 400)) -s "-screen 0 1920x1200x24 -noreset" "$0" "$@"
fi

build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
assets=$source_dir/assets
work=$(mktemp -d "${TMPDIR:-/tmp}/mombaro-install.XXXXXX") || exit 1
root=$work/root
failures=0
pid=""
started=$(date +%s%3N)

cleanup() {
    local status=$?
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    if [ "$status" -ne 0 ]; then
        echo "---- program output ----"
        cat "$work"/program*.log 2>/dev/null | tail -n 20
        echo "Work folder kept: $work"
    else
        rm -rf "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' INT TERM HUP

# shellcheck source=../lib/checks.sh
source "$(dirname "$(readlink -f "$0")")/../lib/checks.sh"

# ---------------------------------------------------------------------------
# 1. The package and what it holds.
# ---------------------------------------------------------------------------
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; die "cpack could not make the package"; }
deb=$(ls "$work"/package/mombaro_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || die "cpack made no mombaro_*.deb"
pass "cpack made $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsdl2-2.0 qt6-qpa-plugins fonts-liberation2; do
    case "$depends" in
        *"$library"*) pass "the package depends on $library" ;;
        *) fail "the package's Depends lacks $library: $depends" ;;
    esac
done
dpkg-deb -x "$deb" "$root" || die "dpkg-deb cannot unpack $deb"

# lintian: no error and no warning; its informational remarks are shown, and
# none may be about hardening (checked buffer functions, bind-now, PIE, RELRO).
lintian --no-cfg --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
lintian_status=$?
echo "---- lintian ----"
grep -v '^running with root privileges' "$work/lintian.log"
echo "-----------------"
if [ "$lintian_status" -ne 0 ]; then
    fail "lintian reports errors or warnings, or did not run through (status $lintian_status, above)"
elif grep -q 'hardening-' "$work/lintian.log"; then
    fail "lintian finds the program built without some hardening (above)"
else
    pass "lintian: no error, no warning, no hardening remark"
fi

data=$root/usr/share/mombaro
expected=(usr/games/mombaro usr/libexec/mombaro/mombaro
          usr/share/mombaro/readme.txt usr/share/mombaro/whatsnew.txt
          usr/share/doc/mombaro/copyright usr/share/doc/mombaro/changelog.gz
          usr/share/applications/org.example.mombaro.desktop
          usr/share/metainfo/org.example.mombaro.metainfo.xml
          usr/share/man/man6/mombaro.6.gz
          usr/share/icons/hicolor/16x16/apps/mombaro.png usr/share/icons/hicolor/32x32/apps/mombaro.png)
for wav in "$assets"/SOUND/*.WAV; do
    expected+=("usr/share/mombaro/SOUND/$(basename "$wav")")
done
for size in 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/mombaro.png")
done
expected+=(usr/share/icons/hicolor/scalable/apps/mombaro.svg usr/share/mombaro/manual/index.html)
missing=0
for f in "${expected[@]}"; do
    [ -f "$root/$f" ] || { fail "the package lacks /$f"; missing=1; }
done
[ "$missing" -eq 0 ] && pass "the package holds all ${#expected[@]} expected files"
[ -x "$root/usr/games/mombaro" ] && [ -x "$root/usr/libexec/mombaro/mombaro" ] ||
    fail "the launcher or the program is not executable"

if desktop-file-validate "$root/usr/share/applications/org.example.mombaro.desktop" >"$work/desktop.log" 2>&1; then
    pass "the desktop entry validates"
else
    fail "desktop-file-validate: $(cat "$work/desktop.log")"
fi
if appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.mombaro.metainfo.xml" >"$work/metainfo.log" 2>&1; then
    pass "the metainfo validates"
else
    fail "appstreamcli validate: $(cat "$work/metainfo.log")"
fi
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/mombaro.6.gz" 2>"$work/man.log")
if [ -s "$work/man.log" ] || ! grep -q -- '--zoom fit' <<<"$page" || ! grep -q 'F11' <<<"$page" ||
   ! grep -q 'F10' <<<"$page"; then
    fail "the manual page: $(cat "$work/man.log")"
else
    pass "the manual page renders without warnings and tells of --zoom fit, F11 and F10"
fi

# Every installed text names the prefix it is installed under: /usr in the
# package, and wherever `cmake --install` is told.
names_prefix() { # PAGE PREFIX
    local text
    text=$(LC_ALL=C.UTF-8 MANWIDTH=300 man -l "$1" 2>/dev/null)
    grep -qF "in $2/share/mombaro unless" <<<"$text" && ! grep -v -F "$2/" <<<"$text" | grep -q '/usr/'
}
names_prefix "$root/usr/share/man/man6/mombaro.6.gz" /usr &&
    pass "the package's manual page names /usr/share/mombaro" ||
    fail "the package's manual page names another data folder: $(zcat "$root/usr/share/man/man6/mombaro.6.gz" | grep -n share)"
prefix=$work/elsewhere
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || die "cmake --install: $(cat "$work/install.log")"
names_prefix "$prefix/share/man/man6/mombaro.6.gz" "$prefix" &&
    pass "installed under $prefix, the manual page names $prefix/share/mombaro" ||
    fail "installed under $prefix, the manual page says: $(zcat "$prefix/share/man/man6/mombaro.6.gz" | grep -n share)"
[ -x "$prefix/games/mombaro" ] && [ -x "$prefix/libexec/mombaro/mombaro" ] && [ -f "$prefix/share/mombaro/readme.txt" ] ||
    fail "cmake --install left out the command, the program or the data: $(cd "$prefix" && find . -maxdepth 3 | sort)"

# ---------------------------------------------------------------------------
# 2. The command line: no window for --help and --version, status 2 for bad
# options, one line and status 1 without a display.
# ---------------------------------------------------------------------------
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME/.config/Farolli" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM QT_SCALE_FACTOR WAYLAND_DISPLAY SESSION_MANAGER
cd "$HOME" || die "cannot enter $HOME"
launcher=$root/usr/games/mombaro
conf=$HOME/.config/Farolli/Mombaro.conf
printf '[General]\nHiscoreA=77\nHiscoreB=5\n' >"$conf"

expect_run() { # STATUS PATTERN WHAT COMMAND...: exit status and the first line of its output
    local status=$1 pattern=$2 what=$3 out got
    shift 3
    out=$(timeout 20 "$@" 2>&1 </dev/null)
    got=$?
    if [ "$got" -eq "$status" ] && grep -q -- "$pattern" <<<"$(head -n 1 <<<"$out")"; then
        pass "$what: status $got, \"$(head -n 1 <<<"$out")\""
    else
        fail "$what: status $got (expected $status), output: $out"
    fi
}
expect_run 0 '^Usage: mombaro ' "--help" "$launcher" --help
expect_run 0 '^Mombaro Simulator 1\.03$' "--version" "$launcher" --version
expect_run 2 'from 1 to 4, not .9.' "--zoom 9" "$launcher" --zoom 9
expect_run 2 'from 1 to 4, not .abc.' "--zoom abc" "$launcher" --zoom abc
expect_run 2 'nknown option' "an unknown option" "$launcher" --frobnicate
expect_run 1 'no display' "no display" env -u DISPLAY "$launcher"
[ "$(grep -c . "$conf")" -eq 3 ] && grep -q '^HiscoreA=77$' "$conf" ||
    fail "a refused or windowless start changed the settings file: $(cat "$conf")"

# ---------------------------------------------------------------------------
# 3. The installed program from $HOME: a game, F2 and F4.
# ---------------------------------------------------------------------------
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\${QT_SCALE_FACTOR-unset}" >>"$work/opened-scale.log"
printf '%s\n' "\$*" >>"$work/opened.log"
STANDIN
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
xset r off 2>/dev/null

windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }
splash_up() { [ -n "$(visible_named '^About Mombaro\.\.\.$')" ]; }
# The console's window is shown (off the screen) once the splash window is painted.
console_up() { [ -n "$(visible_named '^Mombaro Simulator$')" ]; }
# The console is the only visible window of that name; a second is a message box.
error_boxes() { [ "$(windows_named '^Mombaro Simulator$' | wc -l)" -gt 1 ]; }
opened_has() { grep -qxF "$1" "$work/opened.log" 2>/dev/null; }
at_top() { local x y; read -r x y _ <<<"$(geometry "$console")" && [ "$y" = 0 ] && [ "$x" -ge 0 ]; }

start() { # LOG ARGS...
    local log=$1
    shift
    "$launcher" "$@" >"$work/$log" 2>&1 &
    pid=$!
    poll 15000 splash_up || die "the splash window did not appear within 15 s (launcher $*)"
    poll 5000 console_up || die "the console window did not appear within 5 s of the splash window"
    console=$(visible_named '^Mombaro Simulator$')
    splash=$(visible_named '^About Mombaro\.\.\.$')
}
play() { # WINDOW_SCALE: presses PLAY and waits for the console at the top
    local s=$1
    xdotool mousemove --window "$splash" $((124 * s)) $((284 * s)) click 1
    poll 5000 at_top || die "PLAY did not bring the console to the top ($(geometry "$console"))"
}
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

start program.log
play 1
pass "the installed launcher started the program from \$HOME; PLAY brought the console up"
error_boxes && fail "a message box is open at start-up: $(cat "$work/program.log")"

# Open the cover, then a game of Game A: the start walk plays the start music
# and a step sound on each step, then the game tick; a channel left unopened
# would show "No MCI device open" in a message box.
xdotool mousemove --window "$console" 191 299 click 1
xdotool mousemove --window "$console" 222 506 mousedown 1 mouseup 1
game_started=$(now_ms)
if poll 4000 error_boxes; then
    fail "a message box opened during the game: $(xdotool getwindowname "$(windows_named '^Mombaro Simulator$' | tail -n 1)")"
elif ! alive; then
    die "the program ended during the game"
else
    pass "a game ran $(($(now_ms) - game_started)) ms past its start walk with no message box"
fi

# F2 and F4 go to the desktop with the installed files, as file addresses.
xdotool windowfocus --sync "$console" 2>/dev/null
manual=$data/manual/index.html
xdotool key --window "$console" F2
if poll 5000 opened_has "file://$data/readme.txt"; then
    pass "F2 handed file://$data/readme.txt to the desktop"
else
    fail "F2 handed over: $(cat "$work/opened.log" 2>/dev/null), expected file://$data/readme.txt"
fi
xdotool key --window "$console" F4
if poll 5000 opened_has "file://$manual"; then
    pass "F4 handed file://$manual to the desktop"
else
    fail "F4 handed over: $(cat "$work/opened.log" 2>/dev/null), expected file://$manual"
fi
stop
if grep -v -xF -e "file://$data/readme.txt" -e "file://$manual" "$work/opened.log"; then
    fail "something else was handed to the desktop"
fi

# Started from a folder with its own SOUND (a portable copy), the launcher
# leaves the program there: F2 opens that folder's readme.
portable=$work/portable
mkdir -p "$portable" && cp -r "$data/SOUND" "$portable/" && echo "portable" >"$portable/readme.txt"
rm -f "$work/opened.log"
cd "$portable" || die "cannot enter $portable"
start program-portable.log
play 1
xdotool windowfocus --sync "$console" 2>/dev/null
xdotool key --window "$console" F2
if poll 5000 opened_has "file://$portable/readme.txt"; then
    pass "started from a folder with its own SOUND, the program stays there"
else
    fail "from $portable, F2 handed over: $(cat "$work/opened.log" 2>/dev/null)"
fi
error_boxes && fail "a message box is open in the portable folder: $(cat "$work/program-portable.log")"
stop
cd "$HOME" || die "cannot enter $HOME"

# ---------------------------------------------------------------------------
# 4. --zoom 2: remembered beside the best scores, and the console sharp.
# ---------------------------------------------------------------------------
start program-zoom.log --zoom 2
play 2
read -r wx wy ww wh <<<"$(geometry "$console")"
if [ "$ww $wh" = "766 1160" ]; then
    pass "at zoom 2 the console is 766x1160"
else
    fail "at zoom 2 the console is ${ww}x$wh, expected 766x1160"
fi
grep -q '^HiscoreA=77$' "$conf" && grep -q '^HiscoreB=5$' "$conf" && grep -qx 'Zoom=2' "$conf" &&
    pass "the zoom is remembered beside the best scores, which are kept" ||
    fail "the settings file after --zoom 2: $(cat "$conf")"
# The closed cover, pixel for pixel: its 2x picture.
cp "$assets/2x/Im_BaseTop.png" "$work/cover-ref.png"
sharp() {
    import -window root "$work/zoom2.png" 2>/dev/null &&
        convert "$work/zoom2.png" -crop "766x684+$wx+$wy" +repage "$work/cover-shot.png" &&
        [ "$(compare -metric AE "$work/cover-shot.png" "$work/cover-ref.png" null: 2>&1)" = 0 ]
}
if poll 5000 sharp; then
    pass "at zoom 2 the cover is sharp, pixel for pixel"
else
    fail "at zoom 2 the cover differs from its sharp picture in $(compare -metric AE "$work/cover-shot.png" "$work/cover-ref.png" null: 2>&1) pixels (see $work/zoom2.png)"
fi
# What the menu starts is not zoomed with the console.
rm -f "$work/opened.log" "$work/opened-scale.log"
xdotool windowfocus --sync "$console" 2>/dev/null
xdotool key --window "$console" F2
if poll 5000 opened_has "file://$data/readme.txt"; then
    [ "$(cat "$work/opened-scale.log")" = unset ] && pass "the desktop's viewer is started without the zoom" ||
        fail "the desktop's viewer was started with QT_SCALE_FACTOR=$(cat "$work/opened-scale.log")"
else
    fail "at zoom 2, F2 handed over: $(cat "$work/opened.log" 2>/dev/null)"
fi
# The mouse at zoom 2: a click on the middle of the OPEN tab (191, 299 in the
# console's own pixels) opens the cover.
xdotool mousemove --window "$console" $((191 * 2)) $((299 * 2)) click 1
convert "$assets/2x/Im_Base.png" -crop 162x82+302+558 +repage "$work/tab-ref.png"
cover_open() { # the tab's place shows the open case beneath
    import -window root "$work/zoom2-open.png" 2>/dev/null &&
        convert "$work/zoom2-open.png" -crop "162x82+$((wx + 302))+$((wy + 558))" +repage "$work/tab-shot.png" &&
        [ "$(compare -metric AE "$work/tab-shot.png" "$work/tab-ref.png" null: 2>&1)" = 0 ]
}
if poll 5000 cover_open; then
    pass "at zoom 2 a click on the OPEN tab opened the cover"
else
    fail "at zoom 2 a click on the OPEN tab left the cover closed"
fi
stop

# A start without --zoom keeps the remembered zoom; --zoom 1 returns to normal.
start program-again.log
play 2
[ "$(geometry "$console" | cut -d' ' -f3-)" = "766 1160" ] && pass "the next start remembers zoom 2" ||
    fail "the next start is at $(geometry "$console"), expected 766x1160"
stop
start program-normal.log --zoom 1
play 1
[ "$(geometry "$console" | cut -d' ' -f3-)" = "383 580" ] && pass "--zoom 1 returns to 383x580" ||
    fail "--zoom 1 shows the console at $(geometry "$console")"
stop

[ "$failures" -eq 0 ] || { note "$failures check(s) failed"; exit 1; }
note "all install checks passed"
