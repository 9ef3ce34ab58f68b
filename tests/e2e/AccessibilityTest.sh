#!/usr/bin/env bash
# The real program read and driven through the real AT-SPI stack, as a screen reader or voice
# control would: a private D-Bus session with at-spi2-core's bus launcher and registry, and
# pyatspi as the client. The title screen's buttons are found by name with their roles and
# screen boxes; "START!" pressed through its action starts the game; the block is in no tree and
# is clicked by sight; the screen change and time's up are heard as events, the countdown is
# not; at time's up the score is read; the tray menu's items and the about
# window's buttons are listed while they are open; "Exit" pressed through its action ends the
# program.
source "$(dirname "$0")/desktop.sh"
BINARY=$1
LINE=C5C5C5        # borders of buttons and the block
LAUNCHER=/usr/libexec/at-spi-bus-launcher

start_desktop
start_tray
start_session_bus
# The launcher starts the accessibility bus and the registry on it, and tells every program on
# the session that assistive technologies are on, as a desktop does when a screen reader runs.
"$LAUNCHER" --launch-immediately --a11y=1 >"$WORK/atspi.log" 2>&1 &
CHILDREN+=($!)
# Asked for before it owns its name, the bus would start a launcher of its own, which reads the
# desktop's settings and leaves assistive technologies off.
a11y_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}
for _ in $(seq 100); do a11y_bus_up && break; sleep 0.1; done
a11y_bus_up || fail "at-spi2-core's bus launcher did not start"
# Debian's own Python, which has pyatspi installed for it.
atspi() { /usr/bin/python3 "$HELPERS/atspi.py" "$@" 2>>"$WORK/atspi-client.log"; }
# Waits until the window's tree has a line matching the pattern; the tree is read whole first.
wait_tree() {
  for _ in $(seq 50); do
    atspi tree "$1" >"$WORK/tree.txt" || true
    grep -q "$2" "$WORK/tree.txt" && return 0
    sleep 0.2
  done
  fail "nothing like '$2' in the tree of '$1': $(cat "$WORK/tree.txt")"
}

start_blinkshot "$BINARY"
WIN=$(wait_window Blinkshot)
read -r IX IY < <(wait_tray_icon)
read -r OX OY < <(xwininfo -id "$WIN" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }')
# The box of a control at client point (x, y) of the main window, as AT-SPI gives it.
box() { echo "$((OX + $1)),$((OY + $2)),$3,$4"; }

# ---- The title screen ----
atspi tree Blinkshot >"$WORK/title.txt" || fail "the main window is not on the accessibility bus"
for expected in "push button|START!|sef|$(box 16 552 129 41)" "push button|Scores|sef|$(box 160 552 129 41)" \
                "push button|About|sef|$(box 536 552 129 41)" "push button|Exit|sef|$(box 680 552 129 41)" \
                "push button|Instructions|sef|$(box 304 552 129 41)" "label|Blinkshot|se|$(box 104 184 641 153)"; do
  grep -qxF "$expected" "$WORK/title.txt" || fail "not on the title screen: $expected; read: $(cat "$WORK/title.txt")"
done

# ---- The instructions ----
atspi press Blinkshot Instructions || fail "\"Instructions\" cannot be pressed"
wait_tree Blinkshot "^text|Your target is to click a small block"
atspi press Blinkshot Back || fail "\"Back\" cannot be pressed"

# ---- A game: started by its action, the block clicked by sight ----
wait_tree Blinkshot "|START!|"
# What a screen reader would hear from here to time's up.
/usr/bin/python3 "$HELPERS/atspi.py" events 120 >"$WORK/events.txt" 2>>"$WORK/atspi-client.log" &
LISTENER=$!
CHILDREN+=("$LISTENER")
sleep 2
atspi press Blinkshot 'START!' || fail "\"START!\" cannot be pressed"
for _ in $(seq 50); do
  screenshot "$WIN" "$WORK/game.ppm"
  block=$(screen "$WORK/game.ppm" find "$LINE" 0 30 822 606) && break
  sleep 0.1
