#!/usr/bin/env bash
# The Makefile's targets over a build folder made by hand, as the README's own
# `cmake -S . -B build` makes it (CMake's default generator): `make package` and the others
# configure it again with the generator it has, instead of failing on a mismatch.
set -euo pipefail
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$SOURCE" -B "$WORK/build" >"$WORK/cmake.log" 2>&1 || { tail -n 20 "$WORK/cmake.log" >&2; fail "cmake -S . -B build"; }
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$WORK/build/CMakeCache.txt")
make -C "$SOURCE" configure BUILD="$WORK/build" >"$WORK/make.log" 2>&1 ||
  { tail -n 20 "$WORK/make.log" >&2; fail "make configure over a folder made with $generator"; }
[ "$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$WORK/build/CMakeCache.txt")" = "$generator" ] || fail "the generator changed"

# A fresh folder is made with Ninja.
make -C "$SOURCE" configure BUILD="$WORK/fresh" >"$WORK/fresh.log" 2>&1 || { tail -n 20 "$WORK/fresh.log" >&2; fail "make configure"; }
[ "$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$WORK/fresh/CMakeCache.txt")" = Ninja ] || fail "a fresh folder is not Ninja's"
echo "PASS: make configure keeps $generator in a folder made by hand and makes a fresh one with Ninja"
