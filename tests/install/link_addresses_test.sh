#!/bin/bash
# The link addresses given to CMake (MOMBARO_WEB_ADDRESS, MOMBARO_CONTACT_ADDRESS)
# reach the package's files: the metainfo (XML), the manual page, the control
# file and the changelog. A value that is not one address of its kind is
# refused when the project is configured; an ordinary address with & ' ; ( )
# is written into each file escaped for it, and every file stays valid.
#
# Usage: link_addresses_test.sh SOURCE_DIR
#
# On failure the work folder is kept.
set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 SOURCE_DIR" >&2
    exit 2
fi
source_dir=$(readlink -f "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/mombaro-addresses.XXXXXX") || exit 1
failures=0
pid=""
started=$(date +%s%3N)
trap 'status=$?; if [ "$status" -ne 0 ]; then echo "Work folder kept: $work"; else rm -rf "$work"; fi; exit "$status"' EXIT
trap 'exit 143' INT TERM HUP

# shellcheck source=../lib/checks.sh
source "$(dirname "$(readlink -f "$0")")/../lib/checks.sh"

# ---------------------------------------------------------------------------
# 1. Which values are taken (cmake -P, the configuration's own check).
# ---------------------------------------------------------------------------
check() { # KIND VALUE: status of the check, its message in $work/check.log
    cmake -DKIND="$1" -DVALUE="$2" -P "$source_dir/tests/install/check_url.cmake" >"$work/check.log" 2>&1
}
refused=(
    web $'https://example.org\nDepends: evil' "a line break"
    web $'https://example.org/\rDepends: evil' "a carriage return"
    web 'https://example.org/a b' "a space"
    web 'https://example.org/<script>' "angle brackets"
    web 'https://example.org/"q"' "quotes"
    web 'https://example.org/a\b' "a backslash"
    web 'https://example.org/%zz' "a broken percent escape"
    web 'https://exämple.org' "a letter outside ASCII"
    web 'javascript:alert(1)' "another scheme"
    web 'ftp://example.org' "ftp"
    web 'https://' "no host"
    web '' "nothing"
    contact 'mombaro@example.org' "no mailto:"
    contact $'mailto:a@example.org\nDepends: evil' "a line break"
    contact 'mailto:a@example.org,b@example.org' "two addresses"
    contact 'mailto:Farolli <a@example.org>' "a name and angle brackets"
    contact 'mailto:' "no address"
    contact 'https://example.org' "a web address"
)
for ((i = 0; i < ${#refused[@]}; i += 3)); do
    kind=${refused[i]} value=${refused[i + 1]} what=${refused[i + 2]}
    if check "$kind" "$value"; then
        fail "a $kind address with $what was taken: $(printf '%q' "$value")"
    elif ! grep -q "must be" "$work/check.log"; then
        fail "a $kind address with $what was refused without the message: $(cat "$work/check.log")"
    fi
done
pass "$((${#refused[@]} / 3)) malformed addresses are refused with the message"
taken=(
    web 'https://example.org/game?id=7&lang=en'
    web 'http://example.org:8080/'
    web "https://example.org/o'brien;v=(1)*+,\$!~%20#top"
    contact 'mailto:mombaro@example.org'
    contact "mailto:o'brien+games@example.org?subject=Mombaro&body=Hi%20there"
)
for ((i = 0; i < ${#taken[@]}; i += 2)); do
    check "${taken[i]}" "${taken[i + 1]}" || fail "the ${taken[i]} address ${taken[i + 1]} was refused: $(cat "$work/check.log")"
done
pass "$((${#taken[@]} / 2)) ordinary addresses are taken"

# ---------------------------------------------------------------------------
# 2. The project refuses a line break in either setting.
# ---------------------------------------------------------------------------
configure() { # BUILD_DIR ARGS...
    local dir=$1
    shift
    cmake -S "$source_dir" -B "$dir" -DMOMBARO_BUILD_TESTS=OFF "$@" >"$dir.log" 2>&1
}
for setting in MOMBARO_WEB_ADDRESS MOMBARO_CONTACT_ADDRESS; do
    case $setting in
        MOMBARO_WEB_ADDRESS) value=$'https://example.org\nDepends: evil' ;;
        *) value=$'mailto:a@example.org\nDepends: evil' ;;
    esac
    if configure "$work/refused" "-D$setting=$value"; then
        fail "the project was configured with a line break in $setting"
    elif grep -q "$setting must be" "$work/refused.log"; then
        pass "the project refuses a line break in $setting"
    else
        fail "configuring with a line break in $setting failed otherwise: $(tail -n 20 "$work/refused.log")"
    fi
    rm -rf "$work/refused"
done

# ---------------------------------------------------------------------------
# 3. Ordinary addresses with & ' ; in every file, each valid.
# ---------------------------------------------------------------------------
web='https://my-games.example.org/game?id=7&lang=en'
email="o'brien+games@my-games.example.org"
contact="mailto:$email?subject=Mombaro&body=Hi%20there"
build=$work/build
configure "$build" "-DMOMBARO_WEB_ADDRESS=$web" "-DMOMBARO_CONTACT_ADDRESS=$contact" ||
    die "the project was not configured with $web and $contact: $(tail -n 20 "$build.log")"
metainfo=$build/packaging/org.example.mombaro.metainfo.xml
if appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1; then
    pass "the metainfo validates"
else
    fail "appstreamcli validate: $(cat "$work/metainfo.log")"
fi
grep -qF '<url type="homepage">https://my-games.example.org/game?id=7&amp;lang=en</url>' "$metainfo" &&
    grep -qF '<image>https://my-games.example.org/game/screenshot.png</image>' "$metainfo" &&
    pass "the metainfo holds the address, and the screenshot below its path" ||
    fail "the metainfo's addresses: $(grep -e '<url' -e '<image' "$metainfo")"
desktop-file-validate "$build/packaging/org.example.mombaro.desktop" >"$work/desktop.log" 2>&1 &&
    pass "the desktop entry validates" || fail "desktop-file-validate: $(cat "$work/desktop.log")"

# The manual page as it is installed, on narrow lines: each address is
# printed whole, its hyphens as typed, never broken at one.
DESTDIR=$work/root cmake -DCMAKE_INSTALL_PREFIX=/usr -P "$build/packaging/install_texts.cmake" >"$work/texts.log" 2>&1 ||
    die "the manual page and the changelog were not installed: $(cat "$work/texts.log")"
installed_page=$work/root/usr/share/man/man6/mombaro.6.gz
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$installed_page" >/dev/null 2>"$work/man.log"
page=$(LC_ALL=C.UTF-8 MANWIDTH=50 man -l "$installed_page" 2>/dev/null)
if [ -s "$work/man.log" ]; then
    fail "the manual page renders with warnings: $(cat "$work/man.log")"
elif grep -qF "<$email>;" <<<"$page" && grep -qF "$web." <<<"$page"; then
    pass "the manual page names both addresses as they are"
else
    fail "the manual page's addresses: $(sed -n '/AUTHOR/,$p' <<<"$page")"
fi
zcat "$work/root/usr/share/doc/mombaro/changelog.gz" | grep -qxF " -- Farolli <$email>  Wed, 16 Dec 2026 12:00:00 +0000" &&
    pass "the changelog is signed with the e-mail address" ||
    fail "the changelog's signature: $(zcat "$work/root/usr/share/doc/mombaro/changelog.gz" | tail -n 1)"

# The control file, from the package's own configuration; the package holds
# one small file instead of the program, which is not built here.
mkdir -p "$work/stand-in" && echo "stand-in" >"$work/stand-in/note"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" \
    -D CPACK_INSTALL_CMAKE_PROJECTS= -D "CPACK_INSTALLED_DIRECTORIES=$work/stand-in;/share/doc/mombaro" \
    -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF) >"$work/cpack.log" 2>&1 || die "cpack: $(tail -n 20 "$work/cpack.log")"
deb=$(ls "$work"/package/mombaro_*.deb)
fields=$(dpkg-deb -f "$deb" | grep -o '^[A-Za-z-]*:' | tr -d ':' | sort | tr '\n' ' ')
expected_fields="Architecture Depends Description Homepage Installed-Size Maintainer Package Priority Recommends Section Version "
[ "$fields" = "$expected_fields" ] && pass "the control file has its fields and no others" ||
    fail "the control file's fields: $fields"
[ "$(dpkg-deb -f "$deb" Homepage)" = "$web" ] && pass "Homepage: $web" ||
    fail "Homepage: $(dpkg-deb -f "$deb" Homepage)"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Farolli <$email>" ] && pass "Maintainer: Farolli <$email>" ||
    fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"

[ "$failures" -eq 0 ] || { note "$failures check(s) failed"; exit 1; }
note "all address checks passed"
