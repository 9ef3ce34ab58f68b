#!/usr/bin/env bash
# The real program under Xvfb: a game played with real clicks, its stored score, and a clean exit.
source "$(dirname "$0")/desktop.sh"
BINARY=$1

FORM=E4E8EF        # the theme's window background
LINE=C5C5C5        # borders of buttons and the block
BLACK=000000       # "Time's up!"
SCORE=B5C5D8       # the big score
INK=00156E         # the theme's font colour: text and the graph's line

start_desktop
start_blinkshot "$BINARY"
WIN=$(wait_window Blinkshot)

size=$(xwininfo -id "$WIN" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
[ "$size" = 822x606 ] || fail "the client area is $size, not 822x606"
wait_pixel "$WIN" 400 40 "$FORM"
wait_pixel "$WIN" 80 552 "$LINE"        # "START!" is there
click_at "$WIN" 80 572

# Find the block by its border and click it, a few times; it jumps after every click.
CLICKS=5
# On a loaded machine the next frame can take a while: look again for up to five seconds.
find_block() {
  for _ in $(seq 50); do
    screenshot "$WIN" "$WORK/game.ppm"
    screen "$WORK/game.ppm" find "$LINE" 0 30 822 606 && return 0
    sleep 0.1
  done
  return 1
}
for _ in $(seq "$CLICKS"); do
  sleep 0.3
  read -r x y < <(find_block) || fail "no block on the game screen"
  click_at "$WIN" "$x" "$y"
done

# Fifteen seconds of countdown, then the time's-up screen.
sleep 14
wait_pixel "$WIN" 400 351 "$LINE"       # "Continue"'s top border
screenshot "$WIN" "$WORK/timesup.ppm"
[ "$(screen "$WORK/timesup.ppm" count "$BLACK" 160 176 665 329)" -gt 1000 ] || fail "no \"Time's up!\""
[ "$(screen "$WORK/timesup.ppm" count "$SCORE" 160 119 649 376)" -gt 500 ] || fail "no big score"
[ "$(screen "$WORK/timesup.ppm" count "$FORM" 0 0 60 30)" -eq 1800 ] || fail "the countdown is still shown"

STORE="$XDG_DATA_HOME/blinkshot/registry.db"
stored=$(sqlite3 "$STORE" "SELECT hex(v.data) FROM reg_values v JOIN reg_keys k ON k.id = v.key_id
                           WHERE k.path = 'SOFTWARE\QZ\Blinkshot\Scores'")
[ "$stored" = "$(printf '%02X000000' "$CLICKS")" ] || fail "stored score is '$stored', not $CLICKS"

click_at "$WIN" 408 379                 # "Continue"
wait_pixel "$WIN" 408 480 "$LINE"       # "Back"'s top border
# The graph of the one game: its frame, and the flat line at half height.
screenshot "$WIN" "$WORK/graph.ppm"
for point in "300 112" "168 300" "656 300" "300 472"; do
  [ "$(screen "$WORK/graph.ppm" pixel $point)" = "$LINE" ] || fail "no graph frame at $point"
done
[ "$(screen "$WORK/graph.ppm" pixel 400 292)" = "$INK" ] || fail "no graph line"
click_at "$WIN" 408 496                 # "Back"
wait_pixel "$WIN" 744 552 "$LINE"       # "Exit" is back
click_at "$WIN" 744 572                 # "Exit"

for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
wait "$APP" || fail "the program exited with status $?"
echo "e2e game: $CLICKS clicks scored and stored; exit status 0"
