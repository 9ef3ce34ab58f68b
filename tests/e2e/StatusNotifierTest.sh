#!/usr/bin/env bash
# The real program where the notification area is a StatusNotifierItem host: a private D-Bus
# session with a watcher and host of the test's own. The icon registers and exports no menu, so
# a host asks for the context menu; two activations in good time toggle the main window; the
# context-menu call opens the program's own menu at the pointer; "Exit" there ends the program.
source "$(dirname "$0")/desktop.sh"
BINARY=$1
BAND=DDE7EE        # the menu's title band

start_desktop
start_session_bus
# Debian's own Python, which has the D-Bus and GLib bindings installed for it.
sni() { /usr/bin/python3 "$HELPERS/sni.py" "$@"; }
sni watch "$WORK/items" >"$WORK/watcher.log" 2>&1 &
CHILDREN+=($!)
for _ in $(seq 50); do [ -e "$WORK/items" ] && break; sleep 0.1; done
[ -e "$WORK/items" ] || fail "the watcher did not start"

start_blinkshot "$BINARY"
WIN=$(wait_window Blinkshot)
for _ in $(seq 100); do [ -s "$WORK/items" ] && break; sleep 0.1; done
ITEM=$(head -n1 "$WORK/items")
[ -n "$ITEM" ] || fail "the icon did not register with the watcher"
[ "$(sni get "$ITEM" Menu)" = /NO_DBUSMENU ] || fail "the icon exports a D-Bus menu: $(sni get "$ITEM" Menu)"

is_mapped() { xwininfo -id "$WIN" 2>/dev/null | grep -q IsViewable; }
wait_mapped() {
  for _ in $(seq 50); do
    if is_mapped; then [ "$1" = yes ] && return 0; else [ "$1" = no ] && return 0; fi
    sleep 0.1
  done
  fail "the main window's mapped state is not '$1'"
}

# Two activations in good time are a double click: hide, then show. Both come from one client,
# as from a host: two clients could start too far apart on a loaded machine.
sni call "$ITEM" Activate 1270 10 2
wait_mapped no
sleep 0.6
sni call "$ITEM" Activate 1270 10 2
wait_mapped yes

# The menu opens at the pointer: near the top left corner, where a panel would be.
xdotool mousemove 40 30
sni call "$ITEM" ContextMenu 40 30
for _ in $(seq 50); do
  screenshot_root "$WORK/menu.ppm"
  [ "$(screen "$WORK/menu.ppm" pixel 42 32)" = "$BAND" ] && break
  sleep 0.2
done
[ "$(screen "$WORK/menu.ppm" pixel 42 32)" = "$BAND" ] || fail "no menu at the pointer"
xdotool mousemove 100 $((30 + 1 + 63 + 10)) click 1   # "Exit"
for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
wait "$APP" || fail "the program exited with status $?"
echo "e2e StatusNotifierItem: $ITEM registered with no D-Bus menu; activations toggled the window; the menu opened at the pointer; exit status 0"
