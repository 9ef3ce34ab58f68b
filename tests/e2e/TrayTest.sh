#!/usr/bin/env bash
# The real program under Xvfb with openbox and trayer: the icon is embedded, a right click opens
# the themed menu with its title band, the pointer lights "About", which opens the about window;
# a double click hides and shows the main window, the minimise box hides it with its taskbar
# entry, and "Exit" ends the program with status 0.
source "$(dirname "$0")/desktop.sh"
BINARY=$1

GUTTER=E9EEEE      # the gutter beside the pictures
FRAME=C5C5C5       # the frame round the highlighted item
LIT=DFE4ED         # the upper band's second row, the first under the frame

start_desktop
start_tray
start_blinkshot "$BINARY"
WIN=$(wait_window Blinkshot)
read -r IX IY < <(wait_tray_icon)

wait_mapped() {
  for _ in $(seq 100); do
    if is_viewable "$1"; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
    sleep 0.1
  done
  fail "window $1 mapped is not '$2'"
}

# ---- The menu ----
open_tray_menu "$IX" "$IY"
# No room below the pointer in the panel at the bottom: the menu ends at the pointer, as the
# desktop's own menus do, and is not moved up off the panel.
[ "$MY" -eq $((IY - 86)) ] || fail "the menu's bottom is not at the pointer: top at $MY, pointer at $IY"
[ "$(screen "$WORK/menu.ppm" pixel $((MX + 2)) $(($(tray_item_y 2) + 10)))" = "$GUTTER" ] || fail "no gutter"
xdotool mousemove $((MX + 60)) $(($(tray_item_y 3) + 10))
for _ in $(seq 50); do
  screenshot_root "$WORK/lit.ppm"
  [ "$(screen "$WORK/lit.ppm" pixel $((MX + 2)) $(($(tray_item_y 3) + 1)))" = "$LIT" ] && break
  sleep 0.2
done
seen=$(screen "$WORK/lit.ppm" pixel $((MX + 2)) $(($(tray_item_y 3) + 1)))
[ "$seen" = "$LIT" ] || fail "\"About\" is not lit: $seen"
[ "$(screen "$WORK/lit.ppm" pixel $((MX + 1)) $(($(tray_item_y 3) + 10)))" = "$FRAME" ] || fail "no frame round \"About\""
xdotool click 1
ABOUT=$(wait_window About)

# The menu works over the modal about window; Escape closes it.
open_tray_menu "$IX" "$IY"
xdotool key Escape
for _ in $(seq 50); do
  screenshot_root "$WORK/closed.ppm"
  screen "$WORK/closed.ppm" box DDE7EE $((MX)) $((MY)) $((MX + 139)) $((MY + 21)) >/dev/null || break
  sleep 0.2
done
screen "$WORK/closed.ppm" box DDE7EE $((MX)) $((MY)) $((MX + 139)) $((MY + 21)) >/dev/null &&
  fail "Escape left the menu open"
click_at "$ABOUT" 172 92               # "Close"
wait_mapped "$ABOUT" no

# ---- Hiding and showing ----
xdotool mousemove "$IX" "$IY" click --repeat 2 --delay 80 1
wait_mapped "$WIN" no
in_taskbar "$WIN" && fail "the hidden window keeps its taskbar entry"
sleep 0.6
xdotool mousemove "$IX" "$IY" click --repeat 2 --delay 80 1
wait_mapped "$WIN" yes
in_taskbar "$WIN" || fail "the shown window has no taskbar entry"

xdotool windowminimize "$WIN"
wait_mapped "$WIN" no
in_taskbar "$WIN" && fail "the window minimised to the tray keeps its taskbar entry"
sleep 0.6
xdotool mousemove "$IX" "$IY" click --repeat 2 --delay 80 1
wait_mapped "$WIN" yes
xprop -id "$WIN" _NET_WM_STATE | grep -q HIDDEN && fail "the window came back minimised"
wait_pixel "$WIN" 400 40 E4E8EF

# ---- Exit ----
open_tray_menu "$IX" "$IY"
xdotool mousemove $((MX + 60)) $(($(tray_item_y 4) + 10)) click 1
for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
wait "$APP" || fail "the program exited with status $?"
echo "e2e tray: icon at ($IX, $IY), themed menu, about window, hide and show, minimise to the tray; exit status 0"
