#!/usr/bin/env bash
# The real program in German under Xvfb with openbox and trayer, as a player with a German
# desktop starts it: the title screen, the about window and the tray menu are read back and
# compared, pixel for pixel, with the test host's rendering of the same screens in German.
# The German locale need not be installed: LANGUAGE names the language.
source "$(dirname "$0")/desktop.sh"
BINARY=$1
SCREENS="$(dirname "$BINARY")/blinkshot-screens"

BAND=DDE7EE        # the tray menu's title band
LINE=C5C5C5        # buttons' borders

"$SCREENS" --language=de "$WORK/expected" >"$WORK/screens.log" 2>&1 || fail "the screens tool failed"

start_desktop
start_tray
unset LC_ALL LC_MESSAGES
LANGUAGE=de LANG=de_DE.UTF-8 start_blinkshot "$BINARY"
WIN=$(wait_window Blinkshot)
read -r IX IY < <(wait_tray_icon)

# Differing pixels between a screenshot and the expected picture, both of the same size.
differences() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

# The title screen, with the pointer away from the buttons.
xdotool mousemove 0 0
wait_pixel "$WIN" 80 552 "$LINE"
for _ in $(seq 25); do
  screenshot "$WIN" "$WORK/title.ppm"
  [ "$(differences "$WORK/title.ppm" "$WORK/expected/title.png")" = 0 ] && break
  sleep 0.2
done
seen=$(differences "$WORK/title.ppm" "$WORK/expected/title.png")
[ "$seen" = 0 ] || fail "the German title screen differs from the test host's in $seen pixels"

# The about window, opened from the title screen.
click_at "$WIN" 600 572
ABOUT=$(wait_window Info)
xdotool mousemove 0 0
for _ in $(seq 25); do
  screenshot "$ABOUT" "$WORK/about.ppm"
  [ "$(differences "$WORK/about.ppm" "$WORK/expected/about.png")" = 0 ] && break
  sleep 0.2
done
seen=$(differences "$WORK/about.ppm" "$WORK/expected/about.png")
[ "$seen" = 0 ] || fail "the German about window differs from the test host's in $seen pixels"
click_at "$ABOUT" 172 92               # "Schließen"
for _ in $(seq 50); do xwininfo -id "$ABOUT" | grep -q IsViewable || break; sleep 0.1; done

# The tray menu, wherever it opens.
xdotool mousemove "$IX" "$IY" click 3
box=""
for _ in $(seq 50); do
  screenshot_root "$WORK/root.ppm"
  box=$(screen "$WORK/root.ppm" box "$BAND" $((IX - 400)) $((IY - 400)) $((IX + 100)) $((IY + 30))) && break
  sleep 0.2
done
[ -n "$box" ] || fail "no menu after a right click on the icon"
read -r left top _ _ <<<"$box"
size=$(identify -format '%wx%h' "$WORK/expected/tray-menu.png")
convert "$WORK/root.ppm" -crop "$size+$((left - 1))+$((top - 1))" +repage "$WORK/menu.png"
seen=$(differences "$WORK/menu.png" "$WORK/expected/tray-menu.png")
[ "$seen" = 0 ] || fail "the German tray menu differs from the test host's in $seen pixels"

echo "e2e language: the title screen, the tray menu and the about window in German, as the test host draws them"
