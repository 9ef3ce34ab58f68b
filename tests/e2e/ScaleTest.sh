#!/usr/bin/env bash
# The real program on high-resolution screens, as Qt's scale factor makes them under Xvfb: at 2x
# and 1.5x the window has the device size, the instructions are drawn at the device's resolution
# and a click on "START!" in device pixels starts the game; at 2x on a screen smaller than the
# window, the title bar is on the screen.
set -euo pipefail
BINARY=$1
HERE="$(cd "$(dirname "$0")" && pwd)"

FORM=E4E8EF   # the theme's window background
LINE=C5C5C5   # borders of buttons and the block
PAPER=FFFFFF  # the instructions' background

check_scale() (
  local scale=$1 expected=$2
  export SCREEN_SIZE=2560x2048 QT_SCALE_FACTOR=$scale
  source "$HERE/desktop.sh"
  start_desktop
  start_blinkshot "$BINARY"
  WIN=$(wait_window Blinkshot)
  size=$(xwininfo -id "$WIN" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  [ "$size" = "$expected" ] || fail "at ${scale}x the client area is $size, not $expected"
  read -r x y < <(device "$scale" 400 40)
  wait_pixel "$WIN" "$x" "$y" "$FORM"

  # "Instructions", then the text inside the memo's border.
  read -r x y < <(device "$scale" 368 572)
  click_at "$WIN" "$x" "$y"
  read -r left top right bottom < <(device "$scale" 258 146 559 455)
  local inked=0 uniform=0
  for _ in $(seq 50); do
    screenshot "$WIN" "$WORK/instructions.ppm"
    read -r inked uniform < <(screen "$WORK/instructions.ppm" blocks "$PAPER" "$left" "$top" "$right" "$bottom")
    [ "$inked" -gt 1000 ] && break
    sleep 0.2
  done
  [ "$inked" -gt 1000 ] || fail "at ${scale}x no instructions text: $inked blocks hold ink"
  [ $((2 * uniform)) -lt "$inked" ] ||
    fail "at ${scale}x the instructions are scaled up: $uniform of the $inked 2 x 2 blocks holding ink are of one colour"

  # "Back", then "START!" in device pixels: the block comes up.
  read -r x y < <(device "$scale" 408 496)
  click_at "$WIN" "$x" "$y"
  read -r x y < <(device "$scale" 400 40)
  wait_pixel "$WIN" "$x" "$y" "$FORM"
  read -r x y < <(device "$scale" 80 572)
  click_at "$WIN" "$x" "$y"
  read -r left top right bottom < <(device "$scale" 0 30 822 606)
  for _ in $(seq 50); do
    screenshot "$WIN" "$WORK/game.ppm"
    block=$(screen "$WORK/game.ppm" box "$LINE" "$left" "$top" "$right" "$bottom") && break
    sleep 0.1
  done
  [ -n "${block:-}" ] || fail "at ${scale}x a click on START! started no game"
  echo "e2e at ${scale}x: $size, $uniform of $inked inked 2 x 2 blocks uniform, block at $block"
)

# At 2x on a 1280 x 1024 screen the framed window is larger than the work area: it opens at the
# area's top left corner, where its title bar can be reached.
check_title_bar() (
  export QT_SCALE_FACTOR=2
  source "$HERE/desktop.sh"
  start_desktop
  start_blinkshot "$BINARY"
  WIN=$(wait_window Blinkshot)
  read -r ax ay _ _ < <(work_area)
  local x y w h
  for _ in $(seq 50); do
    read -r x y w h < <(outer_box "$WIN")
    [ "$x $y" = "$ax $ay" ] && [ "$h" -gt 1212 ] && break
    sleep 0.2
  done
  [ "$x $y" = "$ax $ay" ] || fail "at 2x on 1280 x 1024 the window ($w x $h) is at $x, $y, not the work area's corner $ax, $ay"
  [ "$h" -gt 1212 ] || fail "at 2x on 1280 x 1024 no frame round the window: $w x $h"
  echo "e2e title bar at 2x on 1280 x 1024: the framed window $w x $h at $x, $y"
)

check_scale 2 1644x1212
check_scale 1.5 1233x909
check_title_bar
