#!/usr/bin/env bash
# The .deb from outside: built by CPack, checked by lintian, installed with apt as a user would,
# run from where it landed, and removed without a trace. It installs into the system, so it
# runs only as root, and never over a blinkshot package that was there before.
set -euo pipefail
BUILD=$(cd "$(dirname "$1")" && pwd)
WORK=$(mktemp -d)
INSTALLED=no
cleanup() {
  [ "$INSTALLED" = yes ] && apt-get remove -y blinkshot >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(id -u)" = 0 ] || { echo "SKIP: installing a package needs root"; exit 77; }
# A sanitizer build is for finding faults, not for shipping.
if ldd "$1" | grep -q libasan; then echo "SKIP: not packaged from a sanitizer build"; exit 77; fi
if dpkg-query -W -f='${Status}' blinkshot 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: a blinkshot package is installed already; it is left alone"
  exit 77
fi

(cd "$BUILD" && cpack -B "$WORK" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log" >&2; fail "cpack"; }
DEB=$(ls "$WORK"/blinkshot_*.deb)
dpkg-deb -f "$DEB" Section | grep -qx games || fail "section is not games"
dpkg-deb -f "$DEB" Depends | grep -q 'libqt6widgets6' || fail "no library dependencies: $(dpkg-deb -f "$DEB" Depends)"
lintian --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1 || { cat "$WORK/lintian.log" >&2; fail "lintian"; }

INSTALLED=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y "$DEB" >"$WORK/apt.log" 2>&1 ||
  { tail -n 20 "$WORK/apt.log" >&2; fail "apt-get install"; }
[ -x /usr/games/blinkshot ] || fail "not installed at /usr/games/blinkshot"
ID=$(dpkg-deb -c "$DEB" | sed -n 's|.*/usr/share/metainfo/\(.*\)\.metainfo\.xml$|\1|p')
[ -n "$ID" ] || fail "no metainfo"
[ -f "/usr/share/applications/$ID.desktop" ] || fail "no desktop entry $ID.desktop"
[ -f "/usr/share/icons/hicolor/48x48/apps/$ID.png" ] || fail "no icon $ID.png"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$WORK" XDG_DATA_HOME="$WORK/data" /usr/games/blinkshot --version >"$WORK/version" ||
  fail "--version from the installed program"
head -n1 "$WORK/version" | grep -q "^Blinkshot $(dpkg-deb -f "$DEB" Version)\$" || fail "version: $(head -n1 "$WORK/version")"

apt-get remove -y blinkshot >"$WORK/remove.log" 2>&1 || { cat "$WORK/remove.log" >&2; fail "apt-get remove"; }
INSTALLED=no
[ ! -e /usr/games/blinkshot ] || fail "the program stayed after removal"
! dpkg -L blinkshot >/dev/null 2>&1 || fail "dpkg still lists files"
echo "PASS"
