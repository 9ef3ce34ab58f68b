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
head -n1 "$WORK/out" | grep '^Blinkshot [0-9]' >/dev/null || fail "--version: first line $(head -n1 "$WORK/out")"
grep -q "^Scores: $WORK/data/blinkshot/registry.db\$" "$WORK/out" || fail "--version: no store path"
grep -q '^https\?://' "$WORK/out" || fail "--version: no web address"
[ ! -e "$WORK/data" ] || fail "--version created the store"

run --frobnicate
[ "$(status)" = 2 ] || fail "unknown option: status $(status)"
[ ! -s "$WORK/out" ] || fail "unknown option: wrote to stdout"
grep -q "unknown option '--frobnicate'" "$WORK/err" || fail "unknown option: not named"
grep -q '^Usage: blinkshot' "$WORK/err" || fail "unknown option: no usage on stderr"

# Scores come along: exported as CSV, imported into another store, and a wrong file refused.
run --export
[ "$(status)" = 0 ] || fail "--export of no store: status $(status)"
[ "$(cat "$WORK/out")" = "time,score" ] || fail "--export of no store: $(cat "$WORK/out")"
[ ! -e "$WORK/data" ] || fail "--export created the store"

printf 'time,score\r\n2026-01-02T03:04:05.006,17\r\n2009-03-07T14:05:09.045,12\r\n' >"$WORK/in.csv"
run --import "$WORK/in.csv"
[ "$(status)" = 0 ] || fail "--import: status $(status): $(cat "$WORK/err")"
[ "$(cat "$WORK/out")" = "Added 2 scores; 0 were already there." ] || fail "--import: $(cat "$WORK/out")"
run --export
printf 'time,score\n2009-03-07T14:05:09.045,12\n2026-01-02T03:04:05.006,17\n' >"$WORK/expected.csv"
cmp -s "$WORK/out" "$WORK/expected.csv" || fail "--export after --import: $(cat "$WORK/out")"
cp "$WORK/out" "$WORK/exported.csv"

printf 'time,score\n2030-01-01T00:00:00.000,3\n2009-03-07T14:05:09.045\n' >"$WORK/bad.csv"
run --import "$WORK/bad.csv"
[ "$(status)" = 1 ] || fail "--import of a wrong file: status $(status)"
[ ! -s "$WORK/out" ] || fail "--import of a wrong file: wrote to stdout"
[ "$(wc -l <"$WORK/err")" = 1 ] || fail "--import of a wrong file: not one line: $(cat "$WORK/err")"
grep -q "$WORK/bad.csv:3: " "$WORK/err" || fail "--import of a wrong file: line not named: $(cat "$WORK/err")"
run --export
cmp -s "$WORK/out" "$WORK/exported.csv" || fail "--import of a wrong file changed the store: $(cat "$WORK/out")"

# "-" is standard input, and a wrong line there is named as standard input's.
printf 'time,score\n2011-05-06T07:08:09.010,5\n' | run --import -
[ "$(status)" = 0 ] || fail "--import -: status $(status): $(cat "$WORK/err")"
[ "$(cat "$WORK/out")" = "Added 1 score; 0 were already there." ] || fail "--import -: $(cat "$WORK/out")"
printf 'time,score\nnot a game\n' | run --import -
grep -q "^blinkshot: standard input:2: " "$WORK/err" || fail "--import - of a wrong line: $(cat "$WORK/err")"

# Qt's standard options are Qt's: with them the program still answers its own.
run -display :99 -name blink --version
[ "$(status)" = 0 ] || fail "--version after Qt's options: status $(status): $(cat "$WORK/err")"

run --import
[ "$(status)" = 2 ] || fail "--import without a file: status $(status)"

# An export that could not be written whole, or of a store that cannot be read, fails: a backup
# cut short must not look complete.
export_to() {
  set +e
  case $1 in
    full) env XDG_DATA_HOME="$WORK/data" timeout 20 "$PROGRAM" --export >/dev/full 2>"$WORK/err" ;;
    closed) env XDG_DATA_HOME="$WORK/data" timeout 20 "$PROGRAM" --export >&- 2>"$WORK/err" ;;
  esac
  echo $? >"$WORK/status"
  set -e
}
for output in full closed; do
  export_to $output
  [ "$(status)" = 1 ] || fail "--export to a $output output: status $(status)"
  grep -q '^blinkshot: the output could not be written: ' "$WORK/err" || fail "--export to a $output output: $(cat "$WORK/err")"
done
STORE="$WORK/data/blinkshot/registry.db"
mv "$STORE" "$STORE.kept"
mkfifo "$STORE"
run --export
[ "$(status)" = 1 ] || fail "--export of a FIFO in the store's place: status $(status)"
[ ! -s "$WORK/out" ] || fail "--export of a FIFO in the store's place: wrote $(cat "$WORK/out")"
grep -q "it is not a regular file" "$WORK/err" || fail "--export of a FIFO in the store's place: $(cat "$WORK/err")"
rm "$STORE"
mv "$STORE.kept" "$STORE"

run
[ "$(status)" = 1 ] || fail "no display: status $(status) (134 is Qt's abort)"
[ "$(wc -l <"$WORK/err")" = 1 ] || fail "no display: not one line: $(cat "$WORK/err")"
grep -q 'no display to open.*DISPLAY.*WAYLAND_DISPLAY' "$WORK/err" || fail "no display: $(cat "$WORK/err")"
echo "PASS"
