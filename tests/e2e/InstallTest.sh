#!/usr/bin/env bash
# Installing into a temporary prefix, as a packager or a user with --prefix would: every file in
# its place, named by the one AppStream id the metainfo gives, and the desktop entry and the
# AppStream metainfo valid by their own validators, with their translations; the installed
# program finds its own catalogues.
set -euo pipefail
BUILD=$(cd "$(dirname "$1")" && pwd)
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "cmake --install"
metainfo=$(ls "$PREFIX"/share/metainfo/*.metainfo.xml)
ID=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
[ "$metainfo" = "$PREFIX/share/metainfo/$ID.metainfo.xml" ] || fail "the metainfo $metainfo is not named by its id $ID"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" || fail "the metainfo launches no $ID.desktop"
for file in games/blinkshot "share/applications/$ID.desktop" share/man/man6/blinkshot.6.gz \
            "share/icons/hicolor/scalable/apps/$ID.svg" share/doc/blinkshot/copyright; do
  [ -f "$PREFIX/$file" ] || fail "$file not installed"
done
grep -qx "Icon=$ID" "$PREFIX/share/applications/$ID.desktop" || fail "the desktop entry's icon is not $ID"
for size in 16 24 32 48 64 128 256; do
  icon="$PREFIX/share/icons/hicolor/${size}x$size/apps/$ID.png"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "icon $size is not ${size}x$size"
done
desktop-file-validate "$PREFIX/share/applications/$ID.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "metainfo: $(appstreamcli validate --no-net "$metainfo")"
grep -qx 'Name\[de\]=Blinkshot' "$PREFIX/share/applications/$ID.desktop" || fail "no Name[de] in the desktop entry"
grep -q '^Comment\[de\]=Klicke' "$PREFIX/share/applications/$ID.desktop" || fail "no German comment in the desktop entry"
grep -q '<summary xml:lang="de">Klicke' "$metainfo" ||
  fail "no German summary in the metainfo"
while read -r language; do
  [ -f "$PREFIX/share/locale/$language/LC_MESSAGES/blinkshot.mo" ] || fail "no $language catalogue installed"
done <"$(dirname "$0")/../../po/LINGUAS"
# The C.UTF-8 locale is always there, so LANGUAGE is honoured whatever locales are installed.
LC_ALL= LC_MESSAGES=C.UTF-8 LANGUAGE=de "$PREFIX/games/blinkshot" --help | grep '^Aufruf: blinkshot' >/dev/null ||
  fail "the installed program does not find its German catalogue"
zcat "$PREFIX/share/man/man6/blinkshot.6.gz" | grep '^\.TH BLINKSHOT 6' >/dev/null || fail "manual page"
echo "PASS"
