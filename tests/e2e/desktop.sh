# A private X desktop for one end-to-end test: Xvfb with openbox, metacity or no window manager,
# torn down on exit. Source it; it sets DISPLAY and WORK (a temporary folder) and defines the
# helpers below.

set -euo pipefail
WORK=$(mktemp -d)
HELPERS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CHILDREN=()

cleanup() {
  for pid in "${CHILDREN[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for log in "$WORK"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 40 "$log"; } >&2
  done
  exit 1
}

# device SCALE DESIGN...: where design coordinates land, rounded half up as the canvas snaps them.
device() {
  local scale=$1
  shift
  for v in "$@"; do awk -v s="$scale" -v v="$v" 'BEGIN { printf "%d ", int(v * s + 0.5) }'; done
  echo
}

# start_blinkshot BINARY: the program on this desktop with a store of the test's own; APP is its
# process, which the clean-up ends.
start_blinkshot() {
  export XDG_DATA_HOME="$WORK/data"
  "$1" >"$WORK/blinkshot.log" 2>&1 &
  APP=$!
  CHILDREN+=("$APP")
}

# start_desktop [openbox|metacity|none]: openbox unless told otherwise. Metacity, Debian's GNOME
# window manager, honours every hint a window gives, so it is the stricter judge. The server keeps
# its state when its last client leaves (-noreset), so that no script meets it mid-reset. The
# screen is 1280 x 1024 unless SCREEN_SIZE says otherwise (2560x2048).
start_desktop() {
  local manager=${1:-openbox}
  exec 3<> >(:)
  Xvfb -displayfd 3 -noreset -screen 0 "${SCREEN_SIZE:-1280x1024}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 3>"$WORK/display" &
  CHILDREN+=($!)
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$WORK/display")"
  unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  for _ in $(seq 100); do display_answers && break; sleep 0.1; done
  display_answers || fail "the display $DISPLAY does not answer"
  [ "$manager" = none ] || start_manager "$manager"
}

# xprop succeeds whether or not the property is there: it fails only when the display does not
# answer, and it is the window id that tells whether a window manager announced itself.
display_answers() { xprop -root -len 0 WM_NAME >/dev/null 2>&1; }
wm_announced() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep "window id" >/dev/null; }

# The window manager, started again when it ends without announcing itself: on a loaded machine
# openbox has once failed to open the display it was given.
start_manager() {
  local pid
  for _ in 1 2 3; do
    "$1" >>"$WORK/$1.log" 2>&1 &
    pid=$!
    CHILDREN+=("$pid")
    for _ in $(seq 100); do
      if wm_announced; then
        # Openbox announces itself a moment before it manages windows: a window mapped in that
        # moment is never shown (seen about one start in four).
        sleep 1
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  fail "$1 did not start"
}

# A private D-Bus session for the program and the test's own services and clients; sets
# DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  dbus-daemon --session --nofork --print-address=4 4>"$WORK/bus" >"$WORK/dbus.log" 2>&1 &
  CHILDREN+=($!)
  for _ in $(seq 50); do [ -s "$WORK/bus" ] && break; sleep 0.1; done
  [ -s "$WORK/bus" ] || fail "no D-Bus session"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
}

# Waits for a shown window with exactly this title and prints its id; a loaded machine may
# take a while to start a program.
wait_window() {
  local id
  for _ in $(seq 300); do
    for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
      if [ "$(xprop -id "$id" WM_NAME 2>/dev/null | cut -d= -f2-)" = " \"$1\"" ] &&
         xwininfo -id "$id" 2>/dev/null | grep IsViewable >/dev/null; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  fail "no window named '$1'"
}

# Prints the box the user sees for a window, "left top width height": the client area with the
# frame the window manager says it drew round it (metacity's frame window holds invisible borders
# for resizing besides), else the top-level window that holds it (the window itself when nothing
# framed it), border included.
outer_box() {
  local id=$1 root parent extents
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ,)
  if [ -n "$extents" ]; then
    xwininfo -id "$id" | awk -v e="$extents" 'BEGIN { split(e, f, " ") }
      /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
      END { print x - f[1], y - f[3], w + f[1] + f[2], h + f[3] + f[4] }'
    return
  fi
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

# Saves what a window shows as a PPM picture.
screenshot() {
  xwd -silent -id "$1" | convert xwd:- "$2"
}

