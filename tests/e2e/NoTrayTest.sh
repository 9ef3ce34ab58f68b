#!/usr/bin/env bash
# The real program on a desktop without a notification area: minimising keeps the window and
# its taskbar entry, as hiding it would lose it. Once a tray appears, the icon shows in it and
# minimising hides the window to it; when the tray goes, the hidden window comes back, and when
# the tray restarts, the icon comes back and brings the window back.
source "$(dirname "$0")/desktop.sh"
BINARY=$1

start_desktop
start_blinkshot "$BINARY"
WIN=$(wait_window Blinkshot)
wait_pixel "$WIN" 400 40 E4E8EF

is_iconic() { xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }

xdotool windowminimize "$WIN"
for _ in $(seq 50); do is_iconic && break; sleep 0.1; done
is_iconic || fail "the window was not minimised"
sleep 1
in_taskbar "$WIN" || fail "with no tray the minimised window lost its taskbar entry"

start_tray
read -r IX IY < <(wait_tray_icon)
xdotool windowactivate "$WIN"
for _ in $(seq 50); do is_iconic || break; sleep 0.1; done
xdotool windowminimize "$WIN"
for _ in $(seq 50); do in_taskbar "$WIN" || break; sleep 0.1; done
in_taskbar "$WIN" && fail "with a tray the minimised window keeps its taskbar entry"
xwininfo -id "$WIN" | grep -q IsViewable && fail "with a tray the minimised window is still mapped"

# The tray goes while the window is hidden to it: the window comes back with its taskbar entry.
kill "$TRAY"
wait "$TRAY" 2>/dev/null || true
for _ in $(seq 50); do is_viewable "$WIN" && break; sleep 0.1; done
is_viewable "$WIN" || fail "the window stayed hidden when the tray went"
# The window manager lists the window again a moment after it maps it.
for _ in $(seq 50); do in_taskbar "$WIN" && break; sleep 0.1; done
in_taskbar "$WIN" || fail "the window came back from the lost tray without its taskbar entry"

start_tray
read -r IX IY < <(wait_tray_icon)
xdotool windowminimize "$WIN"
for _ in $(seq 50); do is_viewable "$WIN" || break; sleep 0.1; done
is_viewable "$WIN" && fail "with the restarted tray the minimised window is still mapped"
sleep 0.6
xdotool mousemove "$IX" "$IY" click --repeat 2 --delay 80 1
for _ in $(seq 50); do is_viewable "$WIN" && break; sleep 0.1; done
is_viewable "$WIN" || fail "the icon in the restarted tray did not bring the window back"

kill -0 "$APP" 2>/dev/null || fail "the program is gone"
kill "$APP"
echo "e2e no tray: minimise kept the taskbar entry; the icon came with the tray, minimise hid the window to it; the window came back when the tray went, and the icon with the tray restarted"