done
[ -n "${block:-}" ] || fail "\"START!\" pressed through its action showed no block"
atspi tree Blinkshot >"$WORK/game.txt" || true
[ ! -s "$WORK/game.txt" ] || fail "the game screen shows assistive technologies something: $(cat "$WORK/game.txt")"
read -r x y <<<"$block"
click_at "$WIN" "$x" "$y"
# The countdown runs and can be read as the window's description.
for _ in $(seq 50); do
  countdown=$(atspi description Blinkshot) || true
  [[ "$countdown" =~ ^[0-9]+$ ]] && break
  sleep 0.2
done
[[ "$countdown" =~ ^[0-9]+$ ]] || fail "no countdown to read: '$countdown'"

# ---- Time's up: the score is read ----
sleep 14
for _ in $(seq 100); do
  atspi tree Blinkshot >"$WORK/timesup.txt" || true
  grep -q "|Continue|" "$WORK/timesup.txt" && break
  sleep 0.2
done
grep -qxF "label|1|se|$(box 160 119 489 257)" "$WORK/timesup.txt" || fail "no score of 1 read: $(cat "$WORK/timesup.txt")"
grep -q "^label|Time’s up!|" "$WORK/timesup.txt" || fail "no \"Time’s up!\" read: $(cat "$WORK/timesup.txt")"
sleep 1
kill "$LISTENER"
# The title screen went, and time's up came with its score; the countdown was never announced.
for heard in "object:state-changed:showing|push button|START!" "object:state-changed:showing|push button|Continue" \
             "object:state-changed:showing|label|Time’s up!" "object:state-changed:showing|label|1"; do
  grep -qxF "$heard" "$WORK/events.txt" || fail "not heard: $heard; heard: $(cat "$WORK/events.txt")"
done
! grep -q "accessible-description|frame" "$WORK/events.txt" || fail "the countdown was announced"
sleep 0.5
atspi press Blinkshot Continue || fail "\"Continue\" cannot be pressed"
wait_tree Blinkshot "^chart|Score graph|"
described=$(atspi description Blinkshot "Score graph") || fail "no score graph"
[ "$described" = "Average score: 1. Scores, oldest to newest: 1." ] || fail "the graph is described as '$described'"
atspi press Blinkshot Back || fail "\"Back\" cannot be pressed"

# ---- The tray menu and the about window, while they are open ----
xdotool mousemove "$IX" "$IY" click 3
atspi menu >"$WORK/menu.txt" || fail "no popup menu on the accessibility bus"
for expected in "label|Blinkshot v1.0" "menu item|Show/Hide window" "menu item|About" "menu item|Exit"; do
  grep -q "^$expected|" "$WORK/menu.txt" || fail "not in the tray menu: $expected; read: $(cat "$WORK/menu.txt")"
done
xdotool key Escape

wait_tree Blinkshot "|About|"
atspi press Blinkshot About || fail "\"About\" cannot be pressed"
atspi tree About >"$WORK/about.txt" || fail "the about window is not on the accessibility bus"
for expected in "push button|Visit website|sef" "push button|Close|sef" "push button|This is REALLY important!|s"; do
  grep -q "^$expected|" "$WORK/about.txt" || fail "not in the about window: $expected; read: $(cat "$WORK/about.txt")"
done
atspi press About Close || fail "\"Close\" cannot be pressed"

# ---- Exit, pressed through its action ----
wait_tree Blinkshot "|Exit|"
atspi press Blinkshot Exit || fail "\"Exit\" cannot be pressed"
for _ in $(seq 50); do kill -0 "$APP" 2>/dev/null || break; sleep 0.1; done
wait "$APP" || fail "the program exited with status $?"
echo "e2e accessibility: buttons found and pressed by name over AT-SPI, the block only by sight, the score read; exit status 0"
