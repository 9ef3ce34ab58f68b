#!/usr/bin/env bash
# Installing into a temporary prefix, as a packager or a user with --prefix would: every file in
# its place, and the desktop entry and the AppStream metainfo valid by their own validators, with
# their translations; the installed program finds its own catalogues.
set -euo pipefail
BUILD=$(cd "$(dirname "$1")" && pwd)
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "cmake --install"
for file in games/blinkshot share/applications/blinkshot.desktop share/man/man6/blinkshot.6.gz \
            share/icons/hicolor/scalable/apps/blinkshot.svg share/doc/blinkshot/copyright \
            share/metainfo/org.example.blinkshot.metainfo.xml; do
  [ -f "$PREFIX/$file" ] || fail "$file not installed"
done
for size in 16 24 32 48 64 128 256; do
  icon="$PREFIX/share/icons/hicolor/${size}x$size/apps/blinkshot.png"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "icon $size is not ${size}x$size"
done
desktop-file-validate "$PREFIX/share/applications/blinkshot.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$PREFIX/share/metainfo/org.example.blinkshot.metainfo.xml" >/dev/null ||
  fail "metainfo: $(appstreamcli validate --no-net "$PREFIX/share/metainfo/org.example.blinkshot.metainfo.xml")"
grep -qx 'Name\[de\]=Blinkshot' "$PREFIX/share/applications/blinkshot.desktop" || fail "no Name[de] in the desktop entry"
grep -q '^Comment\[de\]=Klicke' "$PREFIX/share/applications/blinkshot.desktop" || fail "no German comment in the desktop entry"
grep -q '<summary xml:lang="de">Klicke' "$PREFIX/share/metainfo/org.example.blinkshot.metainfo.xml" ||
  fail "no German summary in the metainfo"
while read -r language; do
  [ -f "$PREFIX/share/locale/$language/LC_MESSAGES/blinkshot.mo" ] || fail "no $language catalogue installed"
done <"$(dirname "$0")/../../po/LINGUAS"
# The C.UTF-8 locale is always there, so LANGUAGE is honoured whatever locales are installed.
LC_ALL= LC_MESSAGES=C.UTF-8 LANGUAGE=de "$PREFIX/games/blinkshot" --help | grep -q '^Aufruf: blinkshot' ||
  fail "the installed program does not find its German catalogue"
zcat "$PREFIX/share/man/man6/blinkshot.6.gz" | grep -q '^\.TH BLINKSHOT 6' || fail "manual page"
echo "PASS"
