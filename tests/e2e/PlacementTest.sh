#!/usr/bin/env bash
# The main window's place on the desktop: the whole window, frame included, in the middle of the
# work area, both under openbox and with no window manager at all.
set -euo pipefail
BINARY=$1
HERE="$(cd "$(dirname "$0")" && pwd)"

# Prints the box the user sees for a window, "left top width height": the top-level window that
# holds it (the window manager's frame, or the window itself when nothing framed it), border
# included.
outer_box() {
  local id=$1 root parent
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while parent=$(xwininfo -id "$id" -tree | awk '/Parent window id:/ { print $4 }') && [ "$parent" != "$root" ]; do
    id=$parent
  done
  xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
                            /Border width:/ { b = $3 } /Width:/ { w = $2 } /Height:/ { h = $2 }
                            END { print x - b, y - b, w + 2 * b, h + 2 * b }'
}

# Prints the desktop's work area, "left top width height": the window manager's, or the whole
# screen when there is none.
work_area() {
  local area
  area=$(xprop -root -notype _NET_WORKAREA 2>/dev/null | sed -n 's/^_NET_WORKAREA = //p' | cut -d, -f1-4 | tr -d ,)
  [ -n "$area" ] && { echo "$area"; return; }
  xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print 0, 0, w, h }'
}

# Prints how far the window's centre lies from the work area's, "dx dy" in half pixels.
centre_offset() {
  local x y w h ax ay aw ah
  read -r x y w h < <(outer_box "$1")
  read -r ax ay aw ah < <(work_area)
  echo $((2 * x + w - 2 * ax - aw)) $((2 * y + h - 2 * ay - ah))
}

is_centred() {
  local dx dy
  read -r dx dy < <(centre_offset "$1")
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

check_placement() (
  source "$HERE/desktop.sh"
  start_desktop "$1"
  export XDG_DATA_HOME="$WORK/data"
  "$BINARY" >"$WORK/blinkshot.log" 2>&1 &
  CHILDREN+=($!)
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
check_placement none
