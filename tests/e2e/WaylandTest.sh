#!/usr/bin/env bash
# The real program as a native Wayland client, under a headless weston: it starts, runs its
# start-up to the end, and leaves cleanly with status 0 when asked to stop with SIGTERM, as at
# logout.
# The Wayland desktop here is weston's, not the X one desktop.sh can start: only its temporary
# folder, its clean-up and its fail are used.
source "$(dirname "$0")/desktop.sh"
PROGRAM=$1

export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=wayland-blinkshot --idle-time=0 >"$WORK/weston.log" 2>&1 &
CHILDREN+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/wayland-blinkshot" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wayland-blinkshot" ] || fail "weston did not start"

# Under the sanitizers, Qt's Wayland plugins (the window frame, the EGL buffer integration and the
# drivers they load) keep memory in their own globals and are unloaded at exit; LeakSanitizer,
# which can no longer see them then, calls that memory lost, a different allocation from run to
# run. Leaks of our own code are looked for by every other test of the same build, so this run
# looks for everything but leaks.
leaks=()
if ldd "$PROGRAM" | grep libasan >/dev/null; then leaks=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"); fi

# Qt's Wayland log says when the compositor configures the window: it is on the screen then.
env -u DISPLAY WAYLAND_DISPLAY=wayland-blinkshot QT_QPA_PLATFORM=wayland XDG_DATA_HOME="$WORK/data" \
  QT_LOGGING_RULES='qt.qpa.wayland=true' "${leaks[@]}" \
  "$PROGRAM" >"$WORK/blinkshot.log" 2>&1 &
PID=$!
CHILDREN+=($PID)
# The start-up records the program's path in the store once the main window exists.
for _ in $(seq 150); do [ -s "$WORK/data/blinkshot/registry.db" ] && break; sleep 0.1; done
[ -s "$WORK/data/blinkshot/registry.db" ] || fail "the program did not get through its start-up"
kill -0 "$PID" 2>/dev/null || fail "the program ended by itself"
sleep 1
kill -0 "$PID" 2>/dev/null || fail "the program ended after its start-up"
grep -q 'xdg_toplevel.configure' "$WORK/blinkshot.log" || fail "no window was shown"

kill -TERM "$PID"
status=0
for _ in $(seq 100); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PID" 2>/dev/null && fail "the program did not end on SIGTERM"
wait "$PID" || status=$?
[ "$status" = 0 ] || fail "exit status $status on SIGTERM"
if grep -v '^qt\.qpa\.wayland' "$WORK/blinkshot.log" | grep -iE 'could not|failed|error' >/dev/null; then
  fail "the program complained"
fi
echo "PASS"