# Runs a check on a screenshot; see screen.py for the commands.
screen() {
  python3 "$HELPERS/screen.py" "$@"
}

click_at() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Waits until the window shows colour RRGGBB at (x, y); fails after about twenty seconds.
wait_pixel() {
  local window=$1 x=$2 y=$3 colour=$4 seen=""
  for _ in $(seq 100); do
    screenshot "$window" "$WORK/wait.ppm"
    seen=$(screen "$WORK/wait.ppm" pixel "$x" "$y")
    [ "$seen" = "$colour" ] && return 0
    sleep 0.2
  done
  fail "pixel ($x, $y) is $seen, not $colour"
}

# start_tray: trayer, an XEmbed notification area at the bottom right of the screen, which
# keeps windows off its row as a panel does. TRAY is its process.
start_tray() {
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --SetPartialStrut true >"$WORK/trayer.log" 2>&1 &
  TRAY=$!
  CHILDREN+=("$TRAY")
}

# tray_icon_point [PROGRAM]: the screen point of the middle of the program's icon (blinkshot
# unless told) in the tray, "X Y", or nothing while it is not embedded. Qt names the icon's window
# after the program, as it does the main window; once embedded it is the first such window in
# the tree below the tray's panel. An icon the tray has taken but not yet placed lies off the
# screen for a moment: it counts as not embedded. The tree is read to its end: a reader that
# stopped early could fail the pipeline while xwininfo still writes.
tray_icon_point() {
  local name=${1:-blinkshot}
  xwininfo -root -tree 2>/dev/null |
    awk -v icon="\"$name\": (\"$name\" \"$name\")" '
      function depth() { return match($0, /[^ ]/) }
      /"panel": \("panel" "trayer"\)/ { panel = depth(); next }
      panel && depth() <= panel { panel = 0 }
      panel && !found && index($0, icon) {
        found = 1
        split($(NF-1), size, "x"); split($NF, at, "+")
        if (at[2] >= 0 && at[3] >= 0) print at[2] + int(size[1] / 2), at[3] + int(size[2] / 2)
      }'
}

# wait_tray_icon [PROGRAM]: waits for the program's icon to be embedded in the tray and prints
# its point. The tray grows to the left when it takes an icon: the point counts once it has
# held for a while.
wait_tray_icon() {
  local point last=""
  for _ in $(seq 300); do
    point=$(tray_icon_point "$@")
    if [ -n "$point" ]; then
      [ "$point" = "$last" ] && { echo "$point"; return 0; }
      last=$point
      sleep 0.3
      continue
    fi
    last=""
    sleep 0.1
  done
  fail "no icon in the tray"
}

# Saves the whole screen as a PPM picture: popups are windows of their own.
screenshot_root() {
  xwd -silent -root | convert xwd:- "$1"
}

# open_tray_menu X Y: a right click on the icon there, then waits for the menu and sets MX MY to
# its top left corner on the screen, found by its title band's colour.
open_tray_menu() {
  local box="" band=DDE7EE
  xdotool mousemove "$1" "$2" click 3
  for attempt in $(seq 50); do
    screenshot_root "$WORK/menu.ppm"
    box=$(screen "$WORK/menu.ppm" box "$band" $(($1 - 400)) $(($2 - 400)) $(($1 + 100)) $(($2 + 30))) && break
    # A slow (sanitizer) build once lost the first right click on an icon just embedded: after a
    # few seconds without a menu the icon is clicked again, as a player would.
    if [ $((attempt % 15)) = 0 ]; then xdotool mousemove "$1" "$2" click 3; fi
    sleep 0.2
  done
  [ -n "$box" ] || fail "no menu after a right click on the icon"
  read -r left top _ _ <<<"$box"
  MX=$((left - 1))
  MY=$((top - 1))
}

# The top of the tray menu's item n (1 the band, 2 "Show/Hide window", 3 "About", 4 "Exit"): each
# is 21 pixels high, inside a one pixel frame.
tray_item_y() { echo $((MY + 1 + 21 * ($1 - 1))); }

# Clicks the tray menu's item n.
choose_tray_item() {
  open_tray_menu "$IX" "$IY"
  xdotool mousemove $((MX + 60)) $(($(tray_item_y "$1") + 10)) click 1
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# The window has an entry in the window manager's list, which taskbars show.
in_taskbar() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")"; }
