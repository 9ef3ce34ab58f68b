#!/usr/bin/env bash
# The program's options and a desktop without a display, from outside: what is printed where,
# and the exit status. None of it needs a display, so none is given.
set -euo pipefail
PROGRAM=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the program with no display at all; its status goes to $WORK/status.
run() {
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$WORK/data" \
    timeout 20 "$PROGRAM" "$@" >"$WORK/out" 2>"$WORK/err"
  echo $? >"$WORK/status"
  set -e
}
status() { cat "$WORK/status"; }

run --help
[ "$(status)" = 0 ] || fail "--help: status $(status)"
grep -q '^Usage: blinkshot' "$WORK/out" || fail "--help: no usage on stdout"
[ ! -s "$WORK/err" ] || fail "--help: wrote to stderr: $(cat "$WORK/err")"

run --version
[ "$(status)" = 0 ] || fail "--version: status $(status)"
head -n1 "$WORK/out" | grep -q '^Blinkshot [0-9]' || fail "--version: first line $(head -n1 "$WORK/out")"
grep -q "^Scores: $WORK/data/blinkshot/registry.db\$" "$WORK/out" || fail "--version: no store path"
grep -q '^https\?://' "$WORK/out" || fail "--version: no web address"
[ ! -e "$WORK/data" ] || fail "--version created the store"

run --frobnicate
[ "$(status)" = 2 ] || fail "unknown option: status $(status)"
[ ! -s "$WORK/out" ] || fail "unknown option: wrote to stdout"
grep -q "unknown option '--frobnicate'" "$WORK/err" || fail "unknown option: not named"
grep -q '^Usage: blinkshot' "$WORK/err" || fail "unknown option: no usage on stderr"

run
[ "$(status)" = 1 ] || fail "no display: status $(status) (134 is Qt's abort)"
[ "$(wc -l <"$WORK/err")" = 1 ] || fail "no display: not one line: $(cat "$WORK/err")"
grep -q 'no display to open.*DISPLAY.*WAYLAND_DISPLAY' "$WORK/err" || fail "no display: $(cat "$WORK/err")"
echo "PASS"
