#!/usr/bin/env bash
# The windows as window managers see them, under openbox and under metacity, which honours every
# hint: the about window is a modal dialog of the main window, activated when the main window is
# clicked, with its picture's tooltip showing; minimised, the tray's "About" brings it back, and
# Escape closes it; with the tray ended while the window is
# hidden to it, the window comes back with its taskbar entry. Under metacity the main window
# offers no maximise and the about window neither minimise nor maximise.
set -euo pipefail
BINARY=$1
HERE="$(cd "$(dirname "$0")" && pwd)"

check_under() (
  source "$HERE/desktop.sh"
  MANAGER=$1
  start_desktop "$MANAGER"
  start_tray
  start_blinkshot "$BINARY"
  MAIN=$(wait_window Blinkshot)
  read -r IX IY < <(wait_tray_icon)
  wait_pixel "$MAIN" 400 40 E4E8EF

  id_of() { printf '0x%x' "$1"; }
  property() { xprop -id "$1" "$2" 2>/dev/null; }
  active_window() { xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//'; }
  is_active() { [ "$(($(active_window)))" = "$(($1))" ]; }
  wait_for() {
    local what=$1
    shift
    for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
    fail "under $MANAGER: $what"
  }
  # A tooltip window of the program's is shown.
  tooltip_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class blinkshot 2>/dev/null); do
      property "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && return 0
    done
    return 1
  }

  # ---- The main window ----
  # (Where it is placed is PlacementTest's: here the tray grows when the icon comes, and metacity
  # then takes its width off the work area, after the window was centred in the one before.)
  if [ "$MANAGER" = metacity ]; then
    ! property "$MAIN" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE ||
      fail "under metacity the main window may be maximised: $(property "$MAIN" _NET_WM_ALLOWED_ACTIONS)"
  fi

  # ---- The about window: a modal dialog of the main window ----
  click_at "$MAIN" 600 572
  ABOUT=$(wait_window About)
  property "$ABOUT" WM_TRANSIENT_FOR | grep -qi "$(id_of "$MAIN")" ||
    fail "under $MANAGER the about window is not transient for the main window: $(property "$ABOUT" WM_TRANSIENT_FOR)"
  property "$ABOUT" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "under $MANAGER the about window is not modal"
  property "$ABOUT" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
    fail "under $MANAGER the about window is no dialog: $(property "$ABOUT" _NET_WM_WINDOW_TYPE)"
  if [ "$MANAGER" = metacity ]; then
    ! property "$ABOUT" _NET_WM_ALLOWED_ACTIONS | grep -Eq 'MINIMIZE|MAXIMIZE' ||
      fail "under metacity the about window may be minimised or maximised: $(property "$ABOUT" _NET_WM_ALLOWED_ACTIONS)"
  fi

  # A click on the main window makes the about window the active one, and the picture's tooltip
  # shows there.
  click_at "$MAIN" 80 572
  wait_for "the about window is not active after a click on the main window" is_active "$ABOUT"
  xdotool mousemove --window "$ABOUT" 192 20
  sleep 0.2
  xdotool mousemove --window "$ABOUT" 193 21
  wait_for "no tooltip over the about window's picture" tooltip_shown

  # Minimised where the window manager offers it, the tray's "About" brings it back in front.
  xdotool windowminimize "$ABOUT"
  sleep 1
  if ! is_viewable "$ABOUT"; then
    choose_tray_item 3
    wait_for "the tray's \"About\" did not bring the minimised about window back" is_viewable "$ABOUT"
    wait_for "the about window came back but not in front" is_active "$ABOUT"
    minimised="minimised and brought back by the tray's \"About\""
  else
    minimised="not minimised: the window manager offers no minimise"
  fi

  # Escape closes it.
  wait_for "the about window is not active" is_active "$ABOUT"
  xdotool key Escape
  wait_for "Escape left the about window open" eval '! is_viewable "$ABOUT"'

  # ---- The tray goes while the window is hidden to it ----
  # Openbox minimises a dialog's owner with it, and the main window went to the tray then.
  double_click_icon() {
    sleep 0.6  # the icon's last click is no longer the first of a double click
    xdotool mousemove "$IX" "$IY" click --repeat 2 --delay 80 1
  }
  if ! is_viewable "$MAIN"; then
    double_click_icon
    wait_for "a double click on the icon did not show the main window" is_viewable "$MAIN"
  fi
  double_click_icon
  wait_for "a double click on the icon did not hide the main window" eval '! is_viewable "$MAIN"'
  kill "$TRAY"
  local start=$(date +%s%N) waited
  for _ in $(seq 100); do is_viewable "$MAIN" && break; sleep 0.05; done
  waited=$((($(date +%s%N) - start) / 1000000))
  is_viewable "$MAIN" || fail "under $MANAGER the main window stayed hidden when the tray went"
  [ "$waited" -le 1000 ] || fail "under $MANAGER the main window came back $waited ms after the tray went"
  wait_for "the main window came back without its taskbar entry" in_taskbar "$MAIN"
  ! property "$MAIN" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN || fail "under $MANAGER the window came back minimised"
  echo "e2e under $MANAGER: a modal dialog activated by a click on the main window, tooltip shown, $minimised, closed by Escape; the window back $waited ms after the tray went"
)

check_under openbox
check_under metacity
