#!/usr/bin/env bash
# The main window's place on the desktop: the whole window, frame included, in the middle of the
# work area, under openbox, under metacity and with no window manager at all.
set -euo pipefail
BINARY=$1
HERE="$(cd "$(dirname "$0")" && pwd)"

check_placement() (
  source "$HERE/desktop.sh"
  start_desktop "$1"
  start_blinkshot "$BINARY"
  WIN=$(wait_window Blinkshot)

  # The window manager frames the window a moment after it is shown; the window moves into
  # place once it knows its frame.
  for _ in $(seq 100); do is_centred "$WIN" && break; sleep 0.2; done
  read -r dx dy < <(centre_offset "$WIN")
  read -r x y w h < <(outer_box "$WIN")
  is_centred "$WIN" || fail "under $1 the window ($w x $h at $x, $y) is off centre by ($dx, $dy) half pixels"

  # It stays there once it has drawn itself.
  wait_pixel "$WIN" 400 40 E4E8EF
  is_centred "$WIN" || fail "under $1 the window left the centre: now $(outer_box "$WIN")"

  # Under openbox the box measured must be the frame, not the bare client area.
  client=$(xwininfo -id "$WIN" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  if [ "$1" = none ]; then
    [ "$w $h" = "$client" ] || fail "with no window manager the window is $w x $h, not its client area $client"
  else
    [ "$w $h" != "$client" ] || fail "under $1 no frame around the client area $client"
  fi
  echo "e2e placement under $1: $w x $h at $x, $y; centre off by ($dx, $dy) half pixels"
)

check_placement openbox
check_placement metacity
check_placement none
