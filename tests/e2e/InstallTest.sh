#!/usr/bin/env bash
# Installing into a temporary prefix, as a packager or a user with --prefix would: every file in
# its place, and the desktop entry and the AppStream metainfo valid by their own validators.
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
zcat "$PREFIX/share/man/man6/blinkshot.6.gz" | grep -q '^\.TH BLINKSHOT 6' || fail "manual page"
echo "PASS"
